// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/bindings.h"

#include <algorithm>

#include "machine/controls/control_names.h"
#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
#include "machine/printable.h"

namespace machine {
namespace {

using G = GameKey;
using P = PadControl;

// Ctrl+End ends the game (the game reads the 117 it gives, as it reads U's); a control bound to
// it holds both. The menu's letters and the options' are the game's as it compares them, in
// lower case.
constexpr GameKeyRow kRows[] = {
    {G::TurnLeft, "turn_left", "Turn left", {key::LeftShift}},
    {G::TurnRight, "turn_right", "Turn right", {key::RightShift}},
    {G::Double, "double", "Double the turn", {key::LeftCtrl}},
    {G::Select, "select", "Select", {key::Enter}},
    {G::EndGame, "end_game", "End the game", {key::LeftCtrl, key::End}},
    {G::Options, "options", "Options", {key::Esc}},
    {G::Up, "menu_up", "Menu up", {key::Up}},
    {G::Down, "menu_down", "Menu down", {key::Down}},
    {G::Play, "play", "Menu: play", {key::P}},
    {G::Quit, "quit", "Menu: quit", {key::Q}},
    {G::ReadThis, "read_this", "Menu: read this", {key::R}},
    {G::HowToPlay, "how_to_play", "Menu: how to play", {key::G}},
    {G::Sound, "sound", "Options: sound", {key::S}},
    {G::MouseSpeed, "mouse_speed", "Options: mouse speed", {key::M}},
};
// gameKeyRow indexes the table by the enum's value. This checks only the number of rows; their
// order has to follow GameKey by hand.
static_assert(sizeof kRows / sizeof kRows[0] == kGameKeys, "a row for each game key");

// What the game had: its own keys (the End of Ctrl+End stands for it: End alone gives the game
// what it always gave, and so does Ctrl) and the pad's table, in its order.
Control k(int key) {
    return Control::key(key);
}
Control p(PadControl control) {
    return Control::pad(control);
}
// Indexed like kRows. As the size is fixed, a forgotten row would still compile and leave the last
// game key with no controls. The table is built on the first call and lives until the program
// ends, so the returned reference stays valid.
const std::vector<Control>& defaultsOf(G what) {
    static const std::vector<Control> kDefaults[kGameKeys] = {
        {k(key::LeftShift), p(P::LeftShoulder), p(P::DpadLeft), p(P::StickLeft)},
        {k(key::RightShift), p(P::RightShoulder), p(P::DpadRight), p(P::StickRight)},
        {k(key::LeftCtrl), k(key::RightCtrl), p(P::LeftTrigger), p(P::RightTrigger)},
        {k(key::Enter), p(P::A)},
        {k(key::End), p(P::BackThenStart)},
        {k(key::Esc), p(P::B), p(P::Start)},
        {k(key::Up), p(P::DpadUp), p(P::StickUp)},
        {k(key::Down), p(P::DpadDown), p(P::StickDown)},
        {k(key::P)},
        {k(key::Q)},
        {k(key::R)},
        {k(key::G)},
        {k(key::S), p(P::X)},
        {k(key::M), p(P::Y)},
    };
    return kDefaults[static_cast<int>(what)];
}

bool holds(const std::vector<Control>& controls, Control control) {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

// A key some game key has by default.
bool ownKey(int key) {
    for (int g = 0; g < kGameKeys; ++g)
        if (holds(defaultsOf(static_cast<G>(g)), Control::key(key)))
            return true;
    return false;
}

bool known(Control control) {
    switch (control.kind) {
    case Control::Kind::Key:
        return knownKey(control.code);
    case Control::Kind::Pad:
        // The code is a plain int, so it is checked against the enum's range before anything
        // treats it as a PadControl.
        return control.code >= 0 && control.code < static_cast<int>(P::Count);
    default:
        return false;
    }
}

// A 0 means no key. The others are packed to the front: {0, 5} gives out[0] = 5 and returns 1,
// leaving out[1] untouched.
int copyKeys(const int keys[2], int out[2]) {
    int n = 0;
    for (int i = 0; i < 2; ++i)
        if (keys[i])
            out[n++] = keys[i];
    return n;
}

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    // A blank text has to end here, since substr throws when it is given npos as its start.
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// An array and not a pointer, so that sizeof less the terminator gives the prefix length, 9.
constexpr char kLinePrefix[] = "controls.";

} // namespace

// Not range checked: G::Count, which gameKeyOf returns for an unbound control, must be sorted out
// first, as keysOf does.
const GameKeyRow& gameKeyRow(GameKey what) {
    return kRows[static_cast<int>(what)];
}

Bindings::Bindings() {
    reset();
}

void Bindings::reset() {
    for (int g = 0; g < kGameKeys; ++g) {
        controls_[g] = defaultsOf(static_cast<G>(g));
        // Forgets which lines were read, so a settings text can be read afresh after a reset.
        read_[g] = false;
    }
}

// Finds at most one holder, because bind refuses a control that is taken and readLine takes it
// away from its old holder. G::Count means none.
GameKey Bindings::gameKeyOf(Control control) const {
    for (int g = 0; g < kGameKeys; ++g)
        if (holds(controls_[g], control))
            return static_cast<G>(g);
    return G::Count;
}

// Returns how many keys were written to `out`, from 0 to 2.
int Bindings::keysOf(Control control, int out[2]) const {
    G what = gameKeyOf(control);
    if (what == G::Count) {
        // An unbound key passes through as itself, unless it is some game key's default: once
        // taken off its game key, such a key must give nothing, or unbinding it would have no
        // effect.
        if (control.kind != Control::Kind::Key || !knownKey(control.code) || ownKey(control.code))
            return 0;
        out[0] = control.code;
        return 1;
    }
    // A default control still on its own game key gives its own key and not the row's: right Ctrl
    // gives right Ctrl, and End gives End without Ctrl.
    if (holds(defaultsOf(what), control)) {
        if (control.kind == Control::Kind::Key) {
            out[0] = control.code;
            return 1;
        }
        for (const PadRow& row : padRows())
            if (static_cast<int>(row.control) == control.code)
                return copyKeys(row.keys, out);
    }
    // A control the player added gives the row's keys, so a letter bound to EndGame holds left
    // Ctrl and End together.
    return copyKeys(gameKeyRow(what).keys, out);
}

Bindings::Bound Bindings::bind(GameKey what, size_t at, Control control) {
    std::vector<Control>& controls = controls_[static_cast<int>(what)];
    if (!known(control))
        return Bound::Unknown;
    // Refused even for EndGame, whose default holds BackThenStart; once removed, that one comes
    // back through reset or a settings line.
    if (control == Control::pad(P::Back) || control == Control::pad(P::BackThenStart))
        return Bound::Reserved;
    // Has to come before the Taken test, which would find the control in this very place.
    if (at < controls.size() && controls[at] == control)
        return Bound::Done;
    if (gameKeyOf(control) != G::Count)
        return Bound::Taken;
    // Any place past the end appends, so no gaps arise. The limit counts only here; a full list
    // can still have a control replaced.
    if (at >= controls.size()) {
        if (controls.size() >= kMostControls)
            return Bound::Full;
        controls.push_back(control);
    } else {
        controls[at] = control;
    }
    return Bound::Done;
}

bool Bindings::unbind(GameKey what, size_t at) {
    std::vector<Control>& controls = controls_[static_cast<int>(what)];
    if (at >= controls.size())
        return false;
    // The controls behind it move down one place. The last one may go too, which leaves the game
    // key with none.
    controls.erase(controls.begin() + static_cast<long>(at));
    return true;
}

bool Bindings::isDefault(GameKey what) const {
    // The order counts: the same controls in another order are not the default, and lines() writes
    // them out.
    return controlsOf(what) == defaultsOf(what);
}

bool Bindings::isDefault() const {
    for (int g = 0; g < kGameKeys; ++g)
        if (!isDefault(static_cast<G>(g)))
            return false;
    return true;
}

bool Bindings::operator==(const Bindings& o) const {
    // read_ is left out, as it only tracks the reading of lines.
    for (int g = 0; g < kGameKeys; ++g)
        if (controls_[g] != o.controls_[g])
            return false;
    return true;
}

std::string Bindings::lineKey(GameKey what) {
    return kLinePrefix + std::string(gameKeyRow(what).name);
}

bool Bindings::isLineKey(const std::string& key) {
    return key.compare(0, sizeof kLinePrefix - 1, kLinePrefix) == 0;
}

std::string Bindings::lineValue(GameKey what) const {
    std::string value;
    for (Control control : controlsOf(what))
        value += (value.empty() ? "" : ", ") + controlCode(control);
    return value.empty() ? "none" : value;
}

std::string Bindings::lines() const {
    std::string text;
    for (int g = 0; g < kGameKeys; ++g) {
        auto what = static_cast<G>(g);
        // Defaults are not written, so untouched bindings give an empty text.
        if (isDefault(what))
            continue;
        std::string own;
        for (Control control : defaultsOf(what))
            own += (own.empty() ? "" : ", ") + controlCode(control);
        text +=
            "# " + std::string(gameKeyRow(what).label) +
            ": the keys (by KeyboardEvent.code) and pad controls that give it (the game's own: " +
            own + ").\n";
        text += lineKey(what) + " = " + lineValue(what) + "\n";
    }
    return text;
}

// Returns an empty string on success, else what is wrong. The bindings change only after the whole
// value has passed, so a refused line leaves them as they were.
std::string Bindings::readLine(const std::string& key, const std::string& value) {
    int g = 0;
    while (g < kGameKeys && key != lineKey(static_cast<G>(g)))
        ++g;
    // The key must have passed isLineKey, since substr throws on one shorter than the prefix.
    if (g == kGameKeys)
        return "no game key \"" + printable(key.substr(sizeof kLinePrefix - 1)) + "\"";
    if (read_[g])
        return key + " is named twice";
    std::vector<Control> controls;
    if (value != "none") {
        // The `<=` gives a trailing comma one more round: in "A," the second round starts at 2,
        // the size, and looks up an empty code instead of ignoring it.
        for (size_t at = 0; at <= value.size();) {
            size_t comma = std::min(value.find(',', at), value.size());
            std::string code = trimmed(value.substr(at, comma - at));
            at = comma + 1;
            Control control = controlOfCode(code);
            if (control.kind == Control::Kind::None)
                return "\"" + printable(code) + "\" is no key or pad control";
            if (control == Control::pad(P::Back) ||
                (control == Control::pad(P::BackThenStart) && g != static_cast<int>(G::EndGame)))
                return code + " cannot be bound";
            if (holds(controls, control))
                return code + " is named twice";
            G holder = gameKeyOf(control);
            // Only a holder whose own line was already read makes a clash. One that still has the
            // control from before loses it below, so lines can swap controls between game keys.
            if (holder != G::Count && holder != static_cast<G>(g) &&
                read_[static_cast<int>(holder)])
                return code + " gives " + gameKeyRow(holder).name + " already";
            if (controls.size() == kMostControls)
                return "more than " + std::to_string(kMostControls) + " controls";
            controls.push_back(control);
        }
    }
    for (Control control : controls) {
        G holder = gameKeyOf(control);
        if (holder != G::Count && holder != static_cast<G>(g)) {
            std::vector<Control>& theirs = controls_[static_cast<int>(holder)];
            // The find cannot fail, as gameKeyOf has just seen the control in this list.
            theirs.erase(std::find(theirs.begin(), theirs.end(), control));
        }
    }
    controls_[g] = std::move(controls);
    read_[g] = true;
    return "";
}

} // namespace machine
