// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Linked into every program of the sanitizer build. The D-Bus connection that SDL opens stays
// open for the life of the process, so LeakSanitizer reports it (and what hangs from it) at
// exit: a leak of the system library, not ours to report. Leaks of our own still are.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Quiet about the suppression itself: standard error is checked by the window tests.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
