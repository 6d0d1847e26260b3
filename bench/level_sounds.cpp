// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The speaker's changes in a game at level 1 with no input, played on the headless machine as
// bench/browsers.mjs plays it in a browser (Space ends the title after a second, P starts the
// game 17 s in), from FROM to TO seconds of the game: what the least page that sounds as a game
// does (bench/least.html) plays. Prints JSON: {"seconds": TO - FROM, "changes": [[MICROS, HZ],
// ...]}, each change's time from FROM, HZ 0 for silence. Run in a directory with the data files.
//   usage: bench_level_sounds FROM TO
#include <cstdio>
#include <cstdlib>

#include "machine/controls/keys.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_level_sounds FROM TO (seconds of the game)\n");
        return 2;
    }
    const int64_t second = 1000000, started = 17 * second;
    const int64_t from = started + static_cast<int64_t>(std::atof(argv[1]) * second);
    const int64_t to = started + static_cast<int64_t>(std::atof(argv[2]) * second);
    if (from < started || to <= from) {
        std::fprintf(stderr, "bench_level_sounds: FROM must be at least 0 and TO after it\n");
        return 2;
    }
    machine::Headless screen;
    screen.keep = {true, false, false};
    screen.timeLimit = to;
    screen.tap(second, machine::key::Space);
    screen.tap(started, machine::key::P);
    machine::install(&screen);
    try {
        Main();
    } catch (const machine::TimeLimit&) {
    } catch (const machine::ProgramExit&) {
        std::fprintf(stderr, "bench_level_sounds: the program ended before the game did\n");
        return 1;
    }
    std::printf("{\"seconds\": %.6f, \"changes\": [", (to - from) / 1e6);
    // The tone sounding at FROM first, then every change up to TO.
    unsigned sounding = 0;
    const char* comma = "";
    for (const machine::Headless::Tone& t : screen.tones) {
        if (t.at < from) {
            sounding = t.hz;
            continue;
        }
        if (t.at >= to)
            break;
        if (sounding) {
            std::printf("[0, %u]", sounding);
            sounding = 0;
            comma = ", ";
        }
        std::printf("%s[%lld, %u]", comma, static_cast<long long>(t.at - from), t.hz);
        comma = ", ";
    }
    std::printf("]}\n");
    return 0;
}
