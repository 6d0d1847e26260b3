// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The keys of a PC keyboard under the names today's systems give them: the USB HID usage (the
// scan code of SDL) and the KeyboardEvent.code of a web page. Every backend maps keys through
// this one table, so the window and the page give the game the same bytes.
#include <cstddef>

namespace machine {

struct KeyRow {
    int key;          // machine/keys.h
    int usage;        // USB HID usage on the keyboard page (= SDL_Scancode)
    const char* code; // KeyboardEvent.code, or null when pages never see the key as its own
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

// Whether `key` is a key of the table: input from outside names no other.
bool knownKey(int key);

} // namespace machine
