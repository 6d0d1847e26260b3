// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "bench_bot.h"

#include <cstring>

#include "machine/controls/keys.h"
#include "machine/machine.h"
#include "shell/globals.h"

namespace {

constexpr int64_t kMs = 1000;
constexpr int64_t kStep = 110 * kMs; // about two ticks between the bot's choices
constexpr int64_t kLongestGame = 20 * 60 * 1000 * kMs;

} // namespace

uint32_t frameSum() {
    uint64_t h = 14695981039346656037u; // FNV-1a over 8-byte words
    auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * 1099511628211u;
        }
    };
    add(machine::frameBuffer(), 64000);
    add(machine::palette()[0], 768);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

BenchBot::BenchBot(machine::Headless& screen, uint32_t seed) : screen_(screen), seed_(seed) {
    screen_.tap(500 * kMs, machine::key::Space); // past the title
    screen_.tap(1500 * kMs, machine::key::P);    // PLAY at EASY
    screen_.at(2000 * kMs, [this] { act(2000 * kMs); });
}

uint32_t BenchBot::next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_ >> 16;
}

void BenchBot::act(int64_t now) {
    if (endg != 0 || now > kLongestGame) {
        if (held_)
            screen_.release(now, held_);
        gameOverAt_ = now;
        boardSum_ = frameSum();
        if (endg == 0)
            screen_.tap(now, machine::key::U); // a game that would not end
        screen_.tap(now + 100 * kMs, machine::key::Q);
        return;
    }
    // Hold one Shift key, the other or none for a while.
    uint32_t choice = next() % 3;
    int key = choice == 0 ? machine::key::LeftShift : choice == 1 ? machine::key::RightShift : 0;
    if (key != held_) {
        if (held_)
            screen_.release(now, held_);
        if (key)
            screen_.press(now, key);
        held_ = key;
    }
    int64_t later = now + kStep * (1 + next() % 4);
    screen_.at(later, [this, later] { act(later); });
}
