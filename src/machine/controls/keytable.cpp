// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/keytable.h"

#include <cstring>

#include "machine/controls/keys.h"

namespace machine {
namespace {

constexpr KeyRow kRows[] = {
    {key::Esc, 0x29, "Escape"},
    {0x02, 0x1E, "Digit1"},
    {0x03, 0x1F, "Digit2"},
    {0x04, 0x20, "Digit3"},
    {0x05, 0x21, "Digit4"},
    {0x06, 0x22, "Digit5"},
    {0x07, 0x23, "Digit6"},
    {0x08, 0x24, "Digit7"},
    {0x09, 0x25, "Digit8"},
    {0x0A, 0x26, "Digit9"},
    {key::Digit0, 0x27, "Digit0"},
    {key::Minus, 0x2D, "Minus"},
    {key::Equals, 0x2E, "Equal"},
    {key::Backspace, 0x2A, "Backspace"},
    {key::Tab, 0x2B, "Tab"},
    {key::Q, 0x14, "KeyQ"},
    {key::W, 0x1A, "KeyW"},
    {key::E, 0x08, "KeyE"},
    {key::R, 0x15, "KeyR"},
    {key::T, 0x17, "KeyT"},
    {key::Y, 0x1C, "KeyY"},
    {key::U, 0x18, "KeyU"},
    {key::I, 0x0C, "KeyI"},
    {key::O, 0x12, "KeyO"},
    {key::P, 0x13, "KeyP"},
    {key::LeftBracket, 0x2F, "BracketLeft"},
    {key::RightBracket, 0x30, "BracketRight"},
    {key::Enter, 0x28, "Enter"},
    {key::LeftCtrl, 0xE0, "ControlLeft"},
    {key::A, 0x04, "KeyA"},
    {key::S, 0x16, "KeyS"},
    {key::D, 0x07, "KeyD"},
    {key::F, 0x09, "KeyF"},
    {key::G, 0x0A, "KeyG"},
    {key::H, 0x0B, "KeyH"},
    {key::J, 0x0D, "KeyJ"},
    {key::K, 0x0E, "KeyK"},
    {key::L, 0x0F, "KeyL"},
    {key::Semicolon, 0x33, "Semicolon"},
    {key::Quote, 0x34, "Quote"},
    {key::Backquote, 0x35, "Backquote"},
    {key::LeftShift, 0xE1, "ShiftLeft"},
    {key::Backslash, 0x31, "Backslash"},
    // The same key on an ISO keyboard; a page sees it as Backslash.
    {key::Backslash, 0x32, nullptr},
    {key::Z, 0x1D, "KeyZ"},
    {key::X, 0x1B, "KeyX"},
    {key::C, 0x06, "KeyC"},
    {key::V, 0x19, "KeyV"},
    {key::B, 0x05, "KeyB"},
    {key::N, 0x11, "KeyN"},
    {key::M, 0x10, "KeyM"},
    {key::Comma, 0x36, "Comma"},
    {key::Period, 0x37, "Period"},
    {key::Slash, 0x38, "Slash"},
    {key::RightShift, 0xE5, "ShiftRight"},
    {key::KeypadMultiply, 0x55, "NumpadMultiply"},
    {key::LeftAlt, 0xE2, "AltLeft"},
    {key::Space, 0x2C, "Space"},
    {key::CapsLock, 0x39, "CapsLock"},
    {key::F1, 0x3A, "F1"},
    {key::F1 + 1, 0x3B, "F2"},
    {key::F1 + 2, 0x3C, "F3"},
    {key::F1 + 3, 0x3D, "F4"},
    {key::F1 + 4, 0x3E, "F5"},
    {key::F1 + 5, 0x3F, "F6"},
    {key::F1 + 6, 0x40, "F7"},
    {key::F1 + 7, 0x41, "F8"},
    {key::F1 + 8, 0x42, "F9"},
    {key::F10, 0x43, "F10"},
    {key::NumLock, 0x53, "NumLock"},
    {key::ScrollLock, 0x47, "ScrollLock"},
    {key::Keypad7, 0x5F, "Numpad7"},
    {key::Keypad8, 0x60, "Numpad8"},
    {key::Keypad9, 0x61, "Numpad9"},
    {key::KeypadMinus, 0x56, "NumpadSubtract"},
    {key::Keypad4, 0x5C, "Numpad4"},
    {key::Keypad5, 0x5D, "Numpad5"},
    {key::Keypad6, 0x5E, "Numpad6"},
    {key::KeypadPlus, 0x57, "NumpadAdd"},
    {key::Keypad1, 0x59, "Numpad1"},
    {key::Keypad2, 0x5A, "Numpad2"},
    {key::Keypad3, 0x5B, "Numpad3"},
    {key::Keypad0, 0x62, "Numpad0"},
    {key::KeypadPeriod, 0x63, "NumpadDecimal"},
    {key::F11, 0x44, "F11"},
    {key::F12, 0x45, "F12"},
    {key::KeypadEnter, 0x58, "NumpadEnter"},
    {key::RightCtrl, 0xE4, "ControlRight"},
    {key::KeypadDivide, 0x54, "NumpadDivide"},
    {key::RightAlt, 0xE6, "AltRight"},
    {key::Home, 0x4A, "Home"},
    {key::Up, 0x52, "ArrowUp"},
    {key::PageUp, 0x4B, "PageUp"},
    {key::Left, 0x50, "ArrowLeft"},
    {key::Right, 0x4F, "ArrowRight"},
    {key::End, 0x4D, "End"},
    {key::Down, 0x51, "ArrowDown"},
    {key::PageDown, 0x4E, "PageDown"},
    {key::Insert, 0x49, "Insert"},
    {key::Delete, 0x4C, "Delete"},
};

// The USB usages of the letters A to Z follow each other.
constexpr int kUsageOfA = 0x04;

bool isLetter(uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The key of the letter `c` (a to z) on a US keyboard.
int letterKey(uint32_t c) {
    return keyOfUsage(kUsageOfA + static_cast<int>(c - 'a'));
}

} // namespace

KeyRows keyRows() {
    return {kRows, sizeof kRows / sizeof kRows[0]};
}

int keyOfUsage(int usage) {
    for (const KeyRow& row : kRows)
        if (row.usage == usage)
            return row.key;
    return 0;
}

int keyOfCode(const char* code) {
    for (const KeyRow& row : kRows)
        if (row.code && std::strcmp(row.code, code) == 0)
            return row.key;
    return 0;
}

bool knownKey(int key) {
    for (const KeyRow& row : kRows)
        if (row.key == key)
            return true;
    return false;
}

int keyOfTyped(int placed, uint32_t typed) {
    if (isLetter(typed))
        return letterKey(typed | 0x20);
    bool letterPlace = false;
    for (uint32_t c = 'a'; c <= 'z' && !letterPlace; ++c)
        letterPlace = placed == letterKey(c);
    if (letterPlace && typed > ' ' && typed < 0x7F)
        return 0;
    return placed;
}

} // namespace machine
