// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The byte-level pieces of the recording format that its writer and reader share.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace machine::recording {

constexpr size_t kMagicBytes = 8;
constexpr uint8_t kMagic[kMagicBytes] = {'Z', 'V', 'K', 'R', 'E', 'C', '\r', '\n'};
// The writer sends a chunk once it holds this much; so no chunk it makes is longer than that and
// the record that filled it, or the end added to it: a longer length is damage, not a cut.
constexpr size_t kChunkBytes = 4096;
constexpr size_t kLongestChunk = kChunkBytes + 256;
constexpr size_t kLongestProgramVersion = 64;

// Little-endian, `bytes` long.
inline void putFixed(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// LEB128: seven bits a byte, low first, the top bit set on every byte but the last.
inline void putVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Signed values zigzagged first: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
inline void putSigned(std::vector<uint8_t>& out, int64_t v) {
    putVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

} // namespace machine::recording
