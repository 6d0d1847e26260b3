// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/window_keeper.h"

#include <SDL.h>

#include <cstdio>

#include "machine/os/settings_file.h"

namespace machine::sdl {
namespace {

// How long the window must stay as it is before it is written down.
constexpr int64_t kSettleMicros = 500000;

} // namespace

void WindowKeeper::start(const PortOptions& options, bool on) {
    on_ = on;
    path_ = on ? settingsPath() : "";
    if (path_.empty()) {
        on_ = false;
        return;
    }
    std::string text;
    std::string problem = readSettingsFile(path_, text);
    onFile_ = problem.empty() ? parseSettings(text, problem) : WindowSettings{};
    if (!problem.empty())
        std::fprintf(stderr,
                     "zarvok: settings file %s: %s (defaults used for what it could not "
                     "say; the file stays as it is until the window or the controls change)\n",
                     path_.c_str(), problem.c_str());
    current_ = onFile_;
    sizeFromOption_ = options.scale > 0;
    fullscreenFromOption_ = options.fullscreen;
    lookFromOption_ = options.look.has_value();
}

void WindowKeeper::watch(SDL_Window* window, int64_t now, Change change) {
    if (!on_ || !window)
        return;
    WindowSettings seen = current_;
    Uint32 flags = SDL_GetWindowFlags(window);
    bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (change != Change::Placed && !fullscreenFromOption_)
        seen.fullscreen = fullscreen;
    bool settled = !fullscreen && !(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED));
    if (change != Change::Fullscreen && settled) {
        if (!sizeFromOption_) {
            SDL_GetWindowSize(window, &seen.width, &seen.height);
            if (seen.width < kMinWidth || seen.height < kMinHeight || seen.width > kMaxSide ||
                seen.height > kMaxSide)
                seen.width = seen.height = 0;
        }
        SDL_GetWindowPosition(window, &seen.x, &seen.y);
        seen.placed = seen.x >= -kMaxPlace && seen.x <= kMaxPlace && seen.y >= -kMaxPlace &&
                      seen.y <= kMaxPlace;
    }
    if (change == Change::Opened) {
        current_ = seen;
    } else if (seen != current_) {
        current_ = seen;
        changedAt_ = now;
    }
}

void WindowKeeper::chooseLook(Look look, int64_t now) {
    if (!on_ || lookFromOption_ || look == current_.look)
        return;
    current_.look = look;
    changedAt_ = now;
}

void WindowKeeper::keepControls(const Bindings& controls, int64_t now) {
    if (!on_ || controls == current_.controls)
        return;
    current_.controls = controls;
    changedAt_ = now;
}

void WindowKeeper::settle(int64_t now, bool ending) {
    if (changedAt_ < 0 || (!ending && now - changedAt_ < kSettleMicros))
        return;
    changedAt_ = -1;
    if (current_ == onFile_)
        return;
    std::string error = writeSettingsFile(path_, formatSettings(current_));
    if (error.empty()) {
        onFile_ = current_;
    } else if (!failed_) {
        failed_ = true;
        std::fprintf(stderr, "zarvok: cannot keep the window's settings in %s: %s\n", path_.c_str(),
                     error.c_str());
    }
}

} // namespace machine::sdl
