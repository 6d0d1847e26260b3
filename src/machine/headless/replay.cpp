// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/headless/replay.h"

#include <utility>

#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/recording/player.h"
#include "machine/recording/recording_reader.h"
#include "machine/results/watcher.h"

namespace machine::results {
namespace {

// Plays a recording through the game on a headless machine and reports how far it held.
// replayBytes and replayFile differ only in how they read it; both hand the parsed recording to
// replay, which checks the data files, runs the game to its end and sorts the outcome. A recording
// that cannot be read or needs other data files is refused before the game starts.
Report refused(RecordingState state, const recording::Problem& problem, std::string version) {
    Report report;
    report.state = state;
    report.byte = problem.offset;
    report.note = problem.what;
    report.version = std::move(version);
    // Sets a refusal apart from a playback that stopped midway, which stopPlayback ends with 3.
    report.status = 2;
    return report;
}

Report replay(recording::Recording recording, const machine::Game& game) {
    recording::Problem problem;
    if (!recording::checkDataFiles(recording.header, problem))
        return refused(RecordingState::OtherDataFiles, problem, recording.header.program);
    Report report;
    report.version = recording.header.program;

    Headless backend;
    backend.timeLimit = INT64_MAX;
    backend.keep = Headless::kKeepNothing;
    Player player(std::move(recording));
    Watcher watcher(game.view);
    install(&backend);
    play(&player);
    watch(&watcher);
    // What the game prints (its farewell) is not what the replay proves.
    report.status = runToEnd(game.entry, Console::Silenced).status;
    // The watcher is a local, so the machine must let go of it before this function returns;
    // stopPlayback and programEnds already drop the player.
    watch(nullptr);
    report.games = watcher.games();
    report.length = backend.now();
    const Player::Stop& stop = player.stop();
    // stopPlayback notes a stop only for a nonzero status, so a time still negative means the
    // recording was played to its end.
    if (stop.at < 0) {
        report.state = RecordingState::Whole;
    } else {
        report.state = stop.cut ? RecordingState::Cut : RecordingState::OutOfStep;
        report.byte = stop.byte;
        report.note = stop.note;
        report.length = stop.at;
    }
    return report;
}

} // namespace

Report replayBytes(std::vector<uint8_t> bytes, const machine::Game& game) {
    recording::Recording recording;
    recording::Problem problem;
    if (!recording::parse(std::move(bytes), recording, problem))
        return refused(RecordingState::Damaged, problem, recording.header.program);
    return replay(std::move(recording), game);
}

Report replayFile(const std::string& path, const machine::Game& game) {
    recording::Recording recording;
    recording::Problem problem;
    if (!recording::readFile(path, recording, problem))
        return refused(RecordingState::Damaged, problem, recording.header.program);
    return replay(std::move(recording), game);
}

} // namespace machine::results
