// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The headless machine's pictures that a frontend's screenshots are compared with
// (tests/libretro/retroarch.sh): at the end of a frame, and at the moment of a save state.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "checks.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/recording/player.h"
#include "machine/recording/recording_reader.h"
#include "shell/entry.h"
#include "twin.h"

void printPictureAtFrame(int frame, int keyFrame) {
    Session session;
    if (keyFrame > 0)
        session.type(keyFrame, RETROK_SPACE, ' ');
    std::printf("%08x\n", runTwin(session, frame, 60000).pictures.back());
}

void printPictureOfState(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // The state may sit in a frontend's file after a header of its own.
    const char magic[] = "ZVKSTATE";
    auto at = std::search(bytes.begin(), bytes.end(), magic, magic + 8);
    expect(at != bytes.end(), "no state of the core in " + path);
    std::vector<uint8_t> state(at, bytes.end());
    size_t version = state[10];
    size_t body = 11 + version + 4;
    size_t length = state[11 + version] | state[12 + version] << 8 | state[13 + version] << 16 |
                    size_t{state[14 + version]} << 24;
    // The recording ends the body, after its length.
    std::vector<uint8_t> recording;
    for (size_t p = body; p + 4 <= body + length && recording.empty(); ++p) {
        size_t n = state[p] | state[p + 1] << 8 | state[p + 2] << 16 | size_t{state[p + 3]} << 24;
        if (p + 4 + n == body + length && state[p + 4] == 'Z')
            recording.assign(state.begin() + static_cast<long>(p + 4),
                             state.begin() + static_cast<long>(body + length));
    }
    machine::recording::Recording parsed;
    machine::recording::Problem problem;
    expect(machine::recording::parse(recording, parsed, problem),
           "the state's recording: " + problem.what);
    machine::recording::Records records(parsed);
    machine::recording::Record r, last;
    while (records.next(r))
        last = r;
    // Played to the moment of the save: the program is in the call it was saved in.
    machine::Player player(std::move(parsed));
    machine::Headless screen;
    screen.keep = machine::Headless::kKeepNothing;
    uint32_t crc = 0;
    screen.watch(last.at, [&] {
        crc = pictureCrc(screen.graphics);
        return false;
    });
    machine::install(&screen);
    machine::play(&player);
    expect(!machine::runToEnd(Main).timedOut,
           "the state's recording played on past the time limit");
    std::printf("%08x\n", crc);
}
