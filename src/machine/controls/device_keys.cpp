// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/device_keys.h"

#include <cstring>

#include "machine/controls/keys.h"

namespace machine {
namespace {

// libretro's key codes are SDL 1.2's key symbols: a key that types ASCII is named by what it types
// (a letter in lower case), the others by numbers from 256 up, in runs.
constexpr unsigned kRetroKeypad0 = 256; // then 1 to 9, . / * - + and Enter
constexpr unsigned kRetroUp = 273;      // then Down, Right, Left, Insert, Home, End, PgUp, PgDn
constexpr unsigned kRetroF1 = 282;      // then F2 to F15
constexpr unsigned kRetroNumLock = 300; // then CapsLock, ScrollLock, the right and left Shift,
                                        // Ctrl and Alt

constexpr KeyRow kRows[] = {
    {key::Esc, 0x29, "Escape", 0x1B, 0},
    {0x02, 0x1E, "Digit1", '1', '!'},
    {0x03, 0x1F, "Digit2", '2', '@'},
    {0x04, 0x20, "Digit3", '3', '#'},
    {0x05, 0x21, "Digit4", '4', '$'},
    {0x06, 0x22, "Digit5", '5', 0}, // libretro has no code for %
    {0x07, 0x23, "Digit6", '6', '^'},
    {0x08, 0x24, "Digit7", '7', '&'},
    {0x09, 0x25, "Digit8", '8', '*'},
    {0x0A, 0x26, "Digit9", '9', '('},
    {key::Digit0, 0x27, "Digit0", '0', ')'},
    {key::Minus, 0x2D, "Minus", '-', '_'},
    {key::Equals, 0x2E, "Equal", '=', '+'},
    {key::Backspace, 0x2A, "Backspace", '\b', 0},
    {key::Tab, 0x2B, "Tab", '\t', 0},
    {key::Q, 0x14, "KeyQ", 'q', 0},
    {key::W, 0x1A, "KeyW", 'w', 0},
    {key::E, 0x08, "KeyE", 'e', 0},
    {key::R, 0x15, "KeyR", 'r', 0},
    {key::T, 0x17, "KeyT", 't', 0},
    {key::Y, 0x1C, "KeyY", 'y', 0},
    {key::U, 0x18, "KeyU", 'u', 0},
    {key::I, 0x0C, "KeyI", 'i', 0},
    {key::O, 0x12, "KeyO", 'o', 0},
    {key::P, 0x13, "KeyP", 'p', 0},
    {key::LeftBracket, 0x2F, "BracketLeft", '[', '{'},
    {key::RightBracket, 0x30, "BracketRight", ']', '}'},
    {key::Enter, 0x28, "Enter", '\r', 0},
    {key::LeftCtrl, 0xE0, "ControlLeft", kRetroNumLock + 6, 0},
    {key::A, 0x04, "KeyA", 'a', 0},
    {key::S, 0x16, "KeyS", 's', 0},
    {key::D, 0x07, "KeyD", 'd', 0},
    {key::F, 0x09, "KeyF", 'f', 0},
    {key::G, 0x0A, "KeyG", 'g', 0},
    {key::H, 0x0B, "KeyH", 'h', 0},
    {key::J, 0x0D, "KeyJ", 'j', 0},
    {key::K, 0x0E, "KeyK", 'k', 0},
    {key::L, 0x0F, "KeyL", 'l', 0},
    {key::Semicolon, 0x33, "Semicolon", ';', ':'},
    {key::Quote, 0x34, "Quote", '\'', '"'},
    {key::Backquote, 0x35, "Backquote", '`', '~'},
    {key::LeftShift, 0xE1, "ShiftLeft", kRetroNumLock + 4, 0},
    {key::Backslash, 0x31, "Backslash", '\\', '|'},
    // The same key on an ISO keyboard; a page sees it as Backslash.
    {key::Backslash, 0x32, nullptr, 0, 0},
    {key::Z, 0x1D, "KeyZ", 'z', 0},
    {key::X, 0x1B, "KeyX", 'x', 0},
    {key::C, 0x06, "KeyC", 'c', 0},
    {key::V, 0x19, "KeyV", 'v', 0},
    {key::B, 0x05, "KeyB", 'b', 0},
    {key::N, 0x11, "KeyN", 'n', 0},
    {key::M, 0x10, "KeyM", 'm', 0},
    {key::Comma, 0x36, "Comma", ',', '<'},
    {key::Period, 0x37, "Period", '.', '>'},
    {key::Slash, 0x38, "Slash", '/', '?'},
    {key::RightShift, 0xE5, "ShiftRight", kRetroNumLock + 3, 0},
    {key::KeypadMultiply, 0x55, "NumpadMultiply", kRetroKeypad0 + 12, 0},
    {key::LeftAlt, 0xE2, "AltLeft", kRetroNumLock + 8, 0},
    {key::Space, 0x2C, "Space", ' ', 0},
    {key::CapsLock, 0x39, "CapsLock", kRetroNumLock + 1, 0},
    {key::F1, 0x3A, "F1", kRetroF1, 0},
    {key::F1 + 1, 0x3B, "F2", kRetroF1 + 1, 0},
    {key::F1 + 2, 0x3C, "F3", kRetroF1 + 2, 0},
    {key::F1 + 3, 0x3D, "F4", kRetroF1 + 3, 0},
    {key::F1 + 4, 0x3E, "F5", kRetroF1 + 4, 0},
    {key::F1 + 5, 0x3F, "F6", kRetroF1 + 5, 0},
    {key::F1 + 6, 0x40, "F7", kRetroF1 + 6, 0},
    {key::F1 + 7, 0x41, "F8", kRetroF1 + 7, 0},
    {key::F1 + 8, 0x42, "F9", kRetroF1 + 8, 0},
    {key::F10, 0x43, "F10", kRetroF1 + 9, 0},
    {key::NumLock, 0x53, "NumLock", kRetroNumLock, 0},
    {key::ScrollLock, 0x47, "ScrollLock", kRetroNumLock + 2, 0},
    {key::Keypad7, 0x5F, "Numpad7", kRetroKeypad0 + 7, 0},
    {key::Keypad8, 0x60, "Numpad8", kRetroKeypad0 + 8, 0},
    {key::Keypad9, 0x61, "Numpad9", kRetroKeypad0 + 9, 0},
    {key::KeypadMinus, 0x56, "NumpadSubtract", kRetroKeypad0 + 13, 0},
    {key::Keypad4, 0x5C, "Numpad4", kRetroKeypad0 + 4, 0},
    {key::Keypad5, 0x5D, "Numpad5", kRetroKeypad0 + 5, 0},
    {key::Keypad6, 0x5E, "Numpad6", kRetroKeypad0 + 6, 0},
    {key::KeypadPlus, 0x57, "NumpadAdd", kRetroKeypad0 + 14, 0},
    {key::Keypad1, 0x59, "Numpad1", kRetroKeypad0 + 1, 0},
    {key::Keypad2, 0x5A, "Numpad2", kRetroKeypad0 + 2, 0},
    {key::Keypad3, 0x5B, "Numpad3", kRetroKeypad0 + 3, 0},
    {key::Keypad0, 0x62, "Numpad0", kRetroKeypad0, 0},
    {key::KeypadPeriod, 0x63, "NumpadDecimal", kRetroKeypad0 + 10, 0},
    {key::F11, 0x44, "F11", kRetroF1 + 10, 0},
    {key::F12, 0x45, "F12", kRetroF1 + 11, 0},
    {key::KeypadEnter, 0x58, "NumpadEnter", kRetroKeypad0 + 15, 0},
    {key::RightCtrl, 0xE4, "ControlRight", kRetroNumLock + 5, 0},
    {key::KeypadDivide, 0x54, "NumpadDivide", kRetroKeypad0 + 11, 0},
    {key::RightAlt, 0xE6, "AltRight", kRetroNumLock + 7, 0},
    {key::Home, 0x4A, "Home", kRetroUp + 5, 0},
    {key::Up, 0x52, "ArrowUp", kRetroUp, 0},
    {key::PageUp, 0x4B, "PageUp", kRetroUp + 7, 0},
    {key::Left, 0x50, "ArrowLeft", kRetroUp + 3, 0},
    {key::Right, 0x4F, "ArrowRight", kRetroUp + 2, 0},
    {key::End, 0x4D, "End", kRetroUp + 6, 0},
    {key::Down, 0x51, "ArrowDown", kRetroUp + 1, 0},
    {key::PageDown, 0x4E, "PageDown", kRetroUp + 8, 0},
    {key::Insert, 0x49, "Insert", kRetroUp + 4, 0},
    {key::Delete, 0x4C, "Delete", 0x7F, 0},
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

int keyOfRetroCode(unsigned code) {
    if (code == 0) // RETROK_UNKNOWN
        return 0;
    for (const KeyRow& row : kRows)
        if (row.retro == code || row.retroShifted == code)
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
