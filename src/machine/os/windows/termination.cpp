// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/termination.h"

#include <windows.h>

#include <atomic>

namespace machine::os {
namespace {

// How long the program has to act on a request before the watcher ends it.
constexpr DWORD kGraceMillis = 2000;

// The statuses of SIGINT and SIGTERM.
constexpr int kInterrupted = 130;
constexpr int kTerminated = 143;

void (*notify)(int) = nullptr;
std::atomic<int> requests{0};
std::atomic<int> lastStatus{0};
HANDLE secondRequest = nullptr;

// Windows calls this on a thread of its own for each console event. The first request is passed
// on; its thread then waits out the grace, or a second request, and ends the process without
// waiting for anything the main thread may hold. For the console's closing Windows itself ends
// the process a few seconds after the handler returns, which this one never does first.
BOOL WINAPI onConsoleEvent(DWORD event) {
    int status = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        status = kInterrupted;
        break;
    case CTRL_CLOSE_EVENT:
        status = kTerminated;
        break;
    default:
        return FALSE; // logoff and shutdown reach services only
    }
    lastStatus.store(status);
    if (requests.fetch_add(1) > 0) {
        SetEvent(secondRequest);
        return TRUE;
    }
    notify(status);
    WaitForSingleObject(secondRequest, kGraceMillis);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(lastStatus.load()));
    return TRUE;
}

} // namespace

// A program started with Ctrl+C ignored (`start /b`, a new process group) is not sent it.
void watchTermination(void (*onRequest)(int status)) {
    if (notify)
        return;
    notify = onRequest;
    secondRequest = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(&onConsoleEvent, TRUE);
}

} // namespace machine::os
