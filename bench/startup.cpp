// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Start-up time: from the moment the program is started to its first shown frame, read from the
// game's trace (ZARVOK_TRACE), several times; then the game is ended with SIGTERM. The trace
// also tells where the time goes: loading the program and its libraries (to "start", the
// backend made), SDL's video subsystem (to "video"), the window (to "window"), and the first
// picture (to "present"). Prints "name value" lines in ms, each name starting with NAME
// ("startup" unless given).
// usage: bench_startup RUNS PROGRAM [NAME]   (in the directory of the data files, under an X
//        server)
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kPhases[] = {"start", "video", "window", "present"};

int64_t monotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The first time of each event in the trace.
std::map<std::string, int64_t> firstEvents(const std::string& path) {
    std::map<std::string, int64_t> first;
    std::ifstream in(path);
    std::string name;
    int64_t at;
    while (in >> name >> at)
        first.emplace(name, at);
    return first;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_startup RUNS PROGRAM [NAME]\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    const char* name = argc == 4 ? argv[3] : "startup";
    char dir[] = "/tmp/zarvok-startup-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    std::string trace = std::string(dir) + "/trace";
    std::vector<double> total;
    std::map<std::string, std::vector<double>> phase; // ms from the event before
    for (int i = 0; i < runs; ++i) {
        std::remove(trace.c_str());
        int64_t started = monotonicNs();
        pid_t child = fork();
        if (child == 0) {
            setenv("ZARVOK_TRACE", trace.c_str(), 1);
            execl(argv[2], argv[2], static_cast<char*>(nullptr));
            _exit(127);
        }
        std::map<std::string, int64_t> events;
        for (int wait = 0; wait < 2000 && !events.count("present"); ++wait) { // up to 20 s
            usleep(10000);
            events = firstEvents(trace);
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!events.count("present")) {
            std::fprintf(stderr, "bench_startup: no frame shown in 20 s\n");
            return 1;
        }
        total.push_back((events["present"] - started) / 1e6);
        int64_t before = started;
        for (const char* name : kPhases) {
            if (!events.count(name)) {
                std::fprintf(stderr, "bench_startup: no '%s' in the trace\n", name);
                return 1;
            }
            phase[name].push_back((events[name] - before) / 1e6);
            before = events[name];
        }
        usleep(300000);
    }
    std::remove(trace.c_str());
    rmdir(dir);
    std::printf("%s_ms_median %.1f\n%s_ms_max %.1f\n", name, median(total), name,
                *std::max_element(total.begin(), total.end()));
    for (const char* event : kPhases)
        std::printf("%s_%s_ms_median %.1f\n", name, event, median(phase[event]));
    return 0;
}
