// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The backend of the game in a web page: a canvas, the page's keyboard and mouse, Web Audio
// and the page's clock. Every wait yields to the browser, so the game's own polling loops run
// as they are and an idle page costs next to nothing.
#include <cstdint>

#include "machine/backend.h"
#include "machine/web/audio.h"
#include "machine/web/page_input.h"
#include "machine/web/vga_canvas.h"

namespace machine {

class WebBackend : public Backend {
  public:
    WebBackend();

    int64_t now() override;
    void waitUntil(int64_t until) override;
    void pump() override;
    void showGraphics(bool on) override;
    void present(const uint8_t* pixels, const uint8_t (*palette)[3]) override;
    void speaker(int64_t at, unsigned hz) override { audio_.change(at, hz); }
    // A wait overshoots by a few ms (the browser's timers), so the caller may run further
    // ahead of the clock than in a window without the timeline running dry.
    int64_t soundLead() const override { return 12000; }
    // Input ends a wait at once, so a poll that found nothing may nap until something is due.
    int64_t idleNap() const override { return 1000000; }
    // Each wait wakes the browser, which costs it about a millisecond of CPU.
    bool quantumNaps() const override { return false; }
    [[noreturn]] void exitProgram(int status) override;

    // The page starts the speaker here once its audio context runs.
    web::Audio& audio() { return audio_; }

    // A recording is played: the player's keys and mouse are not the game's; Esc ends it.
    void setPlayback(bool on) { playback_ = on; }

  private:
    // Draws the picture on show in the look the page has: all of it when `all`, or when the
    // look or the canvas's size changed, else what changed.
    void draw(bool all);

    double start_;
    // The picture the canvas shows, as the machine gave it: one like it is not drawn again.
    bool shown_ = false;
    uint8_t shownPixels_[64000] = {};
    uint8_t shownPalette_[256][3] = {};
    uint32_t rgba_[64000] = {};
    web::VgaCanvas vga_;
    web::Audio audio_;
    bool playback_ = false;
    web::PageInput input_;
};

} // namespace machine
