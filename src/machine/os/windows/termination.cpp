// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/termination.h"

#include <windows.h>

#include <io.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "machine/os/windows/text.h"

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
HANDLE firstRequest = nullptr;
HANDLE secondRequest = nullptr;

// Waits out the grace after the first request, or until a second one, and ends the process
// without waiting for anything the main thread may hold.
DWORD WINAPI watcher(void*) {
    WaitForSingleObject(firstRequest, INFINITE);
    WaitForSingleObject(secondRequest, kGraceMillis);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(lastStatus.load()));
    return 0;
}

// Windows calls this on a thread of its own for each console event, and may hold a lock of its
// console while it runs (Wine does, and its ExitProcess waits for that lock), so it returns at
// once: the watcher does the waiting. Only the console's closing it must not return from, as
// Windows ends the process as soon as it does, before the main thread could write its last
// words; the watcher ends it first.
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
    if (requests.fetch_add(1) == 0) {
        notify(status);
        SetEvent(firstRequest);
    } else {
        SetEvent(secondRequest);
    }
    if (event == CTRL_CLOSE_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

// What names the file a request removes. The C library calls a handler of SIGINT and SIGBREAK on
// a thread of its own, which may read it at any moment.
const std::atomic<const char*>* toRemoveAtEnd = nullptr;

void endAtOnce(int signal) {
    if (const char* path = toRemoveAtEnd->load())
        _wunlink(wide(path).c_str());
    _exit(128 + (signal == SIGBREAK ? SIGINT : signal));
}

} // namespace

// A program started with Ctrl+C ignored (`start /b`, a new process group) is not sent it.
void watchTermination(void (*onRequest)(int status)) {
    if (notify)
        return;
    notify = onRequest;
    firstRequest = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    secondRequest = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &watcher, nullptr, 0, nullptr);
    if (!thread)
        return;
    CloseHandle(thread);
    SetConsoleCtrlHandler(&onConsoleEvent, TRUE);
}

// Windows has no way to look at a signal's handler but to set one.
void endAtOnceOnRequest(const std::atomic<const char*>& toRemove) {
    static std::once_flag once;
    std::call_once(once, [&toRemove] {
        toRemoveAtEnd = &toRemove;
        for (int sig : {SIGINT, SIGBREAK, SIGTERM})
            if (std::signal(sig, endAtOnce) == SIG_IGN)
                std::signal(sig, SIG_IGN);
    });
}

} // namespace machine::os
