// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The mouse as the game's mouse driver sees it: relative motion in mickeys and two buttons,
// only while the window holds the mouse. A click in the window takes the mouse (the click
// itself is the window's); fullscreen takes it at once; Ctrl+F10 and losing the focus give it
// back.
#include <SDL_events.h>

namespace machine::sdl {

class MouseInput {
  public:
    explicit MouseInput(bool enabled) : enabled_(enabled) {}

    bool captured() const { return captured_; }
    void capture();
    void release();

    void button(const SDL_MouseButtonEvent& event);
    // pictureWidth: the width of the drawn picture in window coordinates.
    void motion(const SDL_MouseMotionEvent& event, double pictureWidth);

  private:
    bool enabled_;
    bool captured_ = false;
    int buttons_ = 0;
    double restX_ = 0, restY_ = 0; // motion not yet a whole mickey
};

} // namespace machine::sdl
