// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the tile and picture loaders with the input as the file's contents. Each read
// is compared with what it must give: the tile buffer holds the file's first 3600 bytes and
// keeps the rest; the picture's rows are unpacked from the file's first 31840 bytes through
// the row buffer, and screen row 199 and the unseen tail of the frame buffer are untouched; a
// row read anywhere in the file stores exactly the bytes that exist there.
//
// The files are served from memory (tests/memfiles) and every comparison is one memcmp: the
// work of an input is the loaders' own, not the disk's or the checks'.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "memfiles.h"
#include "screen/images.h"
#include "shell/entry.h"
#include "workdir.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;
constexpr uint8_t kRow199 = 0x77;
constexpr size_t kPictureBytes = 31840; // 199 rows of 160
constexpr size_t kRowPixels = 320;

// What a buffer holds where nothing was written.
struct Blanks {
    uint8_t untouched[4096];
    uint8_t row199[kRowPixels];
    uint8_t zeros[65536 - 64000];
    Blanks() {
        std::memset(untouched, kUntouched, sizeof untouched);
        std::memset(row199, kRow199, sizeof row199);
        std::memset(zeros, 0, sizeof zeros);
    }
};
const Blanks blanks;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "loaders fuzz: %s\n", what);
        std::abort();
    }
}

void tiles(const std::string& file) {
    char buffer[3600 + 64];
    std::memset(buffer, kUntouched, sizeof buffer);
    LoadData("Data1.dat", buffer, 3600);
    size_t n = std::min<size_t>(file.size(), 3600);
    check(std::memcmp(buffer, file.data(), n) == 0, "the tile buffer differs from the file");
    check(std::memcmp(buffer + n, blanks.untouched, sizeof buffer - n) == 0,
          "the tile loader wrote past what the file holds");
}

// Two pixels a byte, the high nibble first. Not coverage-guided (fuzz/unguided.txt): a byte's
// value decides nothing here.
void unpackRow(const uint8_t* row, uint8_t* pixels) {
    for (int k = 0; k < 160; ++k) {
        *pixels++ = row[k] >> 4;
        *pixels++ = row[k] & 15;
    }
}

// The picture as the loader must draw it (tests/support/picture_model.h): each row of 160 bytes
// lands in a row buffer that starts cleared, and a row at or beyond the end of the file shows again
// what the buffer last held. How many rows the file fills is what guides the fuzzer here.
void expectedPicture(const std::string& file, uint8_t* picture) {
    const size_t size = std::min(file.size(), kPictureBytes);
    uint8_t row[160] = {};
    for (size_t r = 0; r < 199; ++r) {
        if (160 * r < size)
            std::memcpy(row, file.data() + 160 * r, std::min<size_t>(160, size - 160 * r));
        unpackRow(row, picture + r * kRowPixels);
    }
}

void picture(const std::string& file) {
    static machine::Headless screen;
    screen = machine::Headless();
    screen.keep = machine::Headless::kKeepNothing;
    machine::install(&screen);
    dos::setVideoMode(0x13);
    for (unsigned x = 0; x < kRowPixels; ++x)
        dos::poke(static_cast<uint16_t>(199 * kRowPixels + x), kRow199);
    Title();
    const uint8_t* fb = machine::frameBuffer();
    static uint8_t want[199 * kRowPixels];
    expectedPicture(file, want);
    check(std::memcmp(fb, want, sizeof want) == 0, "the picture is not the file's");
    check(std::memcmp(fb + 199 * kRowPixels, blanks.row199, kRowPixels) == 0,
          "screen row 199 was drawn");
    check(std::memcmp(fb + 64000, blanks.zeros, sizeof blanks.zeros) == 0,
          "the picture wrote beyond the visible frame buffer");
}

void rowsAnywhere(const std::string& file) {
    const unsigned size = static_cast<unsigned>(file.size());
    const unsigned positions[] = {0, 160, size - 1, size, 31840, 65535};
    for (unsigned pos : positions) {
        pos &= 0xFFFF;
        char row[320];
        std::memset(row, kUntouched, sizeof row);
        LoadData2("epic2.sbm", row, 160, pos);
        size_t n = pos < size ? std::min<size_t>(160, size - pos) : 0;
        check(n == 0 || std::memcmp(row, file.data() + pos, n) == 0, "a row read wrong bytes");
        check(std::memcmp(row + n, blanks.untouched, sizeof row - n) == 0,
              "a row read stored more than the file holds");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    memfiles::serve("Data1.dat", file);
    memfiles::serve("epic2.sbm", file);
    const long opened = memfiles::opens();
    tiles(file);
    picture(file);
    rowsAnywhere(file);
    check(memfiles::opens() > opened, "the loaders read their files without the calls served");
    return 0;
}
