// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// CRC-32 as zlib and PNG compute it (polynomial 0xEDB88320).
#include <cstddef>
#include <cstdint>

namespace machine {

// The CRC of `n` bytes; pass the CRC of what came before to go on from there.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0);

} // namespace machine
