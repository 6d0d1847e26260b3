// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/verify/pool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "board/verify/frames.h"

extern char** environ;

namespace board::verify {
namespace {

// The longest answer a worker gives: a report of a week of play, game after game.
constexpr size_t kLongestAnswer = size_t{16} << 20;

} // namespace

struct Pool::Job {
    std::string recording;
    Verification result;
    bool done = false;
    std::condition_variable finished;
};

Pool::Pool(PoolOptions options) : options_(std::move(options)) {
    // A worker that dies leaves a pipe that says so on the next write, not a signal.
    signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < options_.workers; ++i)
        threads_.emplace_back([this, i] { serve(i); });
}

Pool::~Pool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    jobs_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

size_t Pool::waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

Verification Pool::verify(std::string recording) {
    Job job;
    job.recording = std::move(recording);
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.size() >= options_.queue || stopping_)
        return {Verdict::Busy, {}};
    queue_.push_back(&job);
    jobs_.notify_one();
    job.finished.wait(lock, [&job] { return job.done; });
    return std::move(job.result);
}

void Pool::serve(int) {
    Worker w;
    start(w); // ready before the first upload comes
    for (;;) {
        Job* job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobs_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) // stopping, with nothing left to do
                break;
            job = queue_.front();
            queue_.pop_front();
        }
        Verification result;
        if (w.pid < 0 && !start(w)) {
            // Nothing to replay with: said once for each upload, and a moment before the next
            // try, so that a program that cannot start does not spin.
            result.verdict = Verdict::Failed;
            usleep(100000);
        } else {
            result = replay(w, job->recording);
        }
        // Told under the lock: once the uploader sees `done` it returns, and its job (on its
        // stack) is gone, so the signal must be sent before it can look.
        std::lock_guard<std::mutex> lock(mutex_);
        job->result = std::move(result);
        job->done = true;
        job->finished.notify_one();
    }
    stop(w, false);
}

bool Pool::start(Worker& w) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    std::vector<std::string> args = {options_.program,   "worker",
                                     "--game-dir",       options_.gameDirectory,
                                     "--memory",         std::to_string(options_.memoryLimit),
                                     "--longest-upload", std::to_string(options_.longestUpload)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The server's threads keep SIGINT and SIGTERM for the one that stops it; a worker takes
    // them as any program does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid;
    int error =
        posix_spawn(&pid, options_.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (error != 0) {
        std::fprintf(stderr, "zarvok-board: cannot start a verifying worker (%s): %s\n",
                     options_.program.c_str(), std::strerror(error));
        close(in[1]);
        close(out[0]);
        return false;
    }
    w.pid = pid;
    w.in = in[1];
    w.out = out[0];
    return true;
}

void Pool::stop(Worker& w, bool kill) {
    if (w.pid < 0)
        return;
    if (kill)
        ::kill(w.pid, SIGKILL);
    close(w.in); // a worker that waits for its next upload ends here
    close(w.out);
    while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    w = Worker{};
}

Verification Pool::replay(Worker& w, const std::string& recording) {
    int64_t deadline = monotonicMillis() + options_.timeLimitMillis;
    Verification v;
    FrameResult sent = writeFrame(w.in, recording, deadline);
    std::string answer;
    FrameResult got =
        sent == FrameResult::Done ? readFrame(w.out, answer, kLongestAnswer, deadline) : sent;
    if (got == FrameResult::Done && decodeReport(answer, v.report)) {
        v.verdict = Verdict::Replayed;
        return v;
    }
    v.verdict = got == FrameResult::TimedOut ? Verdict::TooSlow : Verdict::Failed;
    if (v.verdict == Verdict::Failed)
        std::fprintf(stderr,
                     "zarvok-board: a verifying worker failed on an upload; started anew\n");
    stop(w, true);
    return v;
}

} // namespace board::verify
