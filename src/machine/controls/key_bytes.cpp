// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/key_bytes.h"

#include "machine/controls/keys.h"

namespace machine {
namespace {

// A code of the table: a character, an extended code (0 then the scan code) or nothing.
constexpr int kNone = -1;
constexpr int ext(int scan) {
    return 0x100 | scan;
}

struct Row {
    int key;
    int normal, shifted, ctrl, alt;
};

// The keyboard BIOS translation table (int 16h, function 00h), NumLock off.
constexpr Row kTable[] = {
    {key::Esc, 27, 27, 27, kNone},
    {0x02, '1', '!', kNone, ext(0x78)},
    {0x03, '2', '@', ext(0x03), ext(0x79)},
    {0x04, '3', '#', kNone, ext(0x7A)},
    {0x05, '4', '$', kNone, ext(0x7B)},
    {0x06, '5', '%', kNone, ext(0x7C)},
    {0x07, '6', '^', 30, ext(0x7D)},
    {0x08, '7', '&', kNone, ext(0x7E)},
    {0x09, '8', '*', kNone, ext(0x7F)},
    {0x0A, '9', '(', kNone, ext(0x80)},
    {0x0B, '0', ')', kNone, ext(0x81)},
    {key::Minus, '-', '_', 31, ext(0x82)},
    {key::Equals, '=', '+', kNone, ext(0x83)},
    {key::Backspace, 8, 8, 127, kNone},
    {key::Tab, 9, ext(0x0F), kNone, kNone},
    {key::LeftBracket, '[', '{', 27, kNone},
    {key::RightBracket, ']', '}', 29, kNone},
    {key::Enter, 13, 13, 10, kNone},
    {key::Semicolon, ';', ':', kNone, kNone},
    {key::Quote, '\'', '"', kNone, kNone},
    {key::Backquote, '`', '~', kNone, kNone},
    {key::Backslash, '\\', '|', 28, kNone},
    {key::Comma, ',', '<', kNone, kNone},
    {key::Period, '.', '>', kNone, kNone},
    {key::Slash, '/', '?', kNone, kNone},
    {key::KeypadMultiply, '*', '*', kNone, kNone},
    {key::Space, ' ', ' ', ' ', ' '},
    {key::KeypadMinus, '-', '-', kNone, kNone},
    {key::KeypadPlus, '+', '+', kNone, kNone},
    {key::KeypadEnter, 13, 13, 10, kNone},
    {key::KeypadDivide, '/', '/', kNone, kNone},
    {key::Home, ext(0x47), ext(0x47), ext(0x77), kNone},
    {key::Up, ext(0x48), ext(0x48), kNone, kNone},
    {key::PageUp, ext(0x49), ext(0x49), ext(0x84), kNone},
    {key::Left, ext(0x4B), ext(0x4B), ext(0x73), kNone},
    {key::Right, ext(0x4D), ext(0x4D), ext(0x74), kNone},
    {key::End, ext(0x4F), ext(0x4F), ext(0x75), kNone},
    {key::Down, ext(0x50), ext(0x50), kNone, kNone},
    {key::PageDown, ext(0x51), ext(0x51), ext(0x76), kNone},
    {key::Insert, ext(0x52), ext(0x52), kNone, kNone},
    {key::Delete, ext(0x53), ext(0x53), kNone, kNone},
};

// The keypad keys act as the grey cursor block.
int greyKey(int key) {
    switch (key) {
    case key::Keypad7:
        return key::Home;
    case key::Keypad8:
        return key::Up;
    case key::Keypad9:
        return key::PageUp;
    case key::Keypad4:
        return key::Left;
    case key::Keypad6:
        return key::Right;
    case key::Keypad1:
        return key::End;
    case key::Keypad2:
        return key::Down;
    case key::Keypad3:
        return key::PageDown;
    case key::Keypad0:
        return key::Insert;
    case key::KeypadPeriod:
        return key::Delete;
    default:
        return key;
    }
}

int letterOf(int key) {
    static const char kRows[] = "qwertyuiop....asdfghjkl.....zxcvbnm";
    if (key < key::Q || key > key::M)
        return 0;
    char c = kRows[key - key::Q];
    return c == '.' ? 0 : c;
}

int lookup(int key, uint8_t shift) {
    bool alt = shift & kAlt, ctrl = shift & kCtrl, shifted = shift & (kLeftShift | kRightShift);
    if (key >= key::F1 && key <= key::F10) {
        int n = key - key::F1;
        return alt ? ext(0x68 + n) : ctrl ? ext(0x5E + n) : shifted ? ext(0x54 + n) : ext(key);
    }
    if (int c = letterOf(key)) {
        if (alt)
            return ext(key);
        if (ctrl)
            return c - 'a' + 1;
        return shifted ? c - 'a' + 'A' : c;
    }
    for (const Row& row : kTable) {
        if (row.key == key)
            return alt ? row.alt : ctrl ? row.ctrl : shifted ? row.shifted : row.normal;
    }
    return kNone;
}

} // namespace

int translateKey(int key, uint8_t shift, uint8_t out[2]) {
    if ((shift & kAlt) && (shift & kCtrl))
        return 0;
    int code = lookup(greyKey(key), shift);
    if (code == kNone)
        return 0;
    if (code & 0x100) {
        out[0] = 0;
        out[1] = static_cast<uint8_t>(code & 0xFF);
        return 2;
    }
    out[0] = static_cast<uint8_t>(code);
    return 1;
}

} // namespace machine
