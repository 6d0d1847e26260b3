// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Builds the game's data files from their editable sources in assets/:
//   mkassets tiles SOURCE OUT      a tile sheet (tilesheet.h) -> Data1.dat, 3600 bytes
//   mkassets picture SOURCE OUT    a scene (scene.h) -> a screen image, 199 rows of 160 bytes
// A malformed source stops the build: the message names the file and line, the exit status is 1.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scene.h"
#include "source.h"
#include "tilesheet.h"

namespace {

void writeFile(const std::string& path, const unsigned char* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out)
        throw SourceError{path, "cannot write"};
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[1] : "";
    if (kind != "tiles" && kind != "picture") {
        std::fprintf(stderr, "usage: mkassets tiles|picture SOURCE OUT\n");
        return 2;
    }
    try {
        if (kind == "tiles") {
            TileSheet sheet = readTileSheet(argv[2]);
            writeFile(argv[3], sheet.data(), sheet.size());
        } else {
            std::vector<unsigned char> image = renderScene(argv[2]);
            writeFile(argv[3], image.data(), image.size());
        }
    } catch (const SourceError& error) {
        std::remove(argv[3]);
        std::fprintf(stderr, "mkassets: %s: %s\n", error.where.c_str(), error.what.c_str());
        return 1;
    }
    return 0;
}
