// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/controls_screen.h"

#include <algorithm>
#include <cstdint>

#include "machine/controls/control_names.h"
#include "machine/controls/keys.h"

namespace machine::sdl {
namespace {

// Moves a cursor over the rows of game keys and turns key and pad input into changes of the
// bindings. The changes go through rebinding_, while the rows are read back from bindings_, so the
// two have to belong together. While rebinding_ waits, a press is offered to it; otherwise it
// moves the cursor or acts on the place under it. Pad controls are turned into the matching keys
// and take the same path. The Step returned tells the caller whether to draw again, keep the
// bindings or take the screen away.
constexpr uint32_t kTitle = 0xFFFF55, kText = 0xAAAAAA, kBright = 0xFFFFFF, kChosen = 0xFFFF55,
                   kAsked = 0x55FFFF, kDone = 0x55FF55, kRefused = 0xFF5555;
constexpr size_t kLabelWidth = 22;
constexpr char kAdd[] = "(add)", kAwaited[] = "...";

std::string padded(std::string text, size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

} // namespace

void ControlsScreen::open() {
    open_ = true;
    row_ = 0;
    column_ = 0;
}

void ControlsScreen::close() {
    // A wait still pending is dropped, so the screen does not open again in the middle of one.
    rebinding_.cancel();
    open_ = false;
}

size_t ControlsScreen::places(int row) const {
    if (row == kGameKeys)
        return 1;
    size_t n = bindings_.controlsOf(static_cast<GameKey>(row)).size();
    // A full row has no place for adding. With room left, a row of two controls has places 0, 1
    // and 2, the last being the new one.
    return n < kMostControls ? n + 1 : n;
}

ControlsScreen::Step ControlsScreen::move(int rows, int columns) {
    int row = std::clamp(row_ + rows, 0, kGameKeys);
    // Signed, because column_ is not: a step left from 0 has to become -1 and be clamped, not wrap
    // round to a huge number.
    long column = static_cast<long>(column_) + columns;
    // Held to the row being entered, which may be shorter: from column 2 into a row of two places
    // the cursor lands on 1.
    column = std::clamp(column, 0L, static_cast<long>(places(row)) - 1);
    if (row == row_ && static_cast<size_t>(column) == column_)
        return Step::Nothing;
    row_ = row;
    column_ = static_cast<size_t>(column);
    return Step::Shown;
}

ControlsScreen::Step ControlsScreen::choose() {
    if (row_ == kGameKeys)
        return rebinding_.reset() ? Step::Changed : Step::Shown;
    // column_ may equal the number of controls, which asks for a new one instead of replacing one.
    rebinding_.await(static_cast<GameKey>(row_), column_);
    return Step::Shown;
}

ControlsScreen::Step ControlsScreen::key(int key, bool repeat) {
    if (rebinding_.waiting()) {
        // The Enter that began the wait may still be held down, and its repeats would otherwise be
        // offered as the new control.
        if (repeat)
            return Step::Nothing;
        // A press without a machine key is offered too, as an empty Control. When offer() returns
        // false the screen is still drawn again, as the line it says may have changed.
        return rebinding_.offer(key ? Control::key(key) : Control{}) ? Step::Changed : Step::Shown;
    }
    switch (key) {
    case key::Up:
    case key::Keypad8:
        return move(-1, 0);
    case key::Down:
    case key::Keypad2:
        return move(1, 0);
    case key::Left:
    case key::Keypad4:
        return move(0, -1);
    case key::Right:
    case key::Keypad6:
        return move(0, 1);
    case key::Enter:
    case key::KeypadEnter:
    case key::Space:
        return repeat ? Step::Nothing : choose();
    case key::Delete:
    case key::Backspace:
        if (repeat || row_ == kGameKeys || !rebinding_.remove(static_cast<GameKey>(row_), column_))
            return Step::Nothing;
        // The row may have fewer places than before, so the cursor is held to the last one.
        column_ = std::min(column_, places(row_) - 1);
        return Step::Changed;
    case key::Esc:
        if (repeat)
            return Step::Nothing;
        close();
        return Step::Closed;
    default:
        return Step::Nothing;
    }
}

ControlsScreen::Step ControlsScreen::pad(PadControl control) {
    if (rebinding_.waiting())
        return rebinding_.offer(Control::pad(control)) ? Step::Changed : Step::Shown;
    switch (control) {
    case PadControl::DpadUp:
    case PadControl::StickUp:
        // Passed on as a fresh press, never as a repeat.
        return key(key::Up, false);
    case PadControl::DpadDown:
    case PadControl::StickDown:
        return key(key::Down, false);
    case PadControl::DpadLeft:
    case PadControl::StickLeft:
        return key(key::Left, false);
    case PadControl::DpadRight:
    case PadControl::StickRight:
        return key(key::Right, false);
    case PadControl::A:
        return key(key::Enter, false);
    case PadControl::X:
        return key(key::Delete, false);
    case PadControl::B:
    case PadControl::Start:
        return key(key::Esc, false);
    default:
        return Step::Nothing;
    }
}

bool ControlsScreen::portKey(const std::string& name) {
    // Outside a wait the answer is false, which leaves the key to the port.
    if (!rebinding_.waiting())
        return false;
    rebinding_.refuse(name, "the window's");
    return true;
}

ControlsScreen::Step ControlsScreen::closeKey() {
    // Leaves one level at a time: the first press ends a wait, and only the next closes the
    // screen.
    if (rebinding_.waiting()) {
        rebinding_.cancel();
        return Step::Shown;
    }
    close();
    return Step::Closed;
}

std::vector<TextLine> ControlsScreen::lines() const {
    std::vector<TextLine> lines;
    lines.push_back({{"Controls: what gives each of the game's keys", kTitle}});
    lines.push_back({});
    for (int row = 0; row < kGameKeys; ++row) {
        auto what = static_cast<GameKey>(row);
        TextLine line{{padded(gameKeyRow(what).label, kLabelWidth), row == row_ ? kBright : kText}};
        const std::vector<Control>& controls = bindings_.controlsOf(what);
        for (size_t at = 0; at < places(row); ++at) {
            bool chosen = row == row_ && at == column_;
            // The awaited place can be the one past the last control, so "..." then stands where
            // "(add)" was. It is tested before the cursor's place below and wins over it in both
            // text and colour.
            bool awaited = rebinding_.waiting() && rebinding_.awaited() == what &&
                           rebinding_.awaitedAt() == at;
            std::string name = awaited                ? kAwaited
                               : at < controls.size() ? controlName(controls[at], what)
                                                      : kAdd;
            uint32_t colour = awaited                ? kAsked
                              : chosen               ? kChosen
                              : at < controls.size() ? kBright
                                                     : kText;
            line.push_back({(at ? "  " : "") + name, colour});
        }
        lines.push_back(line);
    }
    lines.push_back({{"Back to the game's own keys", row_ == kGameKeys ? kChosen : kBright}});
    lines.push_back({});
    // Waiting is tested first, so a refusal during a wait keeps the colour of the question.
    uint32_t said = rebinding_.waiting() ? kAsked : rebinding_.refused() ? kRefused : kDone;
    lines.push_back({{rebinding_.said(), said}});
    if (rebinding_.waiting()) {
        lines.push_back({{"Press the key or button; F2: nothing changes", kText}});
    } else {
        lines.push_back({{"Arrows: choose   Enter: change or add   Delete: take away", kText}});
        lines.push_back({{"Esc or F2: back to the game   On a pad: D-pad, A, X and B", kText}});
    }
    return lines;
}

} // namespace machine::sdl
