// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/termination.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "machine/os/termination.h"

namespace machine::sdl {
namespace {

struct Watch {
    std::mutex mutex;
    std::condition_variable requested;
    std::atomic<int> status{0};
    bool postEvents = false; // guarded by mutex, as SDL's queue may be going away
};

// Never destroyed: the watcher may still be waiting in it while the program exits.
Watch& watch() {
    static Watch* w = new Watch;
    return *w;
}

// On the watcher's thread.
void request(int status) {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.status.store(status);
    if (w.postEvents) {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    w.requested.notify_all();
}

} // namespace

void watchTermination() {
    watch();
    os::watchTermination(&request);
}

int terminationStatus() {
    return watch().status.load();
}

void postTerminationEvents(bool on) {
    std::lock_guard<std::mutex> lock(watch().mutex);
    watch().postEvents = on;
}

void sleepUntil(Clock::TimePoint deadline) {
    Watch& w = watch();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.requested.wait_until(lock, deadline, [&w] { return w.status.load() != 0; });
}

} // namespace machine::sdl
