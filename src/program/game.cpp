// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "program/game.h"

#include "shell/entry.h"
#include "shell/globals.h"

namespace program {

const machine::Game& zarvok() {
    static const machine::Game game{Main, {&score, &endg, &Level, &count2}};
    return game;
}

} // namespace program
