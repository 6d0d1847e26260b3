// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The backend of the real program: a window, the keyboard and mouse, the sound card and the
// system clock, through SDL2.
#include <cstdint>
#include <functional>
#include <string>

#include "machine/backend.h"
#include "machine/command_line.h"
#include "machine/controls/bindings.h"
#include "machine/controls/bound_keyboard.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/rebinding.h"
#include "machine/runs/table.h"
#include "machine/sdl/audio.h"
#include "machine/sdl/best_overlay.h"
#include "machine/sdl/clock.h"
#include "machine/sdl/controls_screen.h"
#include "machine/sdl/display.h"
#include "machine/sdl/key_input.h"
#include "machine/sdl/mouse_input.h"
#include "machine/sdl/pad_input.h"
#include "machine/sdl/window_keeper.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace machine {

class SdlBackend : public Backend {
  public:
    // keepWindow: the window starts as the settings file keeps it, which is written as it
    // changes (the program's own runs, not a playback).
    explicit SdlBackend(const PortOptions& options, bool keepWindow = false);
    ~SdlBackend() override;

    int64_t now() override { return clock_.micros(); }
    void waitUntil(int64_t until) override;
    void pump() override;
    void showGraphics(bool on) override;
    void present(const uint8_t* pixels, const uint8_t (*palette)[3]) override;
    // A playback at another speed is silent: its tones would come at the wrong pitch.
    void speaker(int64_t at, unsigned hz) override {
        if (!playback_ || options_.speed == 1)
            audio_.change(at, hz);
    }
    int64_t idleNap() const override { return idleNap_; }
    void doCommand(PortCommand command) override;
    [[noreturn]] void exitProgram(int status) override;

    // Whether the settings file lets the runs be kept (only read for the program's own runs).
    bool keepRunsSetting() const { return keeper_.kept().keepRuns; }
    // The table of the best runs that F1 shows while held (kept by the caller; null: none), the
    // run being played, whose entries stand out, and what gives the line under it.
    void bestRuns(const runs::Table* table, std::string run, sdl::BestOverlay::Footer footer);
    // A game of this run entered the table: its notice, over the picture for a few seconds.
    void newBest(std::string notice);
    // What the program does once the window has gone, before it ends (the runs kept are tidied
    // then, so that the player never waits on them).
    std::function<void()> afterWindow;

    // The window once the game has shown graphics, else null; for tests.
    SDL_Window* window() const { return display_.window(); }
    const sdl::Audio& audio() const { return audio_; }

  private:
    void openWindow();
    void handle(const SDL_Event& event);
    // Handles what SDL has already queued, without asking the window system for more; true when
    // there was anything.
    bool drainQueue();
    // The pads' news and the repeats of held pad buttons; true when either came.
    bool pollHeld();
    void handleWindowEvent(const SDL_Event& event);
    // Does the port's command of a key.
    void portKey(sdl::Command command);
    void toggleFullscreen();
    // The other look, kept for the next run.
    void switchLook();
    void screenshot();
    // Lays over the picture what the port shows now: the controls screen while it is open, else
    // what the best runs' overlay shows.
    void showBest();
    // The controls screen: while it is open, the keys, the pads and the mouse are its own.
    void openControls();
    void closeControls();
    void controlsKey(const SDL_KeyboardEvent& event);
    void controlsStep(sdl::ControlsScreen::Step step);
    // Takes the notice away when its time is up.
    void expireNotice();
    // Ends the program when a signal came.
    void checkTermination();
    void tearDown();
    // A message box with why the game could not start, when the installed launcher started it
    // with no terminal to say so on.
    void sayWhyNotStarted();

    PortOptions options_;
    std::string screenshotDirectory_;
    std::string startFailure_; // why the window could not open
    int64_t idleNap_;
    bool playback_; // a recording is played: the player's keys and mouse are not the game's
    uint64_t presented_ = 0;       // pictures presented
    uint64_t shotOf_ = UINT64_MAX; // the picture a recorded screenshot was taken of last
    sdl::Clock clock_;
    sdl::WindowKeeper keeper_;
    sdl::Display display_;
    sdl::Audio audio_{clock_};
    sdl::MouseInput mouse_;
    Bindings bindings_; // what gives the game's keys, as the settings file keeps them
    BoundKeyboard keyboard_{bindings_};
    Rebinding rebinding_{bindings_};
    sdl::ControlsScreen controls_{rebinding_, bindings_};
    HeldKeys held_;
    sdl::PadInput pads_{held_, bindings_};
    sdl::BestOverlay best_;
    int64_t lastPadPoll_ = 0;
    bool padNews_ = false; // a pad pressed or let go of something since the last look
    bool shown_ = false;   // the first frame has gone out: the pads may start
};

} // namespace machine
