// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/termination.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace machine::os {
namespace {

// How long the program has to act on a signal before the watcher ends it.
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

void watcher(sigset_t set, void (*onRequest)(int)) {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    onRequest(128 + sig);
    endAfterGrace(set, sig);
}

// What names the file a request removes: set before the handlers, read wherever a signal lands.
const std::atomic<const char*>* toRemoveAtEnd = nullptr;
static_assert(std::atomic<const char*>::is_always_lock_free);

void endAtOnce(int signal) {
    if (const char* path = toRemoveAtEnd->load())
        unlink(path);
    _exit(128 + signal);
}

} // namespace

void watchTermination(void (*onRequest)(int status)) {
    static std::once_flag once;
    std::call_once(once, [onRequest] {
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
        std::thread(watcher, set, onRequest).detach();
    });
}

void endAtOnceOnRequest(const std::atomic<const char*>& toRemove) {
    static std::once_flag once;
    std::call_once(once, [&toRemove] {
        toRemoveAtEnd = &toRemove;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction now {};
            if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
                std::signal(sig, endAtOnce);
        }
    });
}

} // namespace machine::os
