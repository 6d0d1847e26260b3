// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/crc32.h"

namespace machine {
namespace {

struct Table {
    uint32_t entry[256];
    Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[i] = c;
        }
    }
};

} // namespace

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc) {
    static const Table table;
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table.entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace machine
