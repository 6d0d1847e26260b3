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
#include <vector>

#include "export/capture.h"
#include "export/clip.h"
#include "export/progress.h"
#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/os/files.h"
#include "machine/os/whole_file.h"
#include "machine/printable.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/speaker.h"
#include "machine/version.h"
#include "program/game.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

const char kUsage[] = "usage: zarvok-export [-y] [--sound S] RECORDING CLIP\n"
                      "  Plays RECORDING (made by zarvok --record) into CLIP, a video file:\n"
                      "  %s, 960x720, 70 frames a second (a GIF: 50).\n"
                      "  Run it where the game's data files are, as the game itself.\n"
                      "  -y          replace CLIP if it is there already\n"
                      "  --sound S   the PC speaker as S: square, the raw square wave (the\n"
                      "              default), or speaker, as the small speaker in a PC case\n"
                      "              played it\n";

using Clock = std::chrono::steady_clock;

// The clip is written under a hidden name beside it and given its own name only when whole, so
// that a failure or an interruption leaves nothing; FFmpeg writes the hidden file by its name.
bool makePart(machine::os::WholeFile& part, const std::string& clip) {
    // A full disk or a file-size limit is a write that fails, said as such, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    size_t slash = clip.rfind('/');
    std::string name = "." + clip.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    return part.create(machine::os::parentDirectory(clip), name, ".part", 0600,
                       machine::os::WhenInterrupted::Removed) &&
           part.close();
}

int refuse(const std::string& what) {
    std::fprintf(stderr, "zarvok-export: %s\n", what.c_str());
    return 2;
}

// The command line: -y, --sound S or --sound=S, and the two names, which may not look like
// options. False when it is not that, with what is wrong with it when more than the usage
// tells.
struct Arguments {
    bool replace = false;
    machine::SpeakerSound sound = machine::SpeakerSound::Square;
    std::vector<std::string> names;
};

bool parseArguments(int argc, char** argv, Arguments& a, std::string& wrong) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-y") {
            a.replace = true;
        } else if (arg == "--sound" || arg.rfind("--sound=", 0) == 0) {
            if (arg == "--sound" && i + 1 == argc) {
                wrong = "--sound needs a value: square or speaker";
                return false;
            }
            std::string name = arg == "--sound" ? argv[++i] : arg.substr(8);
            if (!machine::speakerSoundOfName(name, a.sound)) {
                wrong = "the value of --sound, '" + machine::printable(name) +
                        "', is not a sound: it must be square or speaker";
                return false;
            }
        } else if (arg.empty() || arg[0] == '-') {
            return false;
        } else {
            a.names.push_back(arg);
        }
    }
    return a.names.size() == 2;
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
    Arguments arguments;
    std::string wrong;
    if (!parseArguments(argc, argv, arguments, wrong)) {
        if (!wrong.empty())
            std::fprintf(stderr, "zarvok-export: %s\n", wrong.c_str());
        std::fprintf(stderr, kUsage, exporter::clipKinds());
        return 2;
    }
    const bool replace = arguments.replace;
    const std::string recordingPath = arguments.names[0], clipPath = arguments.names[1];
    const std::string recordingName = machine::printable(recordingPath);
    const std::string clipName = machine::printable(clipPath);
    // FFmpeg says what matters through its errors; its banners (libvpx's version) are not for
    // the player.
    av_log_set_level(AV_LOG_ERROR);

    machine::recording::Recording recording;
    machine::recording::Problem problem;
    if (!machine::recording::openFile(recordingPath, recording, problem))
        return refuse(machine::recording::refusal(recordingName, problem));
    // How long the run lasted, as far as the recording tells: the clip is that long, to a frame.
    int64_t length = recording.length;

    std::string error;
    if (!exporter::Clip::knownKind(clipPath))
        return refuse("cannot make " + clipName + ": a clip is " + exporter::clipKinds());
    struct stat st;
    if (!replace && lstat(clipPath.c_str(), &st) == 0)
        return refuse("cannot make " + clipName +
                      ": a file of that name is there already (-y replaces it)");
    machine::os::WholeFile part;
    if (!makePart(part, clipPath))
        return refuse("cannot make " + clipName + ": " + std::strerror(errno));
    exporter::Clip clip;
    if (!clip.open(clipPath, part.path(), error))
        return refuse("cannot make " + clipName + ": " + error);

    auto began = Clock::now();
    exporter::Progress progress(length);
    machine::Headless screen;
    screen.timeLimit = INT64_MAX;
    screen.keep.paletteWrites = screen.keep.frames = false; // the capture takes what it needs
    exporter::Capture capture(clip, screen, length, arguments.sound,
                              [&progress](int64_t at) { progress.show(at); });
    screen.onPresent = [&capture, &screen] { capture.presented(screen.now()); };
    machine::Player player(std::move(recording));
    machine::install(&screen);
    machine::play(&player);
    // The game's farewell is no part of the clip.
    int status = machine::runToEnd(program::zarvok().entry, machine::Console::Silenced).status;

    // A clip goes no further than its recording holds true.
    int64_t stopped = player.stoppedAt();
    bool captured = capture.finish(stopped >= 0 ? stopped : INT64_MAX);
    bool written = clip.finish(error) && captured; // the clip says why, when it could not
    progress.done();
    bool named =
        written && (replace ? part.nameReplacing(clipPath) : part.nameWithoutReplacing(clipPath));
    if (written && !named)
        error = std::string("cannot name it: ") + std::strerror(errno);
    if (!named) {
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
