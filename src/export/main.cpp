// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-export: a recording made into a video clip, without a window and faster than it plays:
// the game run from the recording on a virtual clock, its pictures enlarged to 960x720 at 70
// frames a second (a GIF: 50), its PC speaker rendered by the speaker code of the window.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "export/capture.h"
#include "export/clip.h"
#include "export/progress.h"
#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "machine/printable.h"
#include "machine/recording/player.h"
#include "machine/recording/recording_reader.h"
#include "machine/version.h"
#include "shell/entry.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

const char kUsage[] = "usage: zarvok-export [-y] RECORDING CLIP\n"
                      "  Plays RECORDING (made by zarvok --record) into CLIP, a video file:\n"
                      "  %s, 960x720, 70 frames a second (a GIF: 50).\n"
                      "  Run it where the game's data files are, as the game itself.\n"
                      "  -y  replace CLIP if it is there already\n";

using Clock = std::chrono::steady_clock;

// The clip is written under a hidden name beside it and given its own name only when whole, so
// that a failure or an interruption leaves nothing; the hidden file goes with the process.
char partPath[4096];

void removePart() {
    if (partPath[0])
        unlink(partPath);
}

void interrupted(int signal) {
    removePart();
    _exit(128 + signal);
}

// Makes the hidden file; false with errno.
bool makePart(const std::string& clip) {
    size_t slash = clip.rfind('/');
    std::string dir = slash == std::string::npos ? "" : clip.substr(0, slash + 1);
    std::string name = dir + "." + clip.substr(dir.size()) + ".XXXXXX.part";
    if (name.size() >= sizeof partPath) {
        errno = ENAMETOOLONG;
        return false;
    }
    // A signal ignored when the program started (a background job of a script) stays ignored.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (std::signal(signal, interrupted) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    // A full disk or a file-size limit is a write that fails, said as such, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    std::strcpy(partPath, name.c_str()); // a name not yet made is removed in vain, harmlessly
    int fd = mkstemps(partPath, 5);
    if (fd < 0) {
        partPath[0] = '\0';
        return false;
    }
    close(fd);
    return true;
}

// Gives the whole clip its name: over a file of that name only when `replace`.
bool namePart(const std::string& clip, bool replace) {
    int r = replace ? rename(partPath, clip.c_str())
                    : renameat2(AT_FDCWD, partPath, AT_FDCWD, clip.c_str(), RENAME_NOREPLACE);
    if (r == 0)
        partPath[0] = '\0';
    return r == 0;
}

int refuse(const std::string& what) {
    std::fprintf(stderr, "zarvok-export: %s\n", what.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 &&
        (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        if (argv[1][2] == 'h')
            std::printf(kUsage, exporter::clipKinds());
        else
            std::printf("zarvok-export %s\n", machine::programVersion());
        return 0;
    }
    bool replace = argc == 4 && std::strcmp(argv[1], "-y") == 0;
    char** names = argv + (replace ? 2 : 1);
    if (argc != (replace ? 4 : 3) || names[0][0] == '-' || names[1][0] == '-') {
        std::fprintf(stderr, kUsage, exporter::clipKinds());
        return 2;
    }
    const std::string recordingPath = names[0], clipPath = names[1];
    const std::string recordingName = machine::printable(recordingPath);
    const std::string clipName = machine::printable(clipPath);
    // FFmpeg says what matters through its errors; its banners (libvpx's version) are not for
    // the player.
    av_log_set_level(AV_LOG_ERROR);

    machine::recording::Recording recording;
    machine::recording::Problem problem;
    if (!machine::recording::readFile(recordingPath, recording, problem) ||
        !machine::recording::checkDataFiles(recording.header, problem))
        return refuse("cannot play " + recordingName + ": " + problem.what + " (byte " +
                      std::to_string(problem.offset) + ")");
    // How long the run lasted, as far as the recording tells: the clip is that long, to a frame.
    int64_t length = recording.length;

    std::string error;
    if (!exporter::Clip::knownKind(clipPath))
        return refuse("cannot make " + clipName + ": a clip is " + exporter::clipKinds());
    struct stat st;
    if (!replace && lstat(clipPath.c_str(), &st) == 0)
        return refuse("cannot make " + clipName +
                      ": a file of that name is there already (-y replaces it)");
    if (!makePart(clipPath))
        return refuse("cannot make " + clipName + ": " + std::strerror(errno));
    exporter::Clip clip;
    if (!clip.open(clipPath, partPath, error)) {
        removePart();
        return refuse("cannot make " + clipName + ": " + error);
    }

    // The game's farewell is no part of the clip.
    int console = dup(STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);

    auto began = Clock::now();
    exporter::Progress progress(length);
    machine::Headless screen;
    screen.timeLimit = INT64_MAX;
    screen.keep.paletteWrites = screen.keep.frames = false; // the capture takes what it needs
    exporter::Capture capture(clip, screen, length, [&progress](int64_t at) { progress.show(at); });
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

    // A clip goes no further than its recording holds true.
    int64_t stopped = player.stoppedAt();
    bool captured = capture.finish(stopped >= 0 ? stopped : INT64_MAX);
    bool written = clip.finish(error) && captured; // the clip says why, when it could not
    progress.done();
    if (written && !namePart(clipPath, replace))
        error = std::string("cannot name it: ") + std::strerror(errno);
    if (partPath[0]) {
        removePart();
        std::fprintf(stderr, "zarvok-export: cannot make %s: %s\n", clipName.c_str(),
                     error.c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    double played = static_cast<double>(capture.frames()) / clip.framesPerSecond();
    if (stopped >= 0)
        std::fprintf(stderr,
                     "zarvok-export: %s stops at %.2f s, where its recording stops being true\n",
                     clipName.c_str(), played);
    std::fprintf(
        stderr,
        "zarvok-export: %s: %lld frames, %.2f s of play, made in %.1f s (%.1fx real time)\n",
        clipName.c_str(), static_cast<long long>(capture.frames()), played, seconds,
        seconds > 0 ? played / seconds : 0.0);
    return status;
}
