// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core's face to the frontend: the retro_* calls of libretro.h. A frontend may call them in
// any order and leave callbacks unset: a call that cannot be done says why in the frontend's log
// and does nothing, and no call ever ends the process. Only the frontend's calls touch the
// frontend's callbacks; the keyboard's, which may come from another thread, only queue keys.
#include <libretro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "machine/libretro/core_options.h"
#include "machine/libretro/data_files.h"
#include "machine/libretro/frontend.h"
#include "machine/libretro/retro_keys.h"
#include "machine/libretro/retro_pad.h"
#include "machine/libretro/run.h"
#include "machine/libretro/save_state.h"
#include "machine/recording/opening.h"
#include "machine/version.h"

using namespace machine::libretro;
namespace recording = machine::recording;

namespace {

// What the core keeps from one of the frontend's calls to the next.
struct RetroCore {
    bool initialised = false;
    bool loaded = false;
    std::vector<uint8_t> content; // the recording given as content, to play again on a reset
    std::unique_ptr<Run> run;
    CoreOptions options{kRate60, false, machine::SpeakerSound::Square};
    bool canDupe = false; // the frontend shows its last picture again when given none
    bool newRun = true;   // the frontend has not been shown a picture of this run yet
    // The picture the frontend was last given. A frontend keeps the pointer and shows that
    // picture again while paused or in its menu, after a state is loaded or the game reset too:
    // it must outlive every run, and hold the moment the run is at.
    std::vector<uint32_t> shown = std::vector<uint32_t>(320 * 200, 0);
    bool shutdownAsked = false;
    std::string saveDirectory;

    std::mutex keysLock; // the keyboard's callback may come from the frontend's other threads
    std::vector<FrameInput::Key> keys;
};

RetroCore retro;

void RETRO_CALLCONV keyEvent(bool down, unsigned code, uint32_t character, uint16_t) {
    int key = keyOfRetroKey(code, down ? character : 0);
    if (!key)
        return;
    std::lock_guard<std::mutex> lock(retro.keysLock);
    // A frame takes all of them; a frontend that runs no frames for long keeps no more.
    if (retro.keys.size() < 256)
        retro.keys.push_back({down, key});
}

std::string directoryForRecordings() {
    if (!retro.options.record)
        return {};
    const char* directory = nullptr;
    if (!frontend().ask(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, &directory) || !directory ||
        !*directory) {
        sayOnce(RETRO_LOG_WARN, "the frontend names no save folder: the runs are not kept");
        return {};
    }
    return directory;
}

// A new run (loaded from a state, reset, started) in place of the last: the picture a paused
// frontend shows again is its moment's.
void runReplaced() {
    retro.newRun = true;
    if (retro.run)
        retro.shown = retro.run->picture();
}

// Starts the program again from its start: live, or the content's recording from its start.
bool startRun() {
    retro.run.reset();
    retro.shutdownAsked = false;
    {
        std::lock_guard<std::mutex> lock(retro.keysLock);
        retro.keys.clear();
    }
    if (retro.content.empty()) {
        retro.run = Run::live(directoryForRecordings());
        runReplaced();
        return true;
    }
    recording::Recording recording;
    recording::Problem problem;
    std::string why;
    if (!recording::parse(retro.content, recording, problem))
        say(RETRO_LOG_ERROR, recording::refusal("the recording", problem));
    else if (!(retro.run = Run::playback(std::move(recording), why)))
        say(RETRO_LOG_ERROR, "cannot play the recording: " + why);
    runReplaced();
    return retro.run != nullptr;
}

void readOptions() {
    CoreOptions was = retro.options;
    retro.options = machine::libretro::readOptions(frontend());
    if (retro.loaded && retro.options.rate != was.rate) {
        retro_system_av_info info;
        retro_get_system_av_info(&info);
        frontend().ask(RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO, &info);
    }
}

FrameInput gatherInput() {
    FrameInput input;
    const Frontend& f = frontend();
    if (!f.poll || !f.input)
        sayOnce(RETRO_LOG_WARN, "the frontend gave no input callbacks: the game gets no input");
    if (f.poll)
        f.poll();
    if (f.input) {
        input.pad = readRetroPad(f);
        input.mouseX = f.input(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_X);
        input.mouseY = f.input(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_Y);
        input.mouseButtons =
            (f.input(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_LEFT) ? 1 : 0) |
            (f.input(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_RIGHT) ? 2 : 0);
    }
    std::lock_guard<std::mutex> lock(retro.keysLock);
    input.keys.swap(retro.keys);
    return input;
}

void show(const Run& run) {
    const Frontend& f = frontend();
    bool same = !run.pictureChanged() && retro.canDupe && !retro.newRun;
    retro.newRun = false;
    if (!same)
        retro.shown = run.picture();
    if (f.video)
        f.video(same ? nullptr : retro.shown.data(), 320, 200, 320 * sizeof(uint32_t));
    else
        sayOnce(RETRO_LOG_WARN, "the frontend gave no video callback: the picture is not shown");
    const std::vector<int16_t>& sound = run.sound();
    if (!f.audio) {
        sayOnce(RETRO_LOG_WARN, "the frontend gave no audio callback: the sound is not heard");
        return;
    }
    size_t frames = sound.size() / 2, done = 0;
    while (done < frames) {
        size_t taken = f.audio(sound.data() + 2 * done, frames - done);
        if (taken == 0)
            break;
        done += taken;
    }
}

} // namespace

extern "C" {

RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}

RETRO_API void retro_set_environment(retro_environment_t environment) {
    Frontend& f = frontend();
    f.environment = environment;
    // RetroArch calls this again once the game runs, with callbacks that answer nothing (one for
    // reading system information, then its own while it ignores every call): the log it gave at
    // first stays the log.
    retro_log_callback log{};
    if (f.ask(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) && log.log)
        f.log = log.log;
    bool noGame = true;
    f.ask(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
    declareOptions(f);
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t video) {
    frontend().video = video;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t audio) {
    frontend().audio = audio;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t poll) {
    frontend().poll = poll;
}
RETRO_API void retro_set_input_state(retro_input_state_t input) {
    frontend().input = input;
}

RETRO_API void retro_init(void) {
    if (retro.initialised)
        say(RETRO_LOG_WARN, "retro_init called again: the core goes on as it was");
    retro.initialised = true;
}

RETRO_API void retro_deinit(void) {
    if (!retro.initialised)
        say(RETRO_LOG_WARN, "retro_deinit called without retro_init");
    retro.run.reset();
    retro.loaded = false;
    retro.content.clear();
    retro.initialised = false;
    forgetSaid();
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    if (!info)
        return;
    std::memset(info, 0, sizeof *info);
    info->library_name = "Zarvok";
    info->library_version = machine::programVersion();
    info->valid_extensions = "zrec";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    if (!info)
        return;
    std::memset(info, 0, sizeof *info);
    info->geometry.base_width = info->geometry.max_width = 320;
    info->geometry.base_height = info->geometry.max_height = 200;
    info->geometry.aspect_ratio = 4.0f / 3.0f;
    info->timing.fps = retro.options.rate / 1000.0;
    info->timing.sample_rate = Sound::kRate;
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API bool retro_load_game(const retro_game_info* game) {
    if (!retro.initialised)
        say(RETRO_LOG_WARN, "retro_load_game called before retro_init");
    if (retro.loaded) {
        say(RETRO_LOG_WARN, "retro_load_game called with a game loaded: it is unloaded first");
        retro_unload_game();
    }
    // The game reads the files built into the core, whatever the frontend's directory holds.
    machine::useDataFiles(builtInDataFiles());
    const Frontend& f = frontend();
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (f.environment && !f.ask(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        say(RETRO_LOG_ERROR, "the frontend cannot take 32-bit pictures (XRGB8888)");
        return false;
    }
    retro.options = machine::libretro::readOptions(f);
    bool dupe = false;
    retro.canDupe = f.ask(RETRO_ENVIRONMENT_GET_CAN_DUPE, &dupe) && dupe;
    retro.content.clear();
    if (game && game->data && game->size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(game->data);
        retro.content.assign(bytes, bytes + game->size);
    } else if (game && game->path && *game->path) {
        recording::Recording recording;
        recording::Problem problem;
        if (!recording::readFile(game->path, recording, problem)) {
            say(RETRO_LOG_ERROR, "cannot play the recording: " + problem.what);
            return false;
        }
        retro.content = std::move(recording.bytes);
    }
    if (!startRun())
        return false;
    describeRetroPad(f);
    retro_keyboard_callback keyboard{keyEvent};
    f.ask(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    retro.loaded = true;
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    say(RETRO_LOG_ERROR, "the core has no special content");
    return false;
}

RETRO_API void retro_unload_game(void) {
    if (!retro.loaded) {
        say(RETRO_LOG_WARN, "retro_unload_game called with no game loaded");
        return;
    }
    retro.run.reset();
    retro.content.clear();
    retro.loaded = false;
}

RETRO_API void retro_reset(void) {
    if (!retro.loaded) {
        say(RETRO_LOG_WARN, "retro_reset called with no game loaded");
        return;
    }
    startRun();
}

RETRO_API void retro_run(void) {
    if (!retro.loaded || !retro.run) {
        sayOnce(RETRO_LOG_WARN, "retro_run called with no game loaded: there is nothing to run");
        return;
    }
    if (optionsChanged(frontend()))
        readOptions();
    Run& run = *retro.run;
    run.frame(gatherInput(), retro.options.rate, retro.options.sound);
    show(run);
    for (std::string line = run.printed(); !line.empty(); line = run.printed())
        say(RETRO_LOG_INFO, line);
    for (std::string news = run.news(); !news.empty(); news = run.news())
        say(RETRO_LOG_ERROR, news);
    for (std::string best = run.best(); !best.empty(); best = run.best())
        notify(best);
    if (run.ended() && !retro.shutdownAsked) {
        retro.shutdownAsked = true;
        say(run.status() == 0 ? RETRO_LOG_INFO : RETRO_LOG_ERROR,
            "the program has ended (status " + std::to_string(run.status()) +
                "): the frontend is asked to close the core");
        frontend().ask(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    }
}

RETRO_API size_t retro_serialize_size(void) {
    return kStateBytes;
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    std::string problem;
    std::vector<uint8_t> state;
    if (!data)
        problem = "the frontend gave no buffer";
    else if (!retro.loaded || !retro.run)
        problem = "no game is loaded";
    else
        state = retro.run->state(std::min(size, kStateBytes), kLongestStateRun, problem);
    if (state.empty()) {
        say(RETRO_LOG_WARN, "no save state: " + problem + "; the game goes on");
        return false;
    }
    std::memcpy(data, state.data(), state.size());
    std::memset(static_cast<uint8_t*>(data) + state.size(), 0, size - state.size());
    return true;
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    auto refuse = [](const std::string& why) {
        say(RETRO_LOG_WARN,
            "the save state is not loaded: " + why + "; the game goes on as it was");
        return false;
    };
    if (!data)
        return refuse("the frontend gave no state");
    if (!retro.loaded || !retro.run)
        return refuse("no game is loaded");
    if (retro.run->isPlayback())
        return refuse("a recording is being played");
    if (retro.run->ended())
        return refuse("the program has ended");
    SaveState state;
    std::string problem;
    if (!decodeState(static_cast<const uint8_t*>(data), size, state, problem))
        return refuse(problem);

    // One machine: the run now is kept as a state of its own, however long, while the new one is
    // tried.
    std::string ignored;
    std::vector<uint8_t> kept = retro.run->state(SIZE_MAX, INT64_MAX, ignored);
    retro.run.reset();
    std::string recordTo = directoryForRecordings();
    retro.run = Run::resumed(std::move(state), recordTo, retro.options.sound, problem);
    if (retro.run) {
        runReplaced();
        retro.shutdownAsked = false;
        return true;
    }
    SaveState before;
    std::string again;
    if (!kept.empty() && decodeState(kept.data(), kept.size(), before, again, INT64_MAX))
        retro.run = Run::resumed(std::move(before), recordTo, retro.options.sound, again);
    else if (kept.empty())
        retro.run = Run::live(recordTo);
    if (!retro.run) {
        say(RETRO_LOG_ERROR, "the run could not be rebuilt (" + again + "): it starts again");
        retro.run = Run::live(recordTo);
    }
    runReplaced();
    return refuse(problem);
}

RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_NTSC;
}

RETRO_API void* retro_get_memory_data(unsigned) {
    return nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned) {
    return 0;
}

} // extern "C"
