// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Zarvok as every program runs it (the window, the page, the libretro core, the exporter, the
// board, the tests): the one place where the game is tied to the machine.
#include "machine/game.h"

namespace program {

const machine::Game& zarvok();

} // namespace program
