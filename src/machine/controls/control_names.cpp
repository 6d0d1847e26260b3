// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/control_names.h"

#include <cstring>

#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"

namespace machine {
namespace {

// The keys whose KeyboardEvent.code is not what a player calls them.
struct KeyName {
    const char* code;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {"Escape", "Esc"},
    {"Minus", "Minus"},
    {"Equal", "Equals"},
    {"BracketLeft", "Left bracket"},
    {"BracketRight", "Right bracket"},
    {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"},
    {"ShiftLeft", "Left Shift"},
    {"ShiftRight", "Right Shift"},
    {"AltLeft", "Left Alt"},
    {"AltRight", "Right Alt"},
    {"CapsLock", "Caps Lock"},
    {"NumLock", "Num Lock"},
    {"ScrollLock", "Scroll Lock"},
    {"NumpadMultiply", "Keypad times"},
    {"NumpadSubtract", "Keypad minus"},
    {"NumpadAdd", "Keypad plus"},
    {"NumpadDecimal", "Keypad point"},
    {"NumpadEnter", "Keypad Enter"},
    {"NumpadDivide", "Keypad slash"},
    {"ArrowUp", "Up arrow"},
    {"ArrowDown", "Down arrow"},
    {"ArrowLeft", "Left arrow"},
    {"ArrowRight", "Right arrow"},
    {"PageUp", "Page Up"},
    {"PageDown", "Page Down"},
};

// A pad's controls, in PadControl's order.
struct PadName {
    const char* code;
    const char* name;
};
constexpr PadName kPadNames[] = {
    {"PadA", "Pad A"},
    {"PadB", "Pad B"},
    {"PadX", "Pad X"},
    {"PadY", "Pad Y"},
    {"PadLB", "Pad LB"},
    {"PadRB", "Pad RB"},
    {"PadLT", "Pad LT"},
    {"PadRT", "Pad RT"},
    {"PadBack", "Pad Back"},
    {"PadStart", "Pad Start"},
    {"PadL3", "Pad L3"},
    {"PadR3", "Pad R3"},
    {"PadUp", "Pad up"},
    {"PadDown", "Pad down"},
    {"PadLeft", "Pad left"},
    {"PadRight", "Pad right"},
    {"PadGuide", "Pad Guide"},
    {"PadStickLeft", "Stick left"},
    {"PadStickRight", "Stick right"},
    {"PadStickUp", "Stick up"},
    {"PadStickDown", "Stick down"},
    {"PadBackStart", "Back then Start"},
};
static_assert(sizeof kPadNames / sizeof kPadNames[0] == static_cast<size_t>(PadControl::Count),
              "a name for each control");

const char* codeOfKey(int key) {
    for (const KeyRow& row : keyRows())
        if (row.key == key && row.code)
            return row.code;
    return nullptr;
}

bool startsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

} // namespace

std::string controlName(Control control, GameKey in) {
    // End gives the game's End the game with Ctrl held, as the game has always had it.
    if (in == GameKey::EndGame && control == Control::key(key::End))
        return "Ctrl+End";
    if (control.kind == Control::Kind::Pad)
        return control.code >= 0 && control.code < static_cast<int>(PadControl::Count)
                   ? kPadNames[control.code].name
                   : "";
    const char* code = control.kind == Control::Kind::Key ? codeOfKey(control.code) : nullptr;
    if (!code)
        return "";
    for (const KeyName& k : kKeyNames)
        if (std::strcmp(k.code, code) == 0)
            return k.name;
    if (startsWith(code, "Key"))
        return code + 3; // KeyZ: Z
    if (startsWith(code, "Digit"))
        return code + 5;
    if (startsWith(code, "Numpad"))
        return std::string("Keypad ") + (code + 6);
    return code; // Enter, Tab, Space, Backspace, Home, End, F1...
}

std::string controlCode(Control control) {
    if (control.kind == Control::Kind::Pad)
        return control.code >= 0 && control.code < static_cast<int>(PadControl::Count)
                   ? kPadNames[control.code].code
                   : "";
    const char* code = control.kind == Control::Kind::Key ? codeOfKey(control.code) : nullptr;
    return code ? code : "";
}

Control controlOfCode(const std::string& code) {
    for (size_t i = 0; i < sizeof kPadNames / sizeof kPadNames[0]; ++i)
        if (code == kPadNames[i].code)
            return Control::pad(static_cast<PadControl>(i));
    // (Compared whole: a name with a NUL in it names nothing.)
    for (const KeyRow& row : keyRows())
        if (row.code && code == row.code)
            return Control::key(row.key);
    return {};
}

} // namespace machine
