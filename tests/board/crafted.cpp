// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "crafted.h"

#include <stdexcept>

#include "machine/picture/crc32.h"

namespace {

// Makes altered recordings out of a good one, with the checksums recomputed so that the change
// itself is what a reader meets. A recording here is a header, whose length stands in bytes 10 and
// 11 and whose last four bytes are its CRC-32, followed by chunks of records. Each function copies
// the good bytes, finds its place by walking header, chunks and records, edits there, and then
// seals the header or chunk again. Numbers of fixed width are stored low byte first.
uint32_t u32(const Bytes& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | uint32_t{b.at(at + 3)} << 24;
}

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

// Steps over one number: a set high bit means another byte follows. at() throws if the bytes run
// out.
void varint(const Bytes& b, size_t& i) {
    while (b.at(i++) & 0x80) {
    }
}

// Seven bits a byte, lowest first: 300 becomes AC 02.
void encode(Bytes& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// The length in bytes 10 and 11 must already be right, since it decides where the checksum goes.
void fixHeader(Bytes& b) {
    size_t end = headerEnd(b);
    put32(b, end - 4, machine::crc32(b.data(), end - 4));
}

// The checksum covers the length as well as the records, so three bytes of records make a chunk of
// 4 + 3 + 4 = 11.
Bytes chunk(const Bytes& records) {
    Bytes c(4);
    put32(c, 0, static_cast<uint32_t>(records.size()));
    c.insert(c.end(), records.begin(), records.end());
    c.resize(c.size() + 4);
    put32(c, c.size() - 4, machine::crc32(c.data(), c.size() - 4));
    return c;
}

// Each record of `records`: where it starts, and its kind.
std::vector<std::pair<size_t, int>> walk(const Bytes& records) {
    std::vector<std::pair<size_t, int>> out;
    size_t i = 0;
    while (i < records.size()) {
        int kind = records[i];
        out.push_back({i, kind});
        ++i;
        varint(records, i);
        varint(records, i);
        // After the kind and two numbers, the kind alone decides how many more numbers and whether
        // a single byte follow. A wrong count here would shift the start of each later record.
        int numbers = kind == 5 || kind == 6 ? 2 : kind == 7 || kind == 10 ? 1 : 0;
        for (int n = 0; n < numbers; ++n)
            varint(records, i);
        if (kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 10)
            ++i;
    }
    return out;
}

} // namespace

size_t headerEnd(const Bytes& good) {
    return 12 + (good.at(10) | good.at(11) << 8);
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes withVersion(const Bytes& good, const std::string& version) {
    size_t n = good.at(12);
    Bytes b(good.begin(), good.begin() + 12);
    b.push_back(static_cast<uint8_t>(version.size()));
    b.insert(b.end(), version.begin(), version.end());
    b.insert(b.end(), good.begin() + 13 + static_cast<long>(n),
             good.begin() + static_cast<long>(headerEnd(good)));
    // Length byte, version, 39 further bytes and the checksum: a version of 5 letters gives 49, so
    // the header ends at 61.
    size_t h = 1 + version.size() + 39 + 4;
    b[10] = static_cast<uint8_t>(h);
    b[11] = static_cast<uint8_t>(h >> 8);
    fixHeader(b);
    b.insert(b.end(), good.begin() + static_cast<long>(headerEnd(good)), good.end());
    return b;
}

Bytes withOtherDataFile(const Bytes& good) {
    Bytes b = good;
    size_t crc = 13 + good.at(12) + 9; // Data1.dat: present, size, then its checksum
    b.at(crc) ^= 0x5A;
    fixHeader(b);
    return b;
}

Bytes endingLater(const Bytes& good, uint64_t micros, uint64_t calls) {
    size_t pos = headerEnd(good), start = pos;
    while (pos < good.size()) {
        // Left at the last chunk when the loop ends; 8 is the chunk's length field plus its
        // checksum.
        start = pos;
        pos += 8 + u32(good, pos);
    }
    Bytes records(good.begin() + static_cast<long>(start) + 4,
                  good.begin() + static_cast<long>(start + 4 + u32(good, start)));
    // Cuts off the last record, whatever its kind, to put the new ending in its place.
    records.resize(walk(records).back().first);
    records.push_back(10);
    // The calls go before the time, the reverse of the parameters' order.
    encode(records, calls);
    encode(records, micros);
    records.push_back(0); // status 0
    records.push_back(0); // ended from outside
    Bytes b(good.begin(), good.begin() + static_cast<long>(start));
    Bytes c = chunk(records);
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

Bytes outOfStep(const Bytes& good) {
    size_t pos = headerEnd(good);
    Bytes b = good;
    while (pos < good.size()) {
        uint32_t n = u32(good, pos);
        Bytes records(good.begin() + static_cast<long>(pos) + 4,
                      good.begin() + static_cast<long>(pos + 4 + n));
        std::vector<std::pair<size_t, int>> all = walk(records);
        for (size_t r = 0; r < all.size(); ++r)
            if (all[r].second == 3) {
                size_t next = r + 1 < all.size() ? all[r + 1].first : records.size();
                records[all[r].first] = 1; // a key test's answer, of the same size
                records[next - 1] = 0;     // no key
                Bytes c = chunk(records);
                // Kinds 3 and 1 have the same layout, so the new chunk is as long as the old and
                // overwrites it exactly.
                std::copy(c.begin(), c.end(), b.begin() + static_cast<long>(pos));
                return b;
            }
        pos += 8 + n;
    }
    throw std::runtime_error("no shift-state answer in the recording");
}

Bytes endlessReplay(const Bytes& good) {
    return endingLater(good, 100000000, 100000000000);
}
