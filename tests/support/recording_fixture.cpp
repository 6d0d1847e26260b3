// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recording_fixture.h"

#include <filesystem>

#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/picture/picture.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "shell/entry.h"
#include "shell/globals.h"

namespace fs = std::filesystem;
using machine::Headless;

void RecordingTest::SetUp() {
    dir = scratch_.make("zarvok-recording");
    for (const char* name : machine::recording::kDataFileNames)
        fs::copy_file(fs::path(ZARVOK_DATA_DIR) / name, fs::u8path(dir) / name);
    scratch_.enter();
}

void RecordingTest::TearDown() {
    scratch_.remove();
}

RecordingTest::Run RecordingTest::run(Headless& screen, void (*program)()) {
    Run r;
    screen.onPresent = [&r, &screen] {
        r.frames.emplace_back(screen.now(),
                              machine::pictureChecksum(machine::frameBuffer(), machine::palette()));
    };
    screen.onCommand = [&r](machine::PortCommand command) {
        if (command == machine::PortCommand::Screenshot)
            r.shots.emplace_back(machine::calls(), machine::pictureChecksum(machine::frameBuffer(),
                                                                            machine::palette()));
    };
    testing::internal::CaptureStderr();
    machine::RunEnd end = machine::runToEnd(program, machine::Console::Kept);
    r.err = testing::internal::GetCapturedStderr();
    if (end.timedOut)
        ADD_FAILURE() << "the program was still waiting for input at the time limit";
    else
        r.status = end.status;
    r.out = end.printed;
    r.score = score;
    r.end = screen.now();
    r.lastPicture = machine::pictureChecksum(machine::frameBuffer(), machine::palette());
    for (const Headless::Tone& t : screen.tones)
        r.tones.emplace_back(t.at, t.hz);
    for (const Headless::PaletteWrite& w : screen.paletteWrites)
        r.palette.emplace_back(w.at, (w.index << 24) | (w.r << 16) | (w.g << 8) | w.b);
    return r;
}

RecordingTest::Run RecordingTest::record(const Script& script, std::vector<uint8_t>& bytes,
                                         bool mouse, void (*program)()) {
    bytes.clear();
    machine::recording::Header header;
    header.program = "test";
    machine::recording::takeDataFiles(header.files);
    machine::Recorder recorder(header, [&bytes](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
    Headless screen;
    machine::Settings settings;
    settings.mouse = mouse;
    machine::install(&screen, settings);
    machine::record(&recorder);
    liveShots_.clear();
    script(screen);
    Run r = run(screen, program ? program : Main);
    r.shots = liveShots_;
    return r;
}

RecordingTest::Run RecordingTest::play(const std::vector<uint8_t>& bytes) {
    return play(bytes, Main);
}

RecordingTest::Run RecordingTest::play(const std::vector<uint8_t>& bytes, void (*program)()) {
    machine::recording::Recording recording;
    machine::recording::Problem problem;
    EXPECT_TRUE(machine::recording::openBytes(bytes, recording, problem))
        << machine::recording::refusal("the recording", problem);
    machine::Player player(std::move(recording));
    Headless screen;
    screen.timeLimit = INT64_MAX;
    machine::install(&screen);
    machine::play(&player);
    return run(screen, program);
}

void RecordingTest::screenshotAt(Headless& screen, int64_t when) {
    screen.at(when, [this] {
        if (!machine::graphicsMode())
            return;
        machine::portCommand(machine::PortCommand::Screenshot);
        liveShots_.emplace_back(
            machine::calls(), machine::pictureChecksum(machine::frameBuffer(), machine::palette()));
    });
}
