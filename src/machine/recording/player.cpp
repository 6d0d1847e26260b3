// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording/player.h"

#include <utility>

namespace machine {

Player::Player(recording::Recording recording) : recording_(std::move(recording)) {
    more_ = records_.next(next_);
}

void Player::advance() {
    if (!more_)
        return;
    if (recording::isAnswer(next_.kind)) {
        int k = static_cast<int>(next_.kind);
        last_[k] = next_;
        answered_[k] = true;
    }
    more_ = records_.next(next_);
}

const recording::Record* Player::last(recording::Kind kind) const {
    int k = static_cast<int>(kind);
    return answered_[k] ? &last_[k] : nullptr;
}

} // namespace machine
