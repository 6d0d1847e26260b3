// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
#include "machine/machine.h"
#include "machine/picture/picture.h"
#include "machine/web/controls.h"
#include "machine/web/page.h"

namespace machine {
namespace {

// The page has one backend; the page starts its speaker here.
WebBackend* current = nullptr;

// How often the speaker's samples go to the page while a tone sounds and the program waits.
constexpr int64_t kFeedMicros = 4000;

} // namespace

WebBackend::WebBackend() : start_(emscripten_get_now()) {
    current = this;
    zarvok_page_open();
    for (const KeyRow& row : keyRows())
        if (row.code)
            zarvok_page_key_code(row.code, row.key);
    web::openControls(input_);
}

int64_t WebBackend::now() {
    return static_cast<int64_t>((emscripten_get_now() - start_) * 1000.0);
}

void WebBackend::waitUntil(int64_t until) {
    // While the speaker sounds, the wait is cut into slices that keep the worklet fed; a held
    // on-screen button or pad button ends it when its repeat is due.
    until = std::min(until, input_.nextRepeat());
    while (true) {
        audio_.feed(now());
        int64_t left = until - now();
        if (left <= 0)
            break;
        bool slice = audio_.sounding() && left > kFeedMicros;
        if (zarvok_page_wait(static_cast<double>(slice ? kFeedMicros : left) / 1000.0) || !slice)
            break;
    }
    pump();
}

void WebBackend::pump() {
    int values[3];
    web::PageEvent kind;
    while ((kind = static_cast<web::PageEvent>(zarvok_page_next_event(values))) !=
           web::PageEvent::None) {
        // In a playback the page's input is not the game's: Esc, typed or touched, ends it.
        if (playback_) {
            bool esc = kind == web::PageEvent::KeyDown || kind == web::PageEvent::HoldDown;
            if (esc && values[0] == key::Esc)
                exitProgram(0);
            continue;
        }
        input_.take(kind, values, now());
    }
    input_.repeat(now());
    if (shown_ && zarvok_page_look_changed())
        draw(false);
}

void WebBackend::showGraphics(bool on) {
    zarvok_page_show_graphics(on);
}

// The browser composites the page again only when its canvas is drawn, so a picture that did not
// change (a palette written with the colours it had, pixels written with their own value) is
// left as it is.
void WebBackend::present(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    if (shown_ && std::memcmp(pixels, shownPixels_, sizeof shownPixels_) == 0 &&
        std::memcmp(palette, shownPalette_, sizeof shownPalette_) == 0)
        return;
    bool recoloured = !shown_ || std::memcmp(palette, shownPalette_, sizeof shownPalette_) != 0;
    shown_ = true;
    std::memcpy(shownPixels_, pixels, sizeof shownPixels_);
    std::memcpy(shownPalette_, palette, sizeof shownPalette_);
    draw(recoloured);
}

void WebBackend::draw(bool all) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | uint32_t{widenComponent(shownPalette_[i][2])} << 16 |
                     uint32_t{widenComponent(shownPalette_[i][1])} << 8 |
                     widenComponent(shownPalette_[i][0]);
    int size[2] = {0, 0}, changed = 0;
    if (zarvok_page_look(size, &changed)) {
        vga_.show(shownPixels_, colours, size[0], size[1], all || changed);
        return;
    }
    for (int a = 0; a < 64000; ++a)
        rgba_[a] = colours[shownPixels_[a]];
    zarvok_page_present(rgba_);
}

void WebBackend::exitProgram(int status) {
    machine::ending(status);
    // The picture stays on the page once the program has ended: the machine's last one, which a
    // frame not yet due may not have shown (a playback ends where its recording does, a kept
    // run in the menu just drawn).
    present(frameBuffer(), palette());
    audio_.stop();
    std::fflush(stdout);
    std::fflush(stderr);
    zarvok_page_ended(status);
    while (true)
        zarvok_page_halt();
}

} // namespace machine

extern "C" {

// The player's first click started the page's audio context, at `rate` samples a second.
EMSCRIPTEN_KEEPALIVE void zarvok_audio_start(int rate) {
    machine::current->audio().start(rate, machine::current->now());
}

// The page's switch of the speaker's sound: 1 as the small speaker of a PC case, 0 the square
// wave.
EMSCRIPTEN_KEEPALIVE void zarvok_audio_sound(int speaker) {
    machine::current->audio().choose(speaker ? machine::SpeakerSound::Case
                                             : machine::SpeakerSound::Square);
}

} // extern "C"
