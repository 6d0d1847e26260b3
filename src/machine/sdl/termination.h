// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A request to end the program (SIGINT, SIGTERM, a console's Ctrl+C) ends it between two machine
// services, never inside one. The operating system's watcher notes it and wakes the main
// thread, which acts on it the next time it pumps or waits. When the main thread cannot (it is
// held in a call that does not return: a frozen X server, a write nobody reads), or a second
// request comes, the watcher ends the program itself within about two seconds.
#include "machine/sdl/clock.h"

namespace machine::sdl {

// Starts watching, once per process. Call before any other thread exists.
void watchTermination();

// The status the program is to end with for the request that came (128 + the signal), or 0.
int terminationStatus();

// Whether a request is also posted as an SDL event, so that a wait for SDL events ends. On only
// while SDL's event queue exists.
void postTerminationEvents(bool on);

// Sleeps until `deadline` or until a request comes.
void sleepUntil(Clock::TimePoint deadline);

} // namespace machine::sdl
