// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/padmap.h"

#include "machine/controls/keys.h"

namespace machine {
namespace {

// SDL's numbers of the buttons (SDL_GameControllerButton).
enum SdlButton : int {
    SdlA,
    SdlB,
    SdlX,
    SdlY,
    SdlBack,
    SdlGuide,
    SdlStart,
    SdlLeftStick,
    SdlRightStick,
    SdlLeftShoulder,
    SdlRightShoulder,
    SdlDpadUp,
    SdlDpadDown,
    SdlDpadLeft,
    SdlDpadRight,
    SdlAxis = -1, // a trigger or the stick
    SdlNone = -1, // no control of SDL's: Start after Back
};

using P = PadControl;

// Up and down move the menu's cursor; the shoulders and left and right turn the wall; a trigger
// doubles the step; A selects, B and Start open and close the options, X and Y are the options'
// S and M, and Start pressed while Back is held ends the game. Back alone does nothing: a
// frontend may have it on a key the game uses (RetroArch's Select is Right Shift), and a game
// must not end by a slip. The stick presses and the guide button stay unused.
constexpr PadRow kRows[] = {
    {P::A, SdlA, {key::Enter}, "Choose (Enter)"},
    {P::B, SdlB, {key::Esc}, "Options, and back from them (Esc)"},
    {P::X, SdlX, {key::S}, "Sound on or off, in the options (S)"},
    {P::Y, SdlY, {key::M}, "Mouse sensitivity, in the options (M)"},
    {P::LeftShoulder, SdlLeftShoulder, {key::LeftShift}, "Turn left (left Shift)"},
    {P::RightShoulder, SdlRightShoulder, {key::RightShift}, "Turn right (right Shift)"},
    {P::LeftTrigger, SdlAxis, {key::LeftCtrl}, "Turn twice as far (Ctrl)"},
    {P::RightTrigger, SdlAxis, {key::RightCtrl}, "Turn twice as far (Ctrl)"},
    {P::Back, SdlBack, {}, "Held, then Start: end the game (Ctrl+End)"},
    {P::Start, SdlStart, {key::Esc}, "Options, and back from them (Esc)"},
    {P::LeftStickPress, SdlLeftStick, {}, nullptr},
    {P::RightStickPress, SdlRightStick, {}, nullptr},
    {P::DpadUp, SdlDpadUp, {key::Up}, "Menu up (Up)"},
    {P::DpadDown, SdlDpadDown, {key::Down}, "Menu down (Down)"},
    {P::DpadLeft, SdlDpadLeft, {key::LeftShift}, "Turn left (left Shift)"},
    {P::DpadRight, SdlDpadRight, {key::RightShift}, "Turn right (right Shift)"},
    {P::Guide, SdlGuide, {}, nullptr},
    {P::StickLeft, SdlAxis, {key::LeftShift}, "Turn left (left Shift)"},
    {P::StickRight, SdlAxis, {key::RightShift}, "Turn right (right Shift)"},
    {P::StickUp, SdlAxis, {key::Up}, "Menu up (Up)"},
    {P::StickDown, SdlAxis, {key::Down}, "Menu down (Down)"},
    {P::BackThenStart, SdlNone, {key::LeftCtrl, key::End}, "End the game (Ctrl+End)"},
};
static_assert(sizeof kRows / sizeof kRows[0] == static_cast<size_t>(PadControl::Count),
              "one row for each control");

constexpr double kHalfTravel = 0.5;

} // namespace

PadRows padRows() {
    return {kRows, sizeof kRows / sizeof kRows[0]};
}

PadControls controlsOf(const PadReport& report) {
    // The triggers are analog: their buttons' bits count for nothing.
    PadControls triggers = bitOf(P::LeftTrigger) | bitOf(P::RightTrigger);
    PadControls controls = report.buttons & ((PadControls{1} << kPadButtons) - 1) & ~triggers;
    // (NaN, which a broken report might hold, is past nothing.)
    auto pastHalf = [&](double travel, PadControl control) {
        if (travel > kHalfTravel)
            controls |= bitOf(control);
    };
    pastHalf(report.leftTrigger, P::LeftTrigger);
    pastHalf(report.rightTrigger, P::RightTrigger);
    pastHalf(-report.stickX, P::StickLeft);
    pastHalf(report.stickX, P::StickRight);
    pastHalf(-report.stickY, P::StickUp);
    pastHalf(report.stickY, P::StickDown);
    return controls;
}

} // namespace machine
