// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Game pads through SDL's game controllers: any number of them, plugged in and pulled out at
// any time. SDL is not left to look at them on its own: its event wait would then poll every
// millisecond while a pad is open. The backend asks for their news itself: often while a pad is
// in use, and at its own naps (at least once a tick) while every pad rests.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <map>
#include <utility>

#include "machine/controls/bindings.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/padmap.h"
#include "machine/controls/pads.h"

namespace machine::sdl {

class PadInput {
  public:
    // The pads' controls hold their keys of `bindings`.
    PadInput(HeldKeys& keys, const Bindings& bindings) : pads_(keys, &bindings) {}
    ~PadInput() { close(); }
    PadInput(const PadInput&) = delete;
    PadInput& operator=(const PadInput&) = delete;

    // Starts SDL's game controllers; the pads plugged in already come as device events.
    void start();
    bool started() const { return started_; }
    // A pad is in use: it holds something, or pressed or let go of something lately. It is
    // then asked for its news every few ms; a pad at rest, at the backend's naps.
    bool inUse(int64_t now) const;

    // Asks SDL for the pads' news: their events go to the event queue.
    void update();
    // A pad's event from the queue: plugged in, pulled out, a button or an axis. True when a
    // pad pressed or let go of one of its controls.
    bool event(const SDL_Event& event, int64_t now);
    // The window lost the keyboard: the pads let go with it and count for nothing until it is
    // back (SDL gives a pad's presses to the window that has the keyboard).
    void focus(bool on);
    // The pads' presses go to `taker` instead of the game while there is one (Pads::divert).
    void divert(Pads::Taker taker) { pads_.divert(std::move(taker)); }
    void close();

  private:
    struct Pad {
        SDL_GameController* controller;
        PadReport report;
    };
    void plugIn(int deviceIndex);
    void pullOut(SDL_JoystickID id);
    bool button(const SDL_ControllerButtonEvent& event, int64_t now);
    bool axis(const SDL_ControllerAxisEvent& event, int64_t now);
    // The pad's controls as its report has them now.
    bool report(SDL_JoystickID id, const PadReport& report, int64_t now);

    Pads pads_;
    std::map<SDL_JoystickID, Pad> open_;
    bool started_ = false;
    bool focused_ = true;
    int64_t lastNews_ = 0;
};

// Plugs in a pad made in this process, SDL's virtual game controller, with SDL's numbering of
// buttons and axes; returns its device index, or -1. Once the pads have started.
int attachVirtualPad(const char* name);

} // namespace machine::sdl
