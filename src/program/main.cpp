// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The program: the port's options, recording and playback, the window backend, and the game.
#include "machine/sdl/program.h"
#include "program/game.h"

int main(int argc, char** argv) {
    return machine::runProgram(argc, argv, program::zarvok());
}
