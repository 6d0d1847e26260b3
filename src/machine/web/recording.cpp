// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/recording.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/recording/recording_reader.h"
#include "machine/version.h"
#include "machine/web/web_backend.h"

namespace machine::web {
namespace {

std::vector<uint8_t> recorded; // the recording's bytes so far
std::vector<uint8_t> copy;     // the last copy the page asked for
std::unique_ptr<Recorder> recorder;
std::unique_ptr<Player> player;

} // namespace

int recordOrPlay(int argc, char** argv, WebBackend& backend) {
    if (argc == 3 && std::strcmp(argv[1], "--play") == 0) {
        recording::Recording recording;
        recording::Problem problem;
        if (!recording::readFile(argv[2], recording, problem) ||
            !recording::checkDataFiles(recording.header, problem)) {
            std::fprintf(stderr, "zarvok: cannot play the recording: %s (byte %llu)\n",
                         problem.what.c_str(), static_cast<unsigned long long>(problem.offset));
            return 2;
        }
        player = std::make_unique<Player>(std::move(recording));
        backend.setPlayback(true);
        play(player.get());
        return -1;
    }
    recording::Header header;
    header.program = programVersion();
    recording::takeDataFiles(header.files);
    recorder = std::make_unique<Recorder>(header, [](const uint8_t* data, size_t size) {
        recorded.insert(recorded.end(), data, data + size);
        return true;
    });
    record(recorder.get());
    return -1;
}

} // namespace machine::web

extern "C" {

// Makes a copy of the recording up to now, as a file: while the run goes on, one that ends here.
// Returns its bytes (zarvok_recording_size() of them), or null in a playback, which records
// nothing.
EMSCRIPTEN_KEEPALIVE const uint8_t* zarvok_recording_copy() {
    using namespace machine::web;
    copy.clear();
    if (!recorder)
        return nullptr;
    copy = recorded;
    if (!recorder->ended()) {
        std::vector<uint8_t> closing =
            recorder->closingChunk(machine::calls(), machine::backend()->now());
        copy.insert(copy.end(), closing.begin(), closing.end());
    }
    return copy.data();
}

EMSCRIPTEN_KEEPALIVE int zarvok_recording_size() {
    return static_cast<int>(machine::web::copy.size());
}

} // extern "C"
