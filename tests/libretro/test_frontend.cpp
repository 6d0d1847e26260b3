// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "test_frontend.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "machine/picture/crc32.h"

TestFrontend frontend;

namespace {

void RETRO_CALLCONV logLine(retro_log_level level, const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    frontend.log.push_back(line);
    frontend.levels.push_back(level);
}

bool RETRO_CALLCONV environment(unsigned command, void* data) {
    TestFrontend& f = frontend;
    if (f.ignoring)
        return false;
    switch (command) {
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        if (!f.logInterface)
            return false;
        static_cast<retro_log_callback*>(data)->log = logLine;
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
        f.noGameSupported = *static_cast<bool*>(data);
        return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* variable = static_cast<retro_variable*>(data);
        std::string key = variable->key;
        variable->value = key == "zarvok_frame_rate" ? f.rate.c_str()
                          : key == "zarvok_record_runs" && !f.recordRuns.empty()
                              ? f.recordRuns.c_str()
                          : key == "zarvok_sound" ? f.speakerSound.c_str()
                                                  : nullptr;
        return variable->value != nullptr;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = f.optionsChanged;
        f.optionsChanged = false;
        return true;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS: {
        f.descriptors = 0;
        for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description; ++d)
            ++f.descriptors;
        return true;
    }
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        f.keyboard = static_cast<retro_keyboard_callback*>(data)->callback;
        return true;
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        if (f.saveDirectory.empty())
            return false;
        *static_cast<const char**>(data) = f.saveDirectory.c_str();
        return true;
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
        f.fps = static_cast<retro_system_av_info*>(data)->timing.fps;
        return true;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION:
        *static_cast<unsigned*>(data) = f.messageVersion;
        return f.messageVersion > 0;
    case RETRO_ENVIRONMENT_SET_MESSAGE_EXT:
        if (f.messageVersion == 0)
            return false;
        f.messages.push_back({static_cast<const retro_message_ext*>(data)->msg, true});
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE:
        f.messages.push_back({static_cast<const retro_message*>(data)->msg, false});
        return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
        f.shutdownAsked = true;
        return true;
    default:
        return false;
    }
}

bool RETRO_CALLCONV systemInfoOnly(unsigned command, void* data) {
    if (command != RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME)
        return false;
    frontend.noGameSupported = *static_cast<bool*>(data);
    return true;
}

void RETRO_CALLCONV video(const void* data, unsigned width, unsigned height, size_t pitch) {
    TestFrontend& f = frontend;
    ++f.pictures;
    if (!data) // the last picture again
        return;
    ++f.newPictures;
    f.width = width;
    f.height = height;
    f.shownAt = data;
    f.shownPitch = pitch;
    f.picture.resize(size_t{width} * height);
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(&f.picture[size_t{y} * width], static_cast<const uint8_t*>(data) + y * pitch,
                    width * 4);
}

size_t RETRO_CALLCONV audio(const int16_t* data, size_t frames) {
    TestFrontend& f = frontend;
    if (f.keepSound)
        f.sound.insert(f.sound.end(), data, data + 2 * frames);
    f.soundFrames += frames;
    f.frameSoundFrames += frames;
    return frames;
}

void RETRO_CALLCONV poll() {
    TestFrontend& f = frontend;
    for (const KeyEvent& k : f.input.keys)
        if (f.keyboard)
            f.keyboard(k.down, k.code, k.character, 0);
    f.input.keys.clear();
}

int16_t RETRO_CALLCONV inputState(unsigned port, unsigned device, unsigned, unsigned id) {
    const FrameEvents& in = frontend.input;
    if (port != 0)
        return 0;
    switch (device) {
    case RETRO_DEVICE_JOYPAD:
        return id < 16 && (in.pad >> id) & 1;
    case RETRO_DEVICE_MOUSE:
        switch (id) {
        case RETRO_DEVICE_ID_MOUSE_X:
            return static_cast<int16_t>(in.mouseX);
        case RETRO_DEVICE_ID_MOUSE_Y:
            return static_cast<int16_t>(in.mouseY);
        case RETRO_DEVICE_ID_MOUSE_LEFT:
            return in.mouseButtons & 1;
        case RETRO_DEVICE_ID_MOUSE_RIGHT:
            return (in.mouseButtons >> 1) & 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

void RETRO_CALLCONV sample(int16_t, int16_t) {}

} // namespace

void TestFrontend::connect(bool withEnvironment, bool withVideo, bool withAudio, bool inputs) {
    if (withEnvironment)
        core.set_environment(environment);
    core.set_video_refresh(withVideo ? video : nullptr);
    core.set_audio_sample(withAudio ? sample : nullptr);
    core.set_audio_sample_batch(withAudio ? audio : nullptr);
    core.set_input_poll(inputs ? poll : nullptr);
    core.set_input_state(inputs ? inputState : nullptr);
}

void TestFrontend::setEnvironmentAgainAsRetroArch() {
    core.set_environment(systemInfoOnly);
    ignoring = true;
    core.set_environment(environment);
    ignoring = false;
}

void TestFrontend::frame(const FrameEvents& events) {
    input = events;
    frameSoundFrames = 0;
    core.run();
}

namespace {

uint32_t crcOfRgb(const std::vector<uint32_t>& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.size() * 3);
    for (uint32_t p : picture)
        for (int shift : {16, 8, 0})
            rgb.push_back(static_cast<uint8_t>(p >> shift));
    return machine::crc32(rgb.data(), rgb.size());
}

} // namespace

uint32_t TestFrontend::pictureCrc() const {
    return crcOfRgb(picture);
}

uint32_t TestFrontend::shownAgainCrc() const {
    std::vector<uint32_t> again(size_t{width} * height);
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(&again[size_t{y} * width],
                    static_cast<const uint8_t*>(shownAt) + y * shownPitch, width * 4);
    return crcOfRgb(again);
}
