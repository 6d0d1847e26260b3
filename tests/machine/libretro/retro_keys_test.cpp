// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The frontend's keyboard as PC keys: keys by their place, letters by what they type, and keys a
// PC keyboard of the time did not have give nothing.
#include <gtest/gtest.h>

#include <libretro.h>

#include "machine/controls/keys.h"
#include "machine/libretro/retro_keys.h"

namespace {

namespace key = machine::key;
using machine::libretro::keyOfRetroKey;

TEST(RetroKeys, EachKeyIsThePcKeyOfItsPlace) {
    struct Row {
        unsigned code;
        uint32_t typed;
        int key;
    };
    const Row rows[] = {
        {RETROK_a, 'a', key::A},
        {RETROK_z, 'Z', key::Z},
        {RETROK_1, '1', key::Digit1},
        {RETROK_1, '!', key::Digit1},
        {RETROK_0, '0', key::Digit0},
        {RETROK_SPACE, ' ', key::Space},
        {RETROK_RETURN, '\r', key::Enter},
        {RETROK_ESCAPE, 27, key::Esc},
        {RETROK_BACKSPACE, 8, key::Backspace},
        {RETROK_TAB, '\t', key::Tab},
        {RETROK_LSHIFT, 0, key::LeftShift},
        {RETROK_RSHIFT, 0, key::RightShift},
        {RETROK_LCTRL, 0, key::LeftCtrl},
        {RETROK_RCTRL, 0, key::RightCtrl},
        {RETROK_LALT, 0, key::LeftAlt},
        {RETROK_UP, 0, key::Up},
        {RETROK_LEFT, 0, key::Left},
        {RETROK_END, 0, key::End},
        {RETROK_PAGEDOWN, 0, key::PageDown},
        {RETROK_DELETE, 0, key::Delete},
        {RETROK_F1, 0, key::F1},
        {RETROK_F10, 0, key::F10},
        {RETROK_F12, 0, key::F12},
        {RETROK_KP8, 0, key::Keypad8},
        {RETROK_KP_ENTER, '\r', key::KeypadEnter},
        {RETROK_SEMICOLON, ';', key::Semicolon},
        {RETROK_MINUS, '-', key::Minus},
        // Each end of the runs of codes from 256 up, and keys named by what they type with Shift.
        {RETROK_KP0, 0, key::Keypad0},
        {RETROK_KP9, 0, key::Keypad9},
        {RETROK_KP_PERIOD, 0, key::KeypadPeriod},
        {RETROK_DOWN, 0, key::Down},
        {RETROK_PAGEUP, 0, key::PageUp},
        {RETROK_F2, 0, key::F1 + 1},
        {RETROK_F11, 0, key::F11},
        {RETROK_NUMLOCK, 0, key::NumLock},
        {RETROK_CAPSLOCK, 0, key::CapsLock},
        {RETROK_RALT, 0, key::RightAlt},
        {RETROK_EXCLAIM, '!', key::Digit1},
        {RETROK_TILDE, '~', key::Backquote},
        {RETROK_BAR, '|', key::Backslash},
    };
    for (const Row& r : rows)
        EXPECT_EQ(keyOfRetroKey(r.code, r.typed), r.key) << "RETROK " << r.code;
}

TEST(RetroKeys, LettersGoByWhatTheyType) {
    // A French keyboard's A, which a frontend may name by its US place, Q: the game gets A.
    EXPECT_EQ(keyOfRetroKey(RETROK_q, 'a'), key::A);
    // A key in a letter's place that types punctuation (the French comma, where M is) gives
    // no letter it does not say.
    EXPECT_EQ(keyOfRetroKey(RETROK_m, ','), 0);
    // A letter key that types nothing the game knows (a Cyrillic letter) goes by its place.
    EXPECT_EQ(keyOfRetroKey(RETROK_f, 0x0430), key::F);
    EXPECT_EQ(keyOfRetroKey(RETROK_f, 0), key::F);
}

TEST(RetroKeys, KeysThePcDidNotHaveGiveNothing) {
    for (unsigned code :
         {unsigned{RETROK_UNKNOWN}, unsigned{RETROK_LSUPER}, unsigned{RETROK_MENU},
          unsigned{RETROK_PRINT}, unsigned{RETROK_F13}, unsigned{RETROK_KP_EQUALS},
          unsigned{RETROK_PAUSE}, unsigned{RETROK_LAST}, unsigned{RETROK_LAST} + 1000})
        EXPECT_EQ(keyOfRetroKey(code, 'x'), 0) << "RETROK " << code;
}

} // namespace
