// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-export: a recording made into a video clip, without a window and faster than it plays:
// the game run from the recording on a virtual clock, its pictures enlarged to 960x720 at 70
// frames a second (a GIF: 50), its PC speaker rendered by the speaker code of the window.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "capture.h"
#include "clip.h"
#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "machine/options.h"
#include "machine/player.h"
#include "machine/recording_reader.h"
#include "progress.h"
#include "shell/entry.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

const char kUsage[] = "usage: zarvok-export RECORDING CLIP\n"
                      "  Plays RECORDING (made by zarvok --record) into CLIP, a video file:\n"
                      "  %s, 960x720, 70 frames a second (a GIF: 50).\n"
                      "  Run it where the game's data files are, as the game itself.\n";

using Clock = std::chrono::steady_clock;

// How long the run lasted, as far as the recording tells: the clip is that long, to a frame.
int64_t recordedLength(const machine::recording::Recording& recording) {
    return recording.records.empty() ? 0 : recording.records.back().at;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 &&
        (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        if (argv[1][2] == 'h')
            std::printf(kUsage, zarvok_export::clipKinds());
        else
            std::printf("zarvok-export %s\n", machine::programVersion());
        return 0;
    }
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::fprintf(stderr, kUsage, zarvok_export::clipKinds());
        return 2;
    }
    const std::string recordingPath = argv[1], clipPath = argv[2];

    machine::recording::Recording recording;
    machine::recording::Problem problem;
    if (!machine::recording::readFile(recordingPath, recording, problem) ||
        !machine::recording::checkDataFiles(recording.header, problem)) {
        std::fprintf(stderr, "zarvok-export: cannot play %s: %s (byte %llu)\n",
                     recordingPath.c_str(), problem.what.c_str(),
                     static_cast<unsigned long long>(problem.offset));
        return 2;
    }
    int64_t length = recordedLength(recording);

    zarvok_export::Clip clip;
    std::string error;
    if (!clip.open(clipPath, error)) {
        std::fprintf(stderr, "zarvok-export: cannot make %s: %s\n", clipPath.c_str(),
                     error.c_str());
        return 2;
    }

    // The game's farewell is no part of the clip.
    int console = dup(STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);

    av_log_set_level(AV_LOG_ERROR);
    auto began = Clock::now();
    zarvok_export::Progress progress(length);
    machine::Headless screen;
    screen.timeLimit = INT64_MAX;
    zarvok_export::Capture capture(clip, screen, length,
                                   [&progress](int64_t at) { progress.show(at); });
    screen.onPresent = [&capture, &screen] { capture.presented(screen.now()); };
    machine::Player player(std::move(recording));
    machine::install(&screen);
    machine::play(&player);
    int status = 0;
    try {
        Main();
        dos::exit(0);
    } catch (const machine::ProgramExit& exit) {
        status = exit.status;
    }
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);

    bool written = capture.finish() && clip.finish(error);
    progress.done();
    if (!written) {
        std::fprintf(stderr, "zarvok-export: cannot make %s: %s\n", clipPath.c_str(),
                     error.c_str());
        unlink(clipPath.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    double played = static_cast<double>(length) / 1e6;
    std::fprintf(
        stderr,
        "zarvok-export: %s: %lld frames, %.2f s of play, made in %.1f s (%.1fx real time)\n",
        clipPath.c_str(), static_cast<long long>(capture.frames()), played, seconds,
        seconds > 0 ? played / seconds : 0.0);
    return status;
}
