// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A small libretro frontend for the tests: it gives a core its callbacks, answers the
// environment calls the core makes, feeds it scripted input one frame at a time (the keyboard
// through the core's keyboard callback during retro_run, as RetroArch does) and keeps what the
// core gives back: the pictures, the sound, the lines of its log.
#include <cstdint>
#include <string>
#include <vector>

#include "core_library.h"

// One key event of the frontend's keyboard.
struct KeyEvent {
    bool down;
    unsigned code;      // RETROK_
    uint32_t character; // what it typed, 0 for none
};

// What the player does in one frame.
struct FrameEvents {
    std::vector<KeyEvent> keys;
    unsigned pad = 0; // bit n: RetroPad button n (RETRO_DEVICE_ID_JOYPAD_) held
    int mouseX = 0, mouseY = 0;
    int mouseButtons = 0; // bit 0 left, bit 1 right
};

struct TestFrontend {
    CoreCalls core{};

    // What the environment answers.
    bool ignoring = false; // nothing, as RetroArch while it sets the environment again
    bool logInterface = true;
    std::string rate = "60";
    std::string recordRuns = "disabled"; // "": the frontend has no value, the core's default
    std::string speakerSound = "square";
    unsigned messageVersion = 1; // 0: it knows RETRO_ENVIRONMENT_SET_MESSAGE alone
    bool optionsChanged = false;
    std::string saveDirectory;

    // What the core told it.
    struct Message {
        std::string text;
        bool ext; // by RETRO_ENVIRONMENT_SET_MESSAGE_EXT, else SET_MESSAGE
    };
    std::vector<Message> messages; // to show the player
    std::vector<std::string> log;
    std::vector<retro_log_level> levels; // each line's
    retro_keyboard_event_t keyboard = nullptr;
    bool shutdownAsked = false;
    bool noGameSupported = false;
    int descriptors = 0;
    double fps = 0;

    // The frame being run, and what the core gave back.
    FrameEvents input;
    std::vector<uint32_t> picture; // the last frame, 0RGB
    unsigned width = 0, height = 0;
    uint64_t pictures = 0, newPictures = 0; // frames shown, and those not the last one again
    // Where the last new picture was, as RetroArch keeps it to show it again while paused or
    // in its menu: the core's memory, read again at any time.
    const void* shownAt = nullptr;
    size_t shownPitch = 0;
    bool keepSound = true;
    std::vector<int16_t> sound;    // every sample, left and right in turn, when kept
    uint64_t soundFrames = 0;      // stereo frames given in all
    uint64_t frameSoundFrames = 0; // in the last retro_run

    // Gives the core its callbacks: the environment's when asked to (it stays as it was
    // otherwise), the others when asked to, else none.
    void connect(bool environment = true, bool video = true, bool audio = true, bool inputs = true);
    // Calls retro_set_environment twice more, as RetroArch 1.14 does once the game is loaded:
    // with the callback it reads a core's system information with, which answers nothing but
    // SET_SUPPORT_NO_GAME, then with its own while it ignores every call.
    void setEnvironmentAgainAsRetroArch();
    // Runs one frame of the core with `events` as the player's input.
    void frame(const FrameEvents& events);
    // How many log lines the core has written so far.
    size_t logged() const { return log.size(); }
    // The CRC-32 of the last picture as RGB, as a screenshot's checksum is taken.
    uint32_t pictureCrc() const;
    // The same of the picture a paused frontend shows again now, read where the core put it.
    uint32_t shownAgainCrc() const;
};

// The one frontend of the process: libretro's callbacks carry no context.
extern TestFrontend frontend;
