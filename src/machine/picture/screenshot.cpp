// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/os/files.h"
#include "machine/os/whole_file.h"
#include "machine/picture/png.h"

namespace machine {
namespace {

constexpr int kNames = 1000;

} // namespace

SavedScreenshot saveScreenshot(const std::string& directory, const uint8_t* pixels,
                               const uint8_t (*palette)[3]) {
    std::vector<uint8_t> png = encodePng(pixels, palette);
    os::WholeFile file;
    if (!file.create(directory, ".zarvok-", ".tmp", 0666) || !file.write(png.data(), png.size()) ||
        !file.close())
        return {"", std::strerror(errno)};

    for (int n = 0; n < kNames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zarvok-%03d.png", n);
        std::string path = os::inDirectory(directory, name);
        if (file.nameWithoutReplacing(path))
            return {path, ""};
        if (errno != EEXIST)
            return {"", std::strerror(errno)};
    }
    return {"", "all 1000 names, zarvok-000.png to zarvok-999.png, are taken"};
}

} // namespace machine
