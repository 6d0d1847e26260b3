// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What a backend gives the machine layer: a clock, a way to wait that lets input in, a screen,
// a speaker and a way out. Everything the backends share (frame buffer, palette, pacing, the
// key stream, the mouse counters, the speaker timeline) lives in the machine core.
#include <cstdint>

namespace machine {

// The port's own commands that a recording keeps at their places.
enum class PortCommand { Screenshot, Fullscreen };

class Backend {
  public:
    virtual ~Backend() = default;
    // Microseconds since the program started, monotonic.
    virtual int64_t now() = 0;
    // A virtual clock (the headless backend's): a number the backend lends the core, which reads
    // it on every service and moves it forward itself for a wait that ends before `quietUntil`,
    // where waitUntil would do nothing more (no input is due and no limit is reached by then).
    struct VirtualClock {
        int64_t now = 0;
        int64_t quietUntil = 0;
    };
    virtual VirtualClock* virtualClock() { return nullptr; }
    // Waits until `until` or until input arrives, whichever is first, feeding any input to the
    // core (machine/machine.h). Returns at once when `until` has passed.
    virtual void waitUntil(int64_t until) = 0;
    // Feeds pending input to the core without waiting.
    virtual void pump() = 0;
    // The display mode changed: true shows the 320x200 screen, false hides it (text mode).
    virtual void showGraphics(bool on) = 0;
    // Shows a picture: 64000 palette indices and a palette of 6-bit components.
    virtual void present(const uint8_t* pixels, const uint8_t (*palette)[3]) = 0;
    // A change of the speaker at timeline time `at` (microseconds): hz > 0 a tone, 0 silence.
    virtual void speaker(int64_t at, unsigned hz) = 0;
    // A palette entry was written (the headless backend keeps a log).
    virtual void paletteWritten(int64_t /*at*/, int /*index*/, uint8_t /*r*/, uint8_t /*g*/,
                                uint8_t /*b*/) {}
    // How far the speaker timeline may run ahead of now() before the caller is held back. Asked
    // once, when the backend is installed.
    virtual int64_t soundLead() const { return 4000; }
    // The longest nap of a poll that found nothing new; the core never naps past a due frame or
    // tick. A backend whose wait ends on input can nap until then; the headless one moves its
    // virtual clock by a small quantum per poll. Asked once, when the backend is installed.
    virtual int64_t idleNap() const { return 1000; }
    // Whether every poll of the clock that finds nothing may nap for a quantum. A backend whose
    // every wait costs more than a quantum of polling (a browser spends about a millisecond of
    // its CPU on waking a page) says no: a clock poll then naps only when the poll before it
    // did not skip its nap. Asked once, when the backend is installed.
    virtual bool quantumNaps() const { return true; }
    // Does a command of the port that a recording being played holds.
    virtual void doCommand(PortCommand /*command*/) {}
    // Ends the program: machine::ending() first, then the speaker silenced and the screen closed.
    [[noreturn]] virtual void exitProgram(int status) = 0;
};

} // namespace machine
