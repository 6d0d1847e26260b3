// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What a game pad of the standard layout means to the game: each control stands for the PC keys
// in one table, which every backend with pads uses, so a button means the same key in the window
// and in the page.
#include <cstddef>
#include <cstdint>

namespace machine {

// The controls, numbered as the standard gamepad of the web numbers its buttons, then the four
// directions of the left stick, then Start pressed while Back is held (Pads::set tells it).
enum class PadControl : int {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    Back,
    Start,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Guide,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
    BackThenStart,
    Count,
};

// The standard buttons, 0..16, are reported as bits.
constexpr int kPadButtons = static_cast<int>(PadControl::Guide) + 1;

// Bit n set: control n is pressed.
using PadControls = uint32_t;

constexpr PadControls bitOf(PadControl control) {
    return PadControls{1} << static_cast<int>(control);
}

struct PadRow {
    PadControl control;
    int sdlButton;    // SDL_GameControllerButton; -1 where SDL has none (an axis, Back+Start)
    int keys[2];      // held while the control is pressed, 0 for none; the last one repeats
    const char* does; // what it does in the game, as a frontend names it; null for nothing
};

struct PadRows {
    const PadRow* first;
    size_t count;
    const PadRow* begin() const { return first; }
    const PadRow* end() const { return first + count; }
};

PadRows padRows();

// A pad as it stands: buttons pressed and how far its analog controls are pushed.
struct PadReport {
    uint32_t buttons = 0;          // bit n: standard button n is down (the triggers as below)
    double stickX = 0, stickY = 0; // the left stick, -1..1; right and down are positive
    double leftTrigger = 0, rightTrigger = 0; // 0..1
};

// The controls that count as pressed: a button that is down, a trigger or a stick direction
// pushed past half its travel.
PadControls controlsOf(const PadReport& report);

} // namespace machine
