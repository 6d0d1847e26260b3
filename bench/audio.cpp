// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The sound device waking from a silence: the device closes after a second without sound, and
// the next tone opens it again. Measured from the game's sound() to the first sample with sound
// in it that the device's callback hands over, after each of several silences (the first is the
// program's first tone, which also starts the audio subsystem). Prints "name value" lines in ms.
// usage: bench_audio RUNS   (under an X server; SDL_AUDIODRIVER chooses the device)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/command_line.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    machine::SdlBackend backend{machine::PortOptions{}};
    machine::install(&backend);
    dos::setVideoMode(0x13);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        dos::delay(1200);
        if (backend.audio().isOpen()) {
            std::fprintf(stderr, "bench_audio: the device stayed open through a silence\n");
            return 1;
        }
        int64_t asked = backend.now();
        dos::sound(440);
        while (backend.audio().heardAt() < 0 && backend.now() - asked < 1000000)
            dos::delay(1);
        dos::nosound();
        if (backend.audio().heardAt() < 0) {
            std::fprintf(stderr, "bench_audio: no sound from the device within a second\n");
            return 1;
        }
        ms.push_back((backend.audio().heardAt() - asked) / 1000.0);
    }
    double first = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("wake_ms_first %.1f\nwake_ms_median %.1f\nwake_ms_max %.1f\n", first,
                ms[ms.size() / 2], ms.back());
    return 0;
}
