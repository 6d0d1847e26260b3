// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The web page as the backend sees it: functions of page.js, the JavaScript side of the
// backend, which owns the canvas, the page's input events and the audio context.
#include <cstdint>

namespace machine::web {

// What the page's input events become, in the order they came.
enum class PageEvent : int {
    None = 0,
    KeyDown = 1,      // a: the machine key of its place (KeyboardEvent.code), b: the character
                      // it types (KeyboardEvent.key), 0 when none, c: 1 for a typematic repeat
    KeyUp = 2,        // a: the machine key of its place
    ReleaseKeys = 3,  // the page lost the keyboard: nothing is held
    MouseMove = 4,    // a, b: mickeys
    MouseButtons = 5, // a: bit 0 left, bit 1 right
    HoldDown = 6,     // a: the machine key of an on-screen button that went down (no repeats)
    HoldUp = 7,       // a: the machine key of an on-screen button that came up
    PadState = 8,     // a: the pad, b: bit n set while standard button n is pressed, c: the left
                      // stick's x and y and the left and right triggers, six bits each from bit
                      // 0, each its travel in twentieths + 20 (0..40)
    PadGone = 9,      // a: the pad that was pulled out
};

// The most pads the page reports, numbered from 0 (browsers have four).
constexpr int kPagePads = 16;

} // namespace machine::web

extern "C" {
// Finds the page's canvas, overlay and text screen and starts listening to its events.
void zarvok_page_open();
// Tells the page which KeyboardEvent.code is which machine key.
void zarvok_page_key_code(const char* code, int key);
// Shows the canvas (graphics mode) or the page's text screen (text mode).
void zarvok_page_show_graphics(int on);
// Draws 320x200 RGBA pixels on the canvas.
void zarvok_page_present(const uint32_t* rgba);
// The look the player chose: 1 for the VGA monitor's, with the canvas's size on the screen in
// its own pixels in size[0] and size[1], else 0 (sharp pixels) and 0, 0. `changed` is set to 1
// when that is not what the page said the last time it was asked, else 0.
int zarvok_page_look(int* size, int* changed);
// Whether zarvok_page_look would now set `changed` (the player switched the look, or the canvas
// has another size on the screen), without asking it.
int zarvok_page_look_changed();
// Draws rows first..first + count - 1 of a width x height RGBA picture, which `rgba` points to
// the start of, on the canvas, made that size.
void zarvok_page_present_rows(const uint32_t* rgba, int width, int height, int first, int count);
// Takes the oldest input event: its kind (0 when none is left) and its values in out[0..2].
int zarvok_page_next_event(int* out);
// Yields to the browser for `ms` milliseconds, or less when an input event comes (asynchronous).
// Returns 1 when input came.
int zarvok_page_wait(double ms);
// Plays `frames` samples of the speaker after those sent before.
void zarvok_page_play(const float* samples, int frames);
// A game of the run is over: `size` bytes at `run` are the run so far as a whole recording,
// `gameOfRun` the game's place among the run's games (from 0), `atMs` the run's clock.
void zarvok_page_game_over(const uint8_t* run, int size, int gameOfRun, double atMs);
// The program has ended with `status`: the page says so, lets the mouse go and closes its sound.
void zarvok_page_ended(int status);
// Yields to the browser for good (asynchronous; never resumes).
void zarvok_page_halt();
}
