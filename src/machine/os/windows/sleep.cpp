// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/sleep.h"

#include <windows.h>

namespace machine::os {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// The runtime's nanosleep rounds down to whole milliseconds, so a wait shorter than one returned
// at once and the loops around it spun. A waitable timer waits at least as long as asked: to the
// microsecond where Windows has high-resolution timers (Windows 10 1803 on), else to the timer's
// period (a millisecond, as SDL asks for one).
HANDLE timer() {
    thread_local HANDLE handle = [] {
        HANDLE h = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
        return h ? h : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }();
    return handle;
}

} // namespace

void sleepMicros(int64_t micros) {
    if (micros <= 0)
        return;
    LARGE_INTEGER due;
    due.QuadPart = -micros * 10; // relative, in 100 ns
    HANDLE t = timer();
    if (t && SetWaitableTimer(t, &due, 0, nullptr, nullptr, FALSE))
        WaitForSingleObject(t, INFINITE);
    else
        Sleep(static_cast<DWORD>((micros + 999) / 1000));
}

} // namespace machine::os
