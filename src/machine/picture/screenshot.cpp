// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/os/files.h"
#include "machine/os/naming.h"
#include "machine/picture/png.h"

namespace machine {
namespace {

constexpr int kNames = 1000;

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        long n = os::writeSome(fd, at, left);
        if (n < 0)
            return false;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

SavedScreenshot failed(const std::string& hidden, const std::string& why) {
    if (!hidden.empty())
        os::remove(hidden);
    return {"", why};
}

} // namespace

SavedScreenshot saveScreenshot(const std::string& directory, const uint8_t* pixels,
                               const uint8_t (*palette)[3]) {
    std::vector<uint8_t> png = encodePng(pixels, palette);
    std::string hidden;
    int fd = os::createHidden(directory, hidden);
    if (fd < 0)
        return failed("", std::strerror(errno));
    bool written = writeAll(fd, png);
    int error = errno;
    if (os::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        return failed(hidden, std::strerror(error));

    for (int n = 0; n < kNames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zarvok-%03d.png", n);
        std::string path = os::inDirectory(directory, name);
        if (os::nameWithoutReplacing(hidden, path))
            return {path, ""};
        if (errno != EEXIST)
            return failed(hidden, std::strerror(errno));
    }
    return failed(hidden, "all 1000 names, zarvok-000.png to zarvok-999.png, are taken");
}

} // namespace machine
