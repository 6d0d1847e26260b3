// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/service/secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace board {
namespace {

void ready() {
    static const bool initialised = sodium_init() >= 0;
    if (!initialised)
        throw std::runtime_error("libsodium cannot start");
}

} // namespace

std::string newSecret() {
    ready();
    unsigned char bits[16];
    randombytes_buf(bits, sizeof bits);
    char hex[2 * sizeof bits + 1];
    sodium_bin2hex(hex, sizeof hex, bits, sizeof bits);
    return hex;
}

// The secret is random and long, so a plain hash of it is as good as a slow one: nobody can
// guess their way back from it.
std::vector<uint8_t> secretHash(const std::string& secret) {
    ready();
    std::vector<uint8_t> hash(crypto_generichash_BYTES);
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const uint8_t*>(secret.data()),
                       secret.size(), nullptr, 0);
    return hash;
}

bool secretMatches(const std::string& secret, const std::vector<uint8_t>& hash) {
    std::vector<uint8_t> given = secretHash(secret);
    return hash.size() == given.size() &&
           sodium_memcmp(given.data(), hash.data(), hash.size()) == 0;
}

Hash recordingHash(const std::string& bytes) {
    ready();
    Hash hash;
    crypto_hash_sha256(hash.data(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return hash;
}

} // namespace board
