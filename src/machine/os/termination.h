// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Requests from outside to end the program: SIGINT and SIGTERM; on Windows Ctrl+C, Ctrl+Break
// and the closing of the console, which end it as SIGINT, SIGINT and SIGTERM would.
#include <atomic>

namespace machine::os {

// Starts watching, once per process. Call before any other thread exists (the signals watched
// are blocked in this thread and so in every thread made after it). When the first request
// comes, `onRequest` is called on another thread with the status the program is to end with
// (128 + the signal's number). The program then has about two seconds to end by itself; after
// that, or at once when a second request comes, the watcher ends the process with the status of
// the last request. A request ignored when the program started stays ignored (a background job
// of a script, `trap '' INT`).
void watchTermination(void (*onRequest)(int status));

// The other way, for a program that has no ending of its own to wait for (zarvok-export) and
// does not watch as above: from the first call on, SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C,
// Ctrl+Break and SIGTERM) end the process at once with 128 + the signal's number (Ctrl+Break as
// SIGINT), after removing the file `toRemove` names at that moment, if it names one. A request
// ignored when the program started stays ignored.
void endAtOnceOnRequest(const std::atomic<const char*>& toRemove);

} // namespace machine::os
