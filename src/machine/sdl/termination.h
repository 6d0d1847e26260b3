#pragma once
// SIGINT and SIGTERM end the program between two machine services, never inside one. A watcher
// thread takes them: it only notes the signal and wakes the main thread, which acts on it the
// next time it pumps or waits.
#include "machine/sdl/clock.h"

namespace machine::sdl {

// Starts watching, once per process. Call before any other thread exists: the two signals are
// blocked in this thread and so in every thread made after it.
void watchTermination();

// The signal caught, or 0.
int caughtSignal();

// Whether a caught signal is also posted as an SDL event, so that a wait for SDL events ends.
// On only while SDL's event queue exists.
void postSignalEvents(bool on);

// Sleeps until `deadline` or until a signal is caught.
void sleepUntil(Clock::TimePoint deadline);

} // namespace machine::sdl
