// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "machine/picture/png.h"

namespace machine {
namespace {

constexpr int kNames = 1000;

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Creates a hidden file in `directory` under a name no screenshot has. Returns its descriptor,
// or -1 with errno.
int createHidden(const std::string& directory, std::string& path) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = directory + "/.zarvok-" + std::to_string(getpid()) + "-" + std::to_string(serial++) +
               ".tmp";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the file at `from` the name `to`, unless a file of that name exists (errno EEXIST).
bool nameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system (or C library) that cannot rename so: a second name, which link() never
    // takes from another file, then the hidden one goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

SavedScreenshot failed(const std::string& hidden, const std::string& why) {
    if (!hidden.empty())
        unlink(hidden.c_str());
    return {"", why};
}

} // namespace

SavedScreenshot saveScreenshot(const std::string& directory, const uint8_t* pixels,
                               const uint8_t (*palette)[3]) {
    std::vector<uint8_t> png = encodePng(pixels, palette);
    std::string hidden;
    int fd = createHidden(directory, hidden);
    if (fd < 0)
        return failed("", std::strerror(errno));
    bool written = writeAll(fd, png);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        return failed(hidden, std::strerror(error));

    for (int n = 0; n < kNames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/zarvok-%03d.png", n);
        std::string path = directory + name;
        if (nameWithoutReplacing(hidden, path))
            return {path, ""};
        if (errno != EEXIST)
            return failed(hidden, std::strerror(errno));
    }
    return failed(hidden, "all 1000 names, zarvok-000.png to zarvok-999.png, are taken");
}

} // namespace machine
