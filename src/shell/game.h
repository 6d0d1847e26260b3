// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Plays one game from the starting level in Level to its end: lost, or ended with Ctrl+End.
void Game(float* cn, float* sn, char* image);

// Closes every game: marks it over, holds the last picture for 25 ticks and fades out.
void endgame();
