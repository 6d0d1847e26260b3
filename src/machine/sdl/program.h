// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The native program around the game: the port's options, recording a run or playing one back,
// and the backend (the window, or none for a playback that only computes).
#include "machine/game.h"

namespace machine {

// Runs the program; returns its exit status where it does not end the process itself.
int runProgram(int argc, char** argv, const Game& game);

} // namespace machine
