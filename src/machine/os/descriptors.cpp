// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/files.h"

#include <cerrno>

namespace machine::os {

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        long n = writeSome(fd, data, size);
        if (n < 0)
            return false;
        if (n == 0) {
            errno = 0;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace machine::os
