// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What gives each of the keys the game reads: keys of the keyboard and controls of a pad, the
// game's own or the player's choice. What the player binds is a key of the machine, not a change
// of the game: a bound key gives the game the PC key it always read (a Z bound to turn left holds
// the left Shift, and the shift byte says so as the BIOS kept it). A recording holds what the
// game was answered, so a run recorded with any bindings plays back the same with none.
//
// The window (its controls screen) and the page (its Controls dialog) share this one table,
// between a device's key and the machine's keyDown and keyUp; the libretro core leaves the
// choice to its frontend.
#include <cstddef>
#include <string>
#include <vector>

#include "machine/controls/padmap.h"

namespace machine {

// A key of the keyboard, named by the machine key it gives of itself (machine/controls/keys.h: a
// letter's as the player's layout types it, any other by its place), or a control of a pad.
struct Control {
    enum class Kind { None, Key, Pad };
    Kind kind = Kind::None;
    int code = 0; // the key, or the PadControl

    static Control key(int key) { return {Kind::Key, key}; }
    static Control pad(PadControl control) { return {Kind::Pad, static_cast<int>(control)}; }
    bool operator==(const Control& o) const { return kind == o.kind && code == o.code; }
    bool operator!=(const Control& o) const { return !(*this == o); }
};

// The keys the game reads, as the player knows them.
enum class GameKey : int {
    TurnLeft,
    TurnRight,
    Double,
    Select,
    EndGame,
    Options,
    Up,
    Down,
    Play,
    Quit,
    ReadThis,
    HowToPlay,
    Sound,
    MouseSpeed,
    Count,
};
constexpr int kGameKeys = static_cast<int>(GameKey::Count);

struct GameKeyRow {
    GameKey what;
    const char* name;  // in the settings file, after "controls."
    const char* label; // on the controls screen and in the dialog
    int keys[2];       // the PC keys a control bound to it holds, a modifier first; 0 for none
};
const GameKeyRow& gameKeyRow(GameKey what);

// What may give one game key at most.
constexpr size_t kMostControls = 6;

class Bindings {
  public:
    // As the game had them: each game key given by its own key and the pad's table
    // (machine/controls/padmap.h).
    Bindings();

    // What gives `what`, in the order the player sees them.
    const std::vector<Control>& controlsOf(GameKey what) const {
        return controls_[static_cast<int>(what)];
    }
    // The game key `control` gives, or GameKey::Count for none.
    GameKey gameKeyOf(Control control) const;
    // The PC keys `control` holds while it is pressed, a modifier first: how many (0 to 2), in
    // `out`. A control that gives its game key by default holds what it always held (a key
    // itself, a pad control the pad table's keys); another holds the game key's keys. A key of
    // the keyboard that gives no game key is itself, unless it is a game key's own, taken away
    // from it: then it gives nothing. A pad's control that gives none holds nothing.
    int keysOf(Control control, int out[2]) const;

    // `control` gives `what` in place of its `at`th control, or beside them when `at` is how many
    // it has. A control that gives a game key already is never bound twice, the pad's Back (held
    // before Start, it ends the game) is never bound alone, and no key has more than
    // kMostControls.
    enum class Bound { Done, Taken, Reserved, Full, Unknown };
    Bound bind(GameKey what, size_t at, Control control);
    // Takes the `at`th control away from `what`; false when it has none there.
    bool unbind(GameKey what, size_t at);
    void reset();
    bool isDefault(GameKey what) const;
    bool isDefault() const;
    bool operator==(const Bindings& o) const;
    bool operator!=(const Bindings& o) const { return !(*this == o); }

    // As text, for the settings file and the page's storage: a line `controls.NAME = CONTROLS`
    // (machine/controls/control_names.h, comma-separated; "none" for none) for each game key not
    // as the game had it, each after a comment line.
    std::string lines() const;
    static std::string lineKey(GameKey what); // "controls.turn_left"
    static bool isLineKey(const std::string& key);
    // The value of `what`'s line ("KeyZ, ShiftLeft").
    std::string lineValue(GameKey what) const;
    // Takes a line of that text (its key and value, trimmed). Returns what is wrong with it, ""
    // when nothing; a line that is wrong is left out, and its game key keeps what it had. The
    // controls of a line are taken away from every game key no line has named yet; a line that
    // names a control an earlier line gave another is wrong.
    std::string readLine(const std::string& key, const std::string& value);

  private:
    std::vector<Control> controls_[kGameKeys];
    bool read_[kGameKeys] = {}; // named by a line since the defaults (not compared)
};

} // namespace machine
