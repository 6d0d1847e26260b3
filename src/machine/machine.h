// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The machine core: the state every backend shares and the calls a backend makes into it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/backend.h"

namespace machine {

class Recorder;
class Player;
namespace results {
class Watcher;
}

struct Settings {
    bool mouse = true; // false: no mouse driver answers the reset
};

// Makes `backend` the current one and powers the machine on: a blank text screen, an empty
// key buffer, the mouse at rest, the clock and the random sequence from their start.
void install(Backend* backend, const Settings& settings = {});
Backend* backend();

// Frame pacing: the picture is shown at most once per VGA frame.
constexpr int64_t kFrameMicros = 1000000 / 70;
// What one call of the speaker costs on the audio timeline.
constexpr int64_t kSoundMicros = 20;

// BIOS ticks at `micros`, 1193182 / 65536 per second, and the time at which tick n begins.
long ticksAt(int64_t micros);
int64_t tickStart(long tick);

// The BIOS keyboard buffer holds 15 keystrokes, whatever the key; more are dropped.
constexpr size_t kKeyBufferKeystrokes = 15;

// Input, from the backends. Keys are scan codes of machine/controls/keys.h.
void keyDown(int key); // a press or a typematic repeat
void keyUp(int key);
void releaseKeys();             // the keyboard went away (focus lost): nothing is held
void mouseMove(int dx, int dy); // mickeys; left and up are negative
void mouseButtons(int buttons); // bit 0 left, bit 1 right

// The picture as the game left it, for screenshots and tests.
const uint8_t* frameBuffer(); // 65536 bytes
const uint8_t (*palette())[3];
bool graphicsMode();
// Whether the key buffer holds a keystroke the program has not taken yet.
bool keystrokeWaiting();
// Shows the picture now if it changed (a backend's window was exposed, a test wants it).
void presentIfChanged();

// Recording the run, or playing a recording instead of the world outside: at most one of the
// two, set after install() and before the program starts (machine/recording/recorder.h,
// machine/recording/player.h).
void record(Recorder* recorder);
void play(Player* player);
// Notes the games of the run as they are played (machine/results/watcher.h); set after
// install(), live or in a playback.
void watch(results::Watcher* watcher);
// What the keyboard and the mouse driver hold that the program has not taken yet; the core keeps
// them as one of these. A recording keeps answers, not input, so it has none of this: a save state
// keeps it beside its recording.
struct InputState {
    // One byte, or two for a key without a character code: 0, then its scan code.
    struct Keystroke {
        uint8_t bytes[2];
        int count;
    };
    std::vector<Keystroke> keys; // the BIOS buffer, oldest first
    int scanWaiting = -1;        // the scan code the console hands out next, or -1
    // The modifier keys held: bit 0 right Shift, 1 left Shift, 2 left Ctrl, 3 right Ctrl, 4 left
    // Alt, 5 right Alt.
    uint8_t held = 0;
    int mouseX = 320, mouseY = 100, mouseButtons = 0, mickeysX = 0, mickeysY = 0;
};
InputState inputState();
// Plays `player`, whose recording a save state holds, up to the call during which it ends from
// outside; from the start of that call the run goes on live as it went when the state was saved:
// recorded by `recorder` (which holds the played records already), with `input` in the keyboard
// and the mouse driver. Set after install() and before the program starts.
void resume(Player* player, Recorder* recorder, const InputState& input);
// The port did one of its own commands; a recording keeps it at its place.
void portCommand(PortCommand command);
// The program is ending with `status`: every backend calls this first in exitProgram, so that
// a recording gets its end marker however the run ends. Returns the status to end with: 1 for
// a run that was a success but whose recording could not all be written (after a line saying
// where it stops).
int ending(int status);
// The machine calls the program has made so far.
uint64_t calls();

} // namespace machine
