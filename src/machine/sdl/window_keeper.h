// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Keeps the window as the player leaves it: reads the settings file at start, and writes it
// once the window has settled after a change (a drag or a resize is many changes; the file is
// written once, after them), and at the end. --scale, --fullscreen and --look hold for their run
// only: what they set is not written back.
#include <cstdint>
#include <string>

#include "machine/command_line.h"
#include "machine/sdl/window_settings.h"

struct SDL_Window;

namespace machine::sdl {

class WindowKeeper {
  public:
    // Reads the settings file, saying on stderr what is wrong with it. Off: nothing is read or
    // written.
    void start(const PortOptions& options, bool on);
    // The window as the file keeps it.
    const WindowSettings& kept() const { return onFile_; }
    // What may have changed: the window has just opened (what it starts as, nothing to write),
    // it was moved or resized, or it went into or out of fullscreen (its size is then still in
    // flux: the resize that follows tells it).
    enum class Change { Opened, Placed, Fullscreen };
    // Looks at the window after a change, at time `now` (microseconds).
    void watch(SDL_Window* window, int64_t now, Change change);
    // The player chose the picture's look.
    void chooseLook(Look look, int64_t now);
    // The controls screen changed what gives the game's keys, at time `now`.
    void keepControls(const Bindings& controls, int64_t now);
    // Writes what changed once the window has been still for a while, or at once when `ending`.
    void settle(int64_t now, bool ending);

  private:
    bool on_ = false;
    std::string path_;
    WindowSettings onFile_;  // what the file holds (defaults for what it could not say)
    WindowSettings current_; // the window now, less what the options set
    bool sizeFromOption_ = false, fullscreenFromOption_ = false, lookFromOption_ = false;
    int64_t changedAt_ = -1; // when the window last changed, while that is not yet written
    bool failed_ = false;    // a write failed: said once
};

} // namespace machine::sdl
