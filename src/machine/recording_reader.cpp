// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/crc32.h"
#include "machine/recording_bytes.h"

namespace machine::recording {
namespace {

// Limits far beyond any real run, so that sums can never overflow.
constexpr uint64_t kMostCalls = uint64_t{1} << 60;
// Each running sum stays at or below 2^60, far under the 2^63 where int64_t ends.
constexpr int64_t kMostMicros = int64_t{1} << 60;
constexpr int64_t kMostMickeys = int64_t{1} << 31;

// The bytes of one chunk or of the header, read front to back. A read past the end or a value
// out of range marks the cursor bad; the caller reports where.
class Cursor {
  public:
    // Takes the file position of the first byte as `base`; with a chunk at 100, its records'
    // cursor gets 104 and reports offsets from there.
    Cursor(const uint8_t* data, size_t size, uint64_t base)
        : p_(data), end_(data + size), base_(base), start_(data) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    uint64_t offset() const { return base_ + static_cast<uint64_t>(p_ - start_); }

    void skip(size_t n) {
        for (size_t i = 0; i < n; ++i)
            byte();
    }
    // Low byte first: 2C 01 gives 0x2C + (1 << 8) = 300. Bytes missing at the end count as 0, with
    // the cursor marked bad.
    uint64_t fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t{byte()} << (8 * i);
        return v;
    }
    // Never moves past end_, so reads after the end are harmless zeros until the caller asks ok().
    uint8_t byte() {
        if (p_ == end_) {
            ok_ = false;
            return 0;
        }
        return *p_++;
    }
    // Seven bits a byte. After nine bytes 63 bits are filled, so the tenth may add just one; a
    // larger tenth byte, or one with its top bit set, fails. A number cut short ends at the 0 that
    // byte() returns, with the cursor already bad.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = byte();
            v |= uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80))
                return shift == 63 && b > 1 ? fail() : v;
        }
        return fail();
    }
    int64_t signedVarint() {
        uint64_t v = varint();
        // An odd number is negative: 1 becomes 0 ^ -1 = -1, and 2 becomes 1 ^ 0 = 1.
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    // A value that must lie in lo..hi.
    int64_t within(int64_t v, int64_t lo, int64_t hi) {
        if (v < lo || v > hi)
            ok_ = false;
        return v;
    }
    // Returns 0 so that varint can mark the cursor and give a value in one expression.
    uint64_t fail() {
        ok_ = false;
        return 0;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
    uint64_t base_;
    const uint8_t* start_;
    bool ok_ = true;
};

bool fail(Problem& problem, std::string what, uint64_t offset) {
    problem.what = std::move(what);
    problem.offset = offset;
    return false;
}

// Checks go from the outside in: magic, format, length, checksum, then the fields. Each makes the
// next one's reads meaningful, and a failure names the earliest thing that is wrong.
bool parseHeader(const uint8_t* data, size_t size, Header& header, size_t& headerBytes,
                 Problem& problem) {
    // The size test comes first in the condition, so an empty or very short file is refused at the
    // first byte it lacks.
    for (size_t i = 0; i < kMagicBytes; ++i)
        if (i >= size || data[i] != kMagic[i])
            return fail(problem, "not a Zarvok recording", i);
    Cursor c(data, size, 0);
    c.skip(kMagicBytes);
    header.format = static_cast<uint16_t>(c.fixed(2));
    if (!c.ok())
        return fail(problem, "damaged header: cut short", size);
    if (header.format != kFormatVersion)
        return fail(problem,
                    "recording format version " + std::to_string(header.format) +
                        ", this program plays version " + std::to_string(kFormatVersion),
                    kMagicBytes);
    size_t rest = c.fixed(2);
    headerBytes = kMagicBytes + 4 + rest;
    // Has to hold before the checksum is read, as that read goes straight to the header's last
    // four bytes.
    if (!c.ok() || headerBytes > size)
        return fail(problem, "damaged header: cut short", size);
    size_t versionBytes = c.byte();
    // Each data file entry is 13 bytes: present (1), size (8), checksum (4). Demanding the exact
    // sum also ensures that headerBytes - 4 lies behind the fields.
    if (versionBytes > kLongestProgramVersion || rest != 1 + versionBytes + kDataFiles * 13 + 4)
        return fail(problem, "damaged header: wrong length", kMagicBytes + 2);
    size_t crcAt = headerBytes - 4;
    Cursor checksum(data + crcAt, 4, crcAt);
    if (checksum.fixed(4) != crc32(data, crcAt))
        return fail(problem, "damaged header: wrong checksum", crcAt);
    header.program.clear();
    for (size_t i = 0; i < versionBytes; ++i) {
        uint64_t at = c.offset();
        char ch = static_cast<char>(c.byte());
        if (ch < 0x20 || ch > 0x7E)
            return fail(problem, "damaged header: program version", at);
        header.program += ch;
    }
    for (int i = 0; i < kDataFiles; ++i) {
        // Kept so that checkDataFiles can later point at the entry that does not match.
        header.fileOffset[i] = c.offset();
        DataFile& file = header.files[i];
        file.present = c.within(c.byte(), 0, 1) == 1;
        file.size = c.fixed(8);
        file.crc = static_cast<uint32_t>(c.fixed(4));
        // A file marked absent with a size or checksum would never equal a plain absent one, so it
        // is refused.
        if (!c.ok() || (!file.present && (file.size != 0 || file.crc != 0)))
            return fail(problem, "damaged header: data file entry", header.fileOffset[i]);
    }
    return true;
}

// What each record is stored relative to, and what may follow it.
struct State {
    uint64_t call = 0;
    int64_t at = 0;
    int64_t clock = 0;
    bool answered = false; // the current call has its answer
};

// Reads one record; false when it is damaged.
bool parseRecord(Cursor& c, State& s, Record& r) {
    r.offset = c.offset();
    uint8_t kind = c.byte();
    if (kind < 1 || kind > kLastKind)
        return false;
    r.kind = static_cast<Kind>(kind);
    uint64_t calls = c.varint();
    uint64_t micros = c.varint();
    // Compares with the room left rather than adding first, so that the sums below cannot
    // overflow.
    if (!c.ok() || calls > kMostCalls - s.call ||
        micros > static_cast<uint64_t>(kMostMicros - s.at))
        return false;
    r.call = s.call + calls;
    r.at = s.at + static_cast<int64_t>(micros);
    if (r.call == 0)
        return false;
    // Only a new call clears the mark. Commands leave it as it is, so several may come before the
    // answer, while a second answer to the same call is refused.
    if (r.call != s.call)
        s.answered = false;
    // One answer to a call, after the commands that came during it.
    if (s.answered && r.kind != Kind::End)
        return false;
    s.call = r.call;
    s.at = r.at;
    int64_t* v = r.value;
    switch (r.kind) {
    case Kind::KeyHit:
    case Kind::MouseReset:
        v[0] = c.within(c.byte(), 0, 1);
        // Turns the stored 1 back into the -1 the driver's answer has.
        if (r.kind == Kind::MouseReset)
            v[0] = -v[0];
        break;
    case Kind::Key:
    case Kind::Shift:
        v[0] = c.byte();
        break;
    case Kind::MouseStatus:
        v[0] = c.within(static_cast<int64_t>(c.varint() & 0xFFFFFFFF), 0, 639);
        v[1] = c.within(static_cast<int64_t>(c.varint() & 0xFFFFFFFF), 0, 199);
        v[2] = c.within(c.byte(), 0, 3);
        break;
    case Kind::MouseMotion:
        v[0] = c.within(c.signedVarint(), -kMostMickeys, kMostMickeys);
        v[1] = c.within(c.signedVarint(), -kMostMickeys, kMostMickeys);
        break;
    case Kind::Clock: {
        uint64_t ticks = c.varint();
        if (ticks > static_cast<uint64_t>(kMostMicros - s.clock))
            return false;
        // The sum of all differences so far is the clock itself; a difference of 0 repeats the
        // last value.
        s.clock += static_cast<int64_t>(ticks);
        v[0] = s.clock;
        break;
    }
    case Kind::Screenshot:
    case Kind::Fullscreen:
        break;
    case Kind::End:
        v[0] = c.within(c.signedVarint(), 0, 255);
        v[1] = c.within(c.byte(), 0, 1);
        break;
    }
    if (isAnswer(r.kind))
        s.answered = true;
    return c.ok();
}

} // namespace

// Fills `out` as it goes, so after a failure it may hold the records read before the damage. A
// file with a header and nothing else is accepted, with no records and `ended` false.
bool parse(const uint8_t* data, size_t size, Recording& out, Problem& problem) {
    out = Recording{};
    out.size = size;
    size_t pos = 0;
    if (!parseHeader(data, size, out.header, pos, problem))
        return false;
    State state;
    while (pos < size) {
        // A chunk: its length, its records, the checksum of both. One cut off ends the recording.
        if (size - pos < 4)
            return true;
        Cursor length(data + pos, 4, pos);
        uint64_t n = length.fixed(4);
        // Refuses an impossible length first; otherwise a damaged one pointing past the file would
        // pass for a cut.
        if (n == 0 || n > kLongestChunk)
            return fail(problem, "damaged record: bad chunk length", pos);
        // At least 4 bytes remain here, so the left side cannot wrap. The records of earlier
        // chunks stay in `out`.
        if (size - pos - 4 < n + 4)
            return true;
        Cursor crc(data + pos + 4 + n, 4, pos + 4 + n);
        // Runs over length and records together, 4 + n bytes, before a record is taken from them.
        if (crc.fixed(4) != crc32(data + pos, 4 + n))
            return fail(problem, "damaged record: wrong checksum", pos);
        Cursor c(data + pos + 4, n, pos + 4);
        // `state` is not reset between chunks: the first record of a chunk is relative to the last
        // of the one before.
        while (!c.atEnd()) {
            if (out.ended)
                return fail(problem, "damaged record: records after the end marker", c.offset());
            Record r;
            if (!parseRecord(c, state, r))
                return fail(problem, "damaged record", r.offset);
            out.records.push_back(r);
            // Tested at the top of the loop and again after the chunk, so the end marker must be
            // the last record and its chunk the last bytes.
            out.ended = r.kind == Kind::End;
        }
        pos += 4 + n + 4;
        if (out.ended && pos < size)
            return fail(problem, "damaged record: bytes after the end marker", pos);
    }
    return true;
}

bool readFile(const std::string& path, Recording& out, Problem& problem) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return fail(problem, std::string("cannot open it: ") + std::strerror(errno), 0);
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n;
    // fread gives 0 both at the end and on an error, so ferror has to tell them apart afterwards.
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    // Taken before fclose, which may change errno.
    int error = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (error)
        return fail(problem, std::string("cannot read it: ") + std::strerror(error), bytes.size());
    return parse(bytes.data(), bytes.size(), out, problem);
}

bool checkDataFiles(const Header& header, Problem& problem) {
    DataFile now[kDataFiles];
    takeDataFiles(now);
    for (int i = 0; i < kDataFiles; ++i) {
        const DataFile& then = header.files[i];
        // Presence, size and checksum must all agree; the first file that differs ends the check.
        if (now[i] == then)
            continue;
        std::string name = kDataFileNames[i];
        // Absence is asked about first, on either side, so that "differs" is left for files
        // present both times.
        std::string what = !then.present     ? name + " is here but was not when it was recorded"
                           : !now[i].present ? name + " is missing"
                                             : name + " differs from the one it was recorded with";
        return fail(problem, what, header.fileOffset[i]);
    }
    return true;
}

} // namespace machine::recording
