// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "board/cli/commands.h"
#include "board/config.h"
#include "board/http/http_server.h"
#include "board/http/site.h"
#include "board/service/board_service.h"
#include "board/verify/game.h"
#include "board/verify/pool.h"
#include "board/verify/worker.h"

namespace board {
namespace {

std::string ownProgram() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "zarvok-board";
}

int64_t wallMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The processors this server may run on: those its affinity allows (taskset, a unit's
// CPUAffinity, a container's cpuset), not all the machine has.
int processorsOfOurs() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

int serve(const std::vector<std::string>& args) {
    Config config;
    std::string problem;
    if (!readConfig(args, config, problem)) {
        std::fprintf(stderr, "zarvok-board serve: %s\n", problem.c_str());
        return 2;
    }
    // SIGINT and SIGTERM are taken by one thread, which stops the server: the others, and the
    // workers started from them, never see them.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Storage> storage;
    try {
        storage = config.database.empty()
                      ? openStorage(config.data, config.threads)
                      : openStorage(config.database, config.databaseConnections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvok-board: cannot open the database: %s\n", e.what());
        return 1;
    }
    verify::PoolOptions pool;
    pool.program = ownProgram();
    pool.gameDirectory = config.game.empty() ? verify::defaultGameDirectory() : config.game;
    pool.workers = config.workers > 0 ? config.workers : processorsOfOurs();
    pool.queue = static_cast<size_t>(config.queue > 0 ? config.queue : 4 * pool.workers);
    pool.timeLimitMillis = config.replayLimitMillis;
    pool.memoryLimit = config.workerMemory;
    pool.longestUpload = config.maxUpload;
    verify::Pool workers(pool);

    ServiceOptions options;
    options.version = gameVersion();
    options.longestUpload = config.maxUpload;
    options.pageSize = config.pageSize;
    options.now = wallMillis;
    BoardService service(*storage, workers, options);

    http::SiteOptions site;
    site.proxy = config.proxy;
    site.uploadsPerMinute = config.uploadsPerMinute;
    site.staticDirectory = config.staticFiles;
    site.accessLog = config.accessLog;
    site.idleSeconds = static_cast<int>(config.idleMillis / 1000);
    site.boardCache = config.cache;
    site.boardCacheMillis = config.cacheAgeMillis;
    http::Site board(service, site);

    http::ServerLimits limits;
    limits.threads = config.threads;
    limits.timeouts.headMillis = config.headMillis;
    limits.timeouts.bodyMillis = config.bodyMillis;
    limits.timeouts.idleMillis = config.idleMillis;
    http::HttpServer server(board.handling(), limits);
    if (!server.listen(config.address, config.port, problem)) {
        std::fprintf(stderr, "zarvok-board: cannot listen on %s port %d: %s\n",
                     config.address.c_str(), config.port, problem.c_str());
        return 1;
    }
    std::string host =
        config.address.find(':') == std::string::npos ? config.address : "[" + config.address + "]";
    std::printf("zarvok-board: serving on http://%s:%d/ with %s, %d verifying workers\n",
                host.c_str(), server.port(),
                config.database.empty() ? ("SQLite in " + config.data).c_str() : "PostgreSQL",
                pool.workers);
    std::fflush(stdout);

    std::thread watcher([&server, &stopping] {
        int signal = 0;
        sigwait(&stopping, &signal);
        std::fprintf(stderr, "zarvok-board: stopping\n");
        server.stop();
    });
    server.run();
    // Should the server have stopped on its own, the watcher is woken as a signal would.
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();
    return 0;
}

int worker(const std::vector<std::string>& args) {
    verify::WorkerOptions options;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--game-dir")
            options.gameDirectory = args[i + 1];
        else if (args[i] == "--memory")
            options.memoryLimit = std::stoull(args[i + 1]);
        else if (args[i] == "--longest-upload")
            options.longestUpload = std::stoull(args[i + 1]);
    }
    if (options.gameDirectory.empty() || options.longestUpload == 0) {
        std::fprintf(stderr, "zarvok-board worker: started by zarvok-board serve, not by hand\n");
        return 2;
    }
    return verify::runWorker(options);
}

} // namespace board
