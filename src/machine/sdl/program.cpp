// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/program.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "machine/command_line.h"
#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/headless/replay.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/os/standard_streams.h"
#include "machine/os/start_directory.h"
#include "machine/picture/picture.h"
#include "machine/printable.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/sdl/sdl_backend.h"
#include "machine/version.h"

namespace machine {
namespace {

// Reads the recording named `name` on the command line and checks it against the data files
// here: one line, naming it as the player did, and status 2 when it cannot be played, before
// anything is shown or written.
std::unique_ptr<Player> openRecording(const std::string& name) {
    recording::Recording recording;
    recording::Problem problem;
    if (!recording::openFile(os::fromStartDirectory(name), recording, problem)) {
        std::fprintf(stderr, "zarvok: %s\n", recording::refusal(printable(name), problem).c_str());
        return nullptr;
    }
    return std::make_unique<Player>(std::move(recording));
}

// As fast as the machine computes, on a virtual clock; the recorded screenshots and the end are
// reported by the checksums of their pictures.
int playHeadless(Player& player, const Game& game) {
    Headless backend;
    backend.timeLimit = INT64_MAX;
    int shots = 0;
    backend.onCommand = [&shots](PortCommand command) {
        if (command == PortCommand::Screenshot)
            std::printf("screenshot %d: frame %08x\n", ++shots,
                        pictureChecksum(frameBuffer(), palette()));
    };
    install(&backend);
    play(&player);
    int status = runToEnd(game.entry).status;
    std::printf("score %u\nframe %08x\n", game.shownScore(),
                pictureChecksum(frameBuffer(), palette()));
    return os::standardOutputWritten(0) ? status : 1;
}

// What the recording at `name` proves, on standard output; the status is its headless
// playback's.
int printResults(const PortOptions& options, const Game& game) {
    results::Report report = results::replayFile(os::fromStartDirectory(options.results), game);
    if (report.state == results::RecordingState::Damaged ||
        report.state == results::RecordingState::OtherDataFiles)
        std::fprintf(
            stderr, "zarvok: %s\n",
            recording::refusal(printable(options.results), {report.note, report.byte}).c_str());
    std::string text = options.json ? results::reportJson(report) : results::reportText(report);
    std::fputs(text.c_str(), stdout);
    return os::standardOutputWritten(0) ? report.status : 1;
}

} // namespace

int runProgram(int argc, char** argv, const Game& game) {
    if (!os::openStandardStreams())
        return 1; // nowhere to say so: standard error is what is missing
    os::ignoreWriteSignals();
    os::settleInDataDirectory();
    PortOptions options;
    int status = parseOptions(argc, argv, options);
    if (status >= 0)
        return os::standardOutputWritten(0) ? status : 1;
    if (!options.results.empty())
        return printResults(options, game);

    std::unique_ptr<Player> player;
    if (!options.play.empty()) {
        player = openRecording(options.play);
        if (!player)
            return 2;
        if (options.headless)
            return playHeadless(*player, game);
    }

    // The backend first: from here SIGINT and SIGTERM end the run with its end marker written.
    // A playback neither reads nor writes the window's settings.
    SdlBackend backend(options, !player);
    std::unique_ptr<FileSink> file;
    std::unique_ptr<Recorder> recorder;
    if (!options.record.empty()) {
        file = std::make_unique<FileSink>(os::fromStartDirectory(options.record));
        if (!file->ok()) {
            std::fprintf(stderr, "zarvok: cannot record to %s: %s\n",
                         printable(options.record).c_str(), file->error().c_str());
            return 2;
        }
        recorder = std::make_unique<Recorder>(
            recording::newHeader(),
            [&file](const uint8_t* data, size_t size) { return file->write(data, size); });
    }

    Settings settings;
    settings.mouse = options.mouse;
    install(&backend, settings);
    record(recorder.get());
    play(player.get());
    game.entry();
    // The game's last act is to flush its farewell: errno tells why, if that failed.
    int error = errno;
    dos::exit(os::standardOutputWritten(error) ? 0 : 1);
}

} // namespace machine
