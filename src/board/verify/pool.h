// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The verifying workers: as many processes as asked (one per processor by default), each
// replaying one upload at a time, fed from one bounded queue. An upload that finds the queue
// full is turned away at once (the client comes back later); a replay that passes its time
// limit has its worker killed and replaced.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "machine/results/report.h"

namespace board::verify {

struct PoolOptions {
    std::string program;             // the board's own program, started as `PROGRAM worker ...`
    std::string gameDirectory;       // where the workers replay
    int workers = 1;                 // processes
    size_t queue = 16;               // uploads waiting for a worker, at most
    int64_t timeLimitMillis = 10000; // one replay, at most
    size_t memoryLimit = 0;          // each worker's address space, bytes; 0: none
    size_t longestUpload = 0;        // bytes
};

enum class Verdict {
    Replayed, // the report says what the recording proves
    Busy,     // the queue is full
    TooSlow,  // the replay passed the time limit
    Failed,   // the worker died or answered nonsense
};

struct Verification {
    Verdict verdict = Verdict::Failed;
    machine::results::Report report;
};

class Pool {
  public:
    explicit Pool(PoolOptions options);
    ~Pool();
    Pool(const Pool&) = delete;

    // Waits for the replay of `recording` (at most the queue's wait and the time limit).
    Verification verify(std::string recording);

    // Uploads waiting for a worker now.
    size_t waiting();

  private:
    struct Job;
    struct Worker {
        int pid = -1;
        int in = -1, out = -1; // its standard input and output, from this side
    };
    void serve(int slot);
    bool start(Worker& w);
    void stop(Worker& w, bool kill);
    Verification replay(Worker& w, const std::string& recording);

    PoolOptions options_;
    std::mutex mutex_;
    std::condition_variable jobs_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace board::verify
