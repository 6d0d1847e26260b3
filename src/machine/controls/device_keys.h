// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The keys of a PC keyboard under the names today's systems give them: the USB HID usage (the
// scan code of SDL), the KeyboardEvent.code of a web page and libretro's key code. Every backend
// maps keys through this one table, so the window, the page and the core give the game the same
// bytes.
#include <cstddef>
#include <cstdint>

namespace machine {

struct KeyRow {
    int key;          // machine/controls/keys.h
    int usage;        // USB HID usage on the keyboard page (= SDL_Scancode)
    const char* code; // KeyboardEvent.code, or null when pages never see the key as its own
    // libretro's key code (RETROK_), and the one that names the key by what it types with Shift
    // on a US keyboard; 0 for none. A frontend may name a key by either.
    unsigned retro, retroShifted;
};

struct KeyRows {
    const KeyRow* first;
    size_t count;
    const KeyRow* begin() const { return first; }
    const KeyRow* end() const { return first + count; }
};

KeyRows keyRows();

// The machine key of a USB usage or of a KeyboardEvent.code, or 0 for a key a PC keyboard of
// the time did not have (the Windows keys, the menu key, media keys) or that gives nothing to
// a DOS program (PrintScreen, Pause).
int keyOfUsage(int usage);
int keyOfCode(const char* code);
int keyOfRetroCode(unsigned code);

// Whether `key` is a key of the table: input from outside names no other.
bool knownKey(int key);

// The key a press gives the game, as the keyboard driver of the player's layout had it. A key
// that types a letter A-Z gives the US key of that letter, wherever it sits; a key in a letter's
// place that types another ASCII character (the comma where a US keyboard has M, on a French
// one) gives none, so that no key gives a letter it does not say; every other key, and one
// that types nothing or a character beyond ASCII (a Cyrillic letter), goes by its place.
// `placed` is the key of its place (0 when none), `typed` what it types (0 when nothing).
int keyOfTyped(int placed, uint32_t typed);

} // namespace machine
