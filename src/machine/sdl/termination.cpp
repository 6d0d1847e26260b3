// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/termination.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace machine::sdl {
namespace {

struct Watch {
    std::mutex mutex;
    std::condition_variable caughtOne;
    std::atomic<int> signal{0};
    bool postEvents = false; // guarded by mutex, as SDL's queue may be going away
};

// Never destroyed: the watcher thread may still be waiting in it while the program exits.
Watch& watch() {
    static Watch* w = new Watch;
    return *w;
}

// How long the main thread has to act on a signal before the watcher ends the program.
constexpr time_t kGraceSeconds = 2;

// Nothing here may wait for the main thread, which may never come back. Ending the process is
// itself the cleanup that matters: the X server drops a client's pointer grab when its
// connection closes, and the sound server a stream whose client has gone. Buffered standard
// output is left alone, as its lock may be held by the main thread where it is stuck.
[[noreturn]] void endAfterGrace(const sigset_t& set, int first) {
    timespec grace{kGraceSeconds, 0};
    int second = -1;
    do
        second = sigtimedwait(&set, nullptr, &grace);
    while (second < 0 && errno == EINTR);
    _exit(128 + (second > 0 ? second : first));
}

void watcher(sigset_t set) {
    Watch& w = watch();
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.signal.store(sig);
        if (w.postEvents) {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        }
        w.caughtOne.notify_all();
    }
    endAfterGrace(set, sig);
}

} // namespace

void watchTermination() {
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGINT, SIGTERM}) {
            struct sigaction now {};
            if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
                sigaddset(&set, sig);
        }
        if (sigisemptyset(&set))
            return;
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread(watcher, set).detach();
    });
}

int caughtSignal() {
    return watch().signal.load();
}

void postSignalEvents(bool on) {
    std::lock_guard<std::mutex> lock(watch().mutex);
    watch().postEvents = on;
}

void sleepUntil(Clock::TimePoint deadline) {
    Watch& w = watch();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.caughtOne.wait_until(lock, deadline, [&w] { return w.signal.load() != 0; });
}

} // namespace machine::sdl
