#include "machine/sdl/termination.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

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

void watcher(sigset_t set) {
    Watch& w = watch();
    while (true) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0)
            continue;
        std::lock_guard<std::mutex> lock(w.mutex);
        int none = 0;
        w.signal.compare_exchange_strong(none, sig);
        if (w.postEvents) {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        }
        w.caughtOne.notify_all();
    }
}

} // namespace

void watchTermination() {
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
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
