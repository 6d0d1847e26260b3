// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The window as the player left it, kept between runs: its size when not fullscreen, its
// place, whether it was fullscreen, and the picture's look; how the PC speaker sounds, which the
// player sets in the file; whether the player's runs are kept; and what gives each of the game's
// keys, as the controls screen left it. The settings file is text, one `key = value` a line, each
// key after a comment line that says what it is.
#include <string>

#include "machine/controls/bindings.h"
#include "machine/picture/look.h"
#include "machine/speaker.h"

namespace machine::sdl {

struct WindowSettings {
    int width = 0, height = 0; // the window's size when not fullscreen; 0: never kept
    bool placed = false;       // x and y hold where the window was
    int x = 0, y = 0;
    bool fullscreen = false;
    Look look = Look::Sharp;
    SpeakerSound sound = SpeakerSound::Square;
    bool keepRuns = true; // every run is kept in the runs folder (only the player changes it)
    Bindings controls;

    bool operator==(const WindowSettings& o) const {
        return width == o.width && height == o.height && placed == o.placed &&
               (!placed || (x == o.x && y == o.y)) && fullscreen == o.fullscreen &&
               look == o.look && sound == o.sound && keepRuns == o.keepRuns &&
               controls == o.controls;
    }
    bool operator!=(const WindowSettings& o) const { return !(*this == o); }
};

// The limits of what a file may say.
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384, kMaxPlace = 65535;

// The settings in `text`. What cannot be read keeps its default; `problem` tells the first thing
// wrong ("" when nothing was).
WindowSettings parseSettings(const std::string& text, std::string& problem);

// The file's text for `settings`.
std::string formatSettings(const WindowSettings& settings);

} // namespace machine::sdl
