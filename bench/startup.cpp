// Start-up time: from the moment the program is started to its first shown frame, read from the
// game's trace (ZARVOK_TRACE), several times; then the game is ended with SIGTERM. Prints
// "name value" lines in ms.
// usage: bench_startup RUNS PROGRAM   (in the directory of the data files, under an X server)
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int64_t monotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The time of the first "present" in the trace, or -1.
int64_t firstPresent(const std::string& path) {
    std::ifstream in(path);
    std::string name;
    int64_t at;
    while (in >> name >> at)
        if (name == "present")
            return at;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_startup RUNS PROGRAM\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    char dir[] = "/tmp/zarvok-startup-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    std::string trace = std::string(dir) + "/trace";
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        std::remove(trace.c_str());
        int64_t started = monotonicNs();
        pid_t child = fork();
        if (child == 0) {
            setenv("ZARVOK_TRACE", trace.c_str(), 1);
            execl(argv[2], argv[2], static_cast<char*>(nullptr));
            _exit(127);
        }
        int64_t shown = -1;
        for (int wait = 0; wait < 2000 && shown < 0; ++wait) { // up to 20 s
            usleep(10000);
            shown = firstPresent(trace);
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (shown < 0) {
            std::fprintf(stderr, "bench_startup: no frame shown in 20 s\n");
            return 1;
        }
        ms.push_back((shown - started) / 1e6);
        usleep(300000);
    }
    std::remove(trace.c_str());
    rmdir(dir);
    std::sort(ms.begin(), ms.end());
    std::printf("startup_ms_median %.1f\nstartup_ms_max %.1f\n", ms[ms.size() / 2], ms.back());
    return 0;
}
