// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "tilesheet.h"

#include <map>

#include "source.h"

// Makes one pass over the source: colour statements update a character map, and a tile statement
// consumes its six row lines itself by advancing the loop's own line counter. Any malformed line
// ends the read through source.fail, so no partial sheet is returned.
TileSheet readTileSheet(const std::string& path) {
    Source source(path);
    // Zero-filled, so tiles never given keep palette index 0.
    TileSheet sheet{};
    std::map<char, int> colours = {{'.', 0}};
    std::array<bool, kTileCount> given{};
    for (size_t n = 0; n < source.size(); ++n) {
        if (source.skippable(n))
            continue;
        std::vector<std::string> words = source.words(n);
        if (words[0] == "colour") {
            if (words.size() != 3 || words[1].size() != 1 || words[1] == ".")
                source.fail(n, "expected: colour C N (C one character other than '.')");
            // Overwrites any earlier meaning of the character; finished tiles are unaffected
            // because they hold indices, not characters.
            colours[words[1][0]] = source.number(n, words[2], 0, 255, "a palette index");
        } else if (words[0] == "tile") {
            if (words.size() < 2)
                source.fail(n, "expected: tile N [label]");
            int tile = source.number(n, words[1], 0, kTileCount - 1, "a tile number");
            if (given[tile])
                source.fail(n, "tile " + words[1] + " is given twice");
            given[tile] = true;
            for (int row = 0; row < kTileSize; ++row) {
                // Rows bypass skippable(), so a blank line inside a tile is an error and '#' can
                // be a pixel character.
                if (++n >= source.size())
                    source.fail(n - 1, "tile " + words[1] + " ends before its sixth row");
                const std::string& text = source.line(n);
                if (text.size() != kTileSize)
                    source.fail(n, "a tile row has six characters, not '" + text + "'");
                for (int col = 0; col < kTileSize; ++col) {
                    auto colour = colours.find(text[col]);
                    if (colour == colours.end())
                        source.fail(n, std::string("no colour for '") + text[col] + "'");
                    // Tile 2, row 1, column 3 lands at 72 + 6 + 3 = 81.
                    sheet[36 * tile + kTileSize * row + col] =
                        static_cast<unsigned char>(colour->second);
                }
            }
        } else {
            source.fail(n, "expected colour or tile, not '" + words[0] + "'");
        }
    }
    return sheet;
}
