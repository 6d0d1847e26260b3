// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The tile sheet: 100 tiles of 6x6 palette indices, tile n at byte 36n, rows top first.
//
// Source format, one statement a line ('#' starts a comment line, blank lines are skipped):
//   colour C N        the character C stands for palette index N (0..255); '.' is always 0
//   tile N [label]    starts tile N (0..99); the next six lines are its rows, six characters
//                     each, one per pixel from the left
// A character may be given a new colour at any point; it applies to the tiles that follow.
// Each tile is given at most once; tiles not given are blank.
#include <array>
#include <string>

using TileSheet = std::array<unsigned char, 3600>;

constexpr int kTileSize = 6;
constexpr int kTileCount = 100;

// Reads a tile sheet source; a malformed one is a SourceError naming the line.
TileSheet readTileSheet(const std::string& path);
