// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/player.h"

#include <utility>

namespace machine {

Player::Player(recording::Recording recording) : recording_(std::move(recording)) {}

const recording::Record* Player::next() const {
    return next_ < recording_.records.size() ? &recording_.records[next_] : nullptr;
}

void Player::advance() {
    const recording::Record* r = next();
    if (!r)
        return;
    if (recording::isAnswer(r->kind))
        last_[static_cast<int>(r->kind)] = r;
    ++next_;
}

const recording::Record* Player::last(recording::Kind kind) const {
    return last_[static_cast<int>(kind)];
}

} // namespace machine
