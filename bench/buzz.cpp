// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The level's buzz as WAV files, in the square wave and through the small speaker of a PC case:
// the game played on the headless machine from its start into a game (Space past the title, P
// for PLAY), its speaker timeline from the first flash's buzz to the end of the second, moved to
// start 10 ms into the file, rendered by the renderer every platform shares at 48000 samples a
// second. bench/sound.sh measures them with sox.
// usage: bench_buzz DIR   (in the directory of the data files; writes DIR/buzz-square.wav and
//        DIR/buzz-speaker.wav)
#include <cstdio>
#include <string>

#include "machine/controls/keys.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "program/game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_buzz DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    machine::Headless screen;
    screen.keep.paletteWrites = screen.keep.frames = false;
    screen.tap(1000000, machine::key::Space);
    screen.tap(3000000, machine::key::P);
    screen.timeLimit = 8000000; // the level has begun by then
    machine::install(&screen);
    machine::runToEnd(program::zarvok().entry, machine::Console::Silenced);

    // The level's two flashes, each a warble from 100 Hz, then off: the second stop ends it.
    machine::Headless buzz;
    size_t stops = 0;
    int64_t start = -1;
    for (const machine::Headless::Tone& tone : screen.tones) {
        if (start < 0 && tone.hz != 100)
            continue;
        if (start < 0)
            start = tone.at;
        buzz.tones.push_back({tone.at - start + 10000, tone.hz});
        if (tone.hz == 0 && ++stops == 2)
            break;
    }
    if (stops < 2) {
        std::fprintf(stderr, "bench_buzz: the game made no level's buzz\n");
        return 1;
    }
    int64_t end = buzz.tones.back().at + 30000;
    for (machine::SpeakerSound sound :
         {machine::SpeakerSound::Square, machine::SpeakerSound::Case}) {
        std::string path = dir + "/buzz-" + machine::speakerSoundName(sound) + ".wav";
        if (!buzz.renderWav(path, 48000, end, sound)) {
            std::fprintf(stderr, "bench_buzz: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
