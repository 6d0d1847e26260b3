// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// SIGINT and SIGTERM end the program between two machine services, never inside one. A watcher
// thread takes them: it notes the signal and wakes the main thread, which acts on it the next
// time it pumps or waits. When the main thread cannot (it is held in a call that does not
// return: a frozen X server, a write nobody reads), or a second signal comes, the watcher ends
// the program itself within about two seconds. A signal ignored when the program started stays
// ignored (a background job of a script, `trap '' INT`).
#include "machine/sdl/clock.h"

namespace machine::sdl {

// Starts watching, once per process. Call before any other thread exists: the signals watched
// are blocked in this thread and so in every thread made after it.
void watchTermination();

// The signal caught, or 0.
int caughtSignal();

// Whether a caught signal is also posted as an SDL event, so that a wait for SDL events ends.
// On only while SDL's event queue exists.
void postSignalEvents(bool on);

// Sleeps until `deadline` or until a signal is caught.
void sleepUntil(Clock::TimePoint deadline);

} // namespace machine::sdl
