// Fuzz target: the tile and picture loaders with the input as the file's contents. Each read
// is compared with what it must give: the tile buffer holds the file's first 3600 bytes and
// keeps the rest; the picture's rows are unpacked from the file's first 31840 bytes through
// the row buffer, and screen row 199 and the unseen tail of the frame buffer are untouched; a
// row read anywhere in the file stores exactly the bytes that exist there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "picture_model.h"
#include "screen/images.h"
#include "shell/entry.h"
#include "workdir.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "loaders fuzz: %s\n", what);
        std::abort();
    }
}

void putFile(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), bytes.size());
}

void tiles(const std::string& file) {
    putFile("Data1.dat", file);
    char buffer[3600 + 64];
    std::memset(buffer, kUntouched, sizeof buffer);
    LoadData("Data1.dat", buffer, 3600);
    size_t n = std::min<size_t>(file.size(), 3600);
    check(std::memcmp(buffer, file.data(), n) == 0, "the tile buffer differs from the file");
    check(std::all_of(buffer + n, buffer + sizeof buffer,
                      [](char c) { return static_cast<uint8_t>(c) == kUntouched; }),
          "the tile loader wrote past what the file holds");
}

void picture(const std::string& file) {
    putFile("epic2.sbm", file);
    static machine::Headless screen;
    screen = machine::Headless();
    machine::install(&screen);
    dos::setVideoMode(0x13);
    for (int x = 0; x < 320; ++x)
        dos::poke(static_cast<uint16_t>(199 * 320 + x), 0x77);
    Title();
    const uint8_t* fb = machine::frameBuffer();
    std::vector<uint8_t> want = drawnFrom(file.substr(0, 31840));
    check(std::equal(want.begin(), want.end(), fb), "the picture is not the file's");
    check(std::all_of(fb + 199 * 320, fb + 64000, [](uint8_t v) { return v == 0x77; }),
          "screen row 199 was drawn");
    check(std::all_of(fb + 64000, fb + 65536, [](uint8_t v) { return v == 0; }),
          "the picture wrote beyond the visible frame buffer");
}

void rowsAnywhere(const std::string& file) {
    const unsigned positions[] = {
        0,     160,  static_cast<unsigned>(file.size()) - 1, static_cast<unsigned>(file.size()),
        31840, 65535};
    for (unsigned pos : positions) {
        pos &= 0xFFFF;
        char row[320];
        std::memset(row, kUntouched, sizeof row);
        LoadData2("epic2.sbm", row, 160, pos);
        size_t n = pos < file.size() ? std::min<size_t>(160, file.size() - pos) : 0;
        check(n == 0 || std::memcmp(row, file.data() + pos, n) == 0, "a row read wrong bytes");
        check(std::all_of(row + n, row + sizeof row,
                          [](char c) { return static_cast<uint8_t>(c) == kUntouched; }),
              "a row read stored more than the file holds");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    tiles(file);
    picture(file);
    rowsAnywhere(file);
    return 0;
}
