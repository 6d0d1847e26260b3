// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Runs the whole program on the headless backend in a fresh directory that holds a tile file
// whose tile n is all colour n (tile 0 blank), so what is drawn can be read off the screen:
// a glyph in its own colours shows its character code - 32, a coloured glyph its colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "scratch_directory.h"

class ProgramTest : public ::testing::Test {
  public:
    static uint8_t pixel(int x, int y) { return machine::frameBuffer()[y * 320 + x]; }

  protected:
    void SetUp() override {
        dir = scratch.make("zarvok-run");
        scratch.enter();
        std::vector<char> tiles(3600);
        for (int i = 36; i < 3600; ++i)
            tiles[i] = static_cast<char>(i / 36);
        writeFile("Data1.dat", tiles);
        machine::install(&screen);
    }
    void TearDown() override { scratch.remove(); }
    static void writeFile(const char* name, const std::vector<char>& bytes) {
        std::ofstream(name, std::ios::binary).write(bytes.data(), bytes.size());
    }

    // Runs the program to its end (machine::runToEnd); returns its exit status (0 when it
    // returns).
    int run(void (*program)());

    // Times of the palette writes to entry `index`.
    std::vector<int64_t> writesTo(int index) const;

    machine::Headless screen;
    std::string out; // what the program wrote to standard output
    ScratchDirectory scratch;
    std::string dir;

    // Seconds on the virtual clock.
    static int64_t at(double seconds) { return static_cast<int64_t>(seconds * 1e6); }
};
