// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/rebinding.h"

#include "machine/controls/control_names.h"

namespace machine {
namespace {

std::string labelOf(GameKey what) {
    return gameKeyRow(what).label;
}

} // namespace

// Each line replaces the last one along with its refusal flag, so `refused` speaks only of the
// latest step.
void Rebinding::say(std::string text, bool refusal) {
    said_ = std::move(text);
    refused_ = refusal;
}

// `at` is not checked here but goes to `bind` when a control is offered. A second call before that
// replaces the first.
void Rebinding::await(GameKey what, size_t at) {
    waiting_ = true;
    what_ = what;
    at_ = at;
    say("Press the key or button for " + labelOf(what), false);
}

bool Rebinding::offer(Control control) {
    if (!waiting_)
        return false;
    // Cleared whatever `bind` answers: after a refusal, another try needs a new `await`.
    waiting_ = false;
    // Kept to compare at the end, so the result tells whether the bindings differ, not whether
    // `bind` said Done.
    Bindings before = bindings_;
    std::string name = controlName(control);
    // Asked before `bind` touches anything, so that a Taken answer can name the key which already
    // had the control.
    GameKey holder = bindings_.gameKeyOf(control);
    switch (bindings_.bind(what_, at_, control)) {
    case Bindings::Bound::Done:
        say(controlName(control, what_) + " now gives " + labelOf(what_), false);
        break;
    case Bindings::Bound::Taken:
        say("Not bound twice: " + controlName(control, holder) + " already gives " +
                labelOf(holder),
            true);
        break;
    case Bindings::Bound::Reserved:
        say("Not bound alone: " + name + ", held, then Start, ends the game", true);
        break;
    case Bindings::Bound::Full:
        say("Not bound: " + labelOf(what_) + " has as many as it can take", true);
        break;
    case Bindings::Bound::Unknown:
        say("Not bound: that key is not one of a PC keyboard's", true);
        break;
    }
    return bindings_ != before;
}

// The bindings are not touched; only the wait ends and the line changes.
void Rebinding::refuse(const std::string& name, const char* whose) {
    waiting_ = false;
    say("Not taken: " + name + " is " + whose + " own key", true);
}

// Without a wait this does nothing, so the line of the step before stays readable.
void Rebinding::cancel() {
    if (!waiting_)
        return;
    waiting_ = false;
    say("Nothing changed", false);
}

bool Rebinding::remove(GameKey what, size_t at) {
    waiting_ = false;
    // A place equal to the count is fine for `await`, which adds there, but holds nothing to
    // remove: with two controls, only 0 and 1 pass.
    if (at >= bindings_.controlsOf(what).size())
        return false;
    // The name is read first, because after `unbind` this place no longer holds the control.
    std::string name = controlName(bindings_.controlsOf(what)[at], what);
    bindings_.unbind(what, at);
    say(name + " no longer gives " + labelOf(what), false);
    return true;
}

bool Rebinding::reset() {
    waiting_ = false;
    // Compared below, so a reset of bindings that were already the game's own gives false, though
    // the line is said either way.
    Bindings before = bindings_;
    bindings_.reset();
    say("Every key is the game's own again", false);
    return bindings_ != before;
}

} // namespace machine
