// The game logic's cost: whole programs on the headless backend (title, a game at EASY played
// by the bot to its end, farewell), as fast as the machine computes them. Virtual time moves
// only as the program waits, so what is measured is the work of the game itself.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bot.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "shell/entry.h"
#include "shell/globals.h"

namespace {

// The farewell goes to standard output; the figures must not drown in it.
class Quiet {
  public:
    Quiet() {
        std::fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~Quiet() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_;
};

void WholeGame(benchmark::State& state) {
    if (chdir(ZARVOK_DATA_DIR) != 0) {
        state.SkipWithError("no data directory");
        return;
    }
    double virtualSeconds = 0, playedSeconds = 0, points = 0;
    for (auto _ : state) {
        machine::Headless screen;
        machine::install(&screen);
        Bot bot(screen, static_cast<uint32_t>(state.range(0)));
        {
            Quiet quiet;
            Main();
        }
        virtualSeconds += screen.now() / 1e6;
        playedSeconds += (bot.gameOverAt() - 2000000) / 1e6;
        points += score * 10.0; // as the game shows it
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["played_s"] = playedSeconds / state.iterations();
    state.counters["virtual_s"] = virtualSeconds / state.iterations();
    state.counters["score"] = points / state.iterations();
}

} // namespace

BENCHMARK(WholeGame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
