// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Requests from outside to end the program: SIGINT and SIGTERM; on Windows Ctrl+C, Ctrl+Break
// and the closing of the console, which end it as SIGINT, SIGINT and SIGTERM would.

namespace machine::os {

// Starts watching, once per process. Call before any other thread exists (the signals watched
// are blocked in this thread and so in every thread made after it). When the first request
// comes, `onRequest` is called on another thread with the status the program is to end with
// (128 + the signal's number). The program then has about two seconds to end by itself; after
// that, or at once when a second request comes, the watcher ends the process with the status of
// the last request. A request ignored when the program started stays ignored (a background job
// of a script, `trap '' INT`).
void watchTermination(void (*onRequest)(int status));

} // namespace machine::os
