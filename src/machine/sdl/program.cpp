// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/program.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
#include "machine/results/watcher.h"
#include "machine/runs/keeper.h"
#include "machine/sdl/best_runs.h"
#include "machine/sdl/best_text.h"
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

// The keeper of the program's own run, unless the player said otherwise or it cannot be kept
// (a failure to make its file is said once, and the game goes on); null when it is not kept.
// The backend is given the table F1 shows: the keeper's, or `table` for a run not kept (read
// here unless it was already).
std::unique_ptr<runs::Keeper> startKeeping(const PortOptions& options, bool ownRun,
                                           SdlBackend& backend, const runs::Replay& replay,
                                           runs::Table& table) {
    std::string folder = runs::runsFolder();
    std::unique_ptr<runs::Keeper> keeper;
    const char* notKept = "";
    if (!ownRun)
        notKept = "A PLAYBACK: NOTHING IS KEPT";
    else if (!options.keepRuns || !backend.keepRunsSetting())
        notKept = "THIS RUN IS NOT KEPT: KEEPING IS OFF";
    else if (folder.empty())
        notKept = "THIS RUN IS NOT KEPT: NO DATA FOLDER";
    else
        keeper = std::make_unique<runs::Keeper>(runs::Store(folder), replay,
                                                static_cast<int64_t>(std::time(nullptr)));
    if (keeper && !keeper->keeping()) {
        table = keeper->table();
        keeper.reset();
        notKept = "THIS RUN IS NOT KEPT";
    } else if (!keeper && !options.playBest) {
        table = loadTable(replay);
    }
    if (keeper) {
        runs::Keeper* kept = keeper.get();
        backend.bestRuns(&kept->table(), kept->runName(), [kept] {
            return std::string(kept->keeping() ? "" : "THIS RUN IS NOT KEPT");
        });
    } else {
        backend.bestRuns(&table, "", [notKept] { return std::string(notKept); });
    }
    return keeper;
}

// The recording of the run: into FILE (--record) and into the runs folder when the run is kept,
// where a failure of the one stops neither the other nor the game; null for neither.
std::unique_ptr<Recorder> makeRecorder(FileSink* file, runs::Keeper* keeper) {
    if (!file && !keeper)
        return nullptr;
    recording::Writer::Sink sink = [](const uint8_t*, size_t) { return true; };
    if (file)
        sink = [file](const uint8_t* data, size_t size) { return file->write(data, size); };
    recording::Writer::Copy keep;
    if (keeper)
        keep = [keeper](const uint8_t* data, size_t size) { keeper->write(data, size); };
    return std::make_unique<Recorder>(recording::newHeader(), sink, keep);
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
    // The runs kept are proven by their replays, each on the machine of its own that the replay
    // installs: before the window's is, or once the window has gone.
    runs::Replay replay = [&game](std::vector<uint8_t> bytes) {
        return results::replayBytes(std::move(bytes), game);
    };
    if (options.best)
        return printBest(replay);
    runs::Table table; // what F1 shows when this run is not kept
    if (options.playBest && !findBest(options, replay, table))
        return 2;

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
    if (!options.record.empty()) {
        file = std::make_unique<FileSink>(os::fromStartDirectory(options.record));
        if (!file->ok()) {
            std::fprintf(stderr, "zarvok: cannot record to %s: %s\n",
                         printable(options.record).c_str(), file->error().c_str());
            return 2;
        }
    }

    std::unique_ptr<runs::Keeper> keeper = startKeeping(options, !player, backend, replay, table);
    std::unique_ptr<Recorder> recorder = makeRecorder(file.get(), keeper.get());
    if (keeper)
        backend.afterWindow = [&keeper, &replay] { keeper->finish(replay); };

    Settings settings;
    settings.mouse = options.mouse;
    install(&backend, settings);
    record(recorder.get());
    play(player.get());
    results::Watcher watcher(game.view);
    if (keeper) {
        watcher.onGame = [&keeper, &backend](const results::Game& played) {
            if (int place = keeper->placeOf(played))
                backend.newBest(sdl::noticeText(played, place));
        };
        watch(&watcher);
    }
    game.entry();
    // The game's last act is to flush its farewell: errno tells why, if that failed.
    int error = errno;
    dos::exit(os::standardOutputWritten(error) ? 0 : 1);
}

} // namespace machine
