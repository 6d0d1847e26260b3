// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A name's secret: 128 random bits, given once to the upload that claims the name and never
// kept; the board keeps only its hash, and compares hashes in constant time. Recordings are
// known by their SHA-256.
#include <string>
#include <vector>

#include "board/storage/storage.h"

namespace board {

// 32 lowercase hexadecimal digits from the system's random source.
std::string newSecret();
std::vector<uint8_t> secretHash(const std::string& secret);
bool secretMatches(const std::string& secret, const std::vector<uint8_t>& hash);

Hash recordingHash(const std::string& bytes);

} // namespace board
