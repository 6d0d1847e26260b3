// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording/recording_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/os/files.h"
#include "machine/picture/crc32.h"
#include "machine/recording/recording_bytes.h"

namespace machine::recording {
namespace {

// Loads a recording from disk, checks every byte of it, and later hands its records out one at a
// time. readFile opens the path and readOpen judges a header-sized prefix before loading the rest;
// parse then checks the header, each chunk's length and checksum, and each record. parse keeps
// only the bytes and a count, so Records::next decodes the same bytes again with the same
// parseRecord, starting from a fresh State. Records are stored as differences from the one before,
// so both passes must go front to back. checkDataFiles is a separate step that compares the header
// with the current directory.
constexpr int64_t kMostMickeys = int64_t{1} << 31;
// The longest header: its fields with the longest program version.
constexpr size_t kLongestHeader = 12 + 1 + kLongestProgramVersion + kDataFiles * 13 + 4;

// The bytes of one chunk or of the header, read front to back. A read past the end or a value
// out of range marks the cursor bad; the caller reports where.
class Cursor {
  public:
    // `base` is the file position of data[0], so that offset() gives places in the file even when
    // the cursor covers one chunk only.
    Cursor(const uint8_t* data, size_t size, uint64_t base)
        : p_(data), end_(data + size), base_(base), start_(data) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    uint64_t offset() const { return base_ + static_cast<uint64_t>(p_ - start_); }

    // Goes through byte() rather than moving p_, so that skipping past the end marks the cursor
    // bad instead of leaving p_ beyond end_.
    void skip(size_t n) {
        for (size_t i = 0; i < n; ++i)
            byte();
    }
    uint64_t fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t{byte()} << (8 * i);
        return v;
    }
    // At the end it returns 0 and stays put, so a caller may read several fields in a row and ask
    // ok() once. Until then the values may be made up of these zeros.
    uint8_t byte() {
        if (p_ == end_) {
            ok_ = false;
            return 0;
        }
        return *p_++;
    }
    // At most ten bytes. The bytes AC 02 give 0x2C + (2 << 7) = 300. The tenth byte lands at shift
    // 63, where only one bit is left, so anything above 1 there is refused rather than losing
    // bits; a tenth byte that asks for another is refused too.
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
        // Undoes the zigzag: the low bit is the sign. 3 becomes 1 ^ -1 = -2, and 4 becomes 2 ^ 0 =
        // 2.
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    // A value that must lie in lo..hi.
    int64_t within(int64_t v, int64_t lo, int64_t hi) {
        // The value is returned even when out of range; only ok() tells, so it must be asked
        // before the value is relied on.
        if (v < lo || v > hi)
            ok_ = false;
        return v;
    }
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

// Always false, so that a check can report and leave in one return statement.
bool fail(Problem& problem, std::string what, uint64_t offset) {
    problem.what = std::move(what);
    problem.offset = offset;
    return false;
}

// Layout: magic, format (2 bytes), length of the rest (2), version length (1), version, one
// 13-byte entry per data file, checksum (4). headerBytes is where the first chunk starts. The
// format is judged before the fields after it, since another format may lay them out differently.
bool parseHeader(const uint8_t* data, size_t size, Header& header, size_t& headerBytes,
                 Problem& problem) {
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
    // `rest` counts what follows its own field, checksum included. A 3-byte version gives 1 + 3 +
    // 39 + 4 = 47, so the header is 8 + 4 + 47 = 59 bytes.
    headerBytes = kMagicBytes + 4 + rest;
    // Must come before the cut-short test: readOpen passes at most kLongestHeader bytes at first,
    // so an overlong length would otherwise be reported as a file cut short.
    if (c.ok() && headerBytes > kLongestHeader)
        return fail(problem, "damaged header: wrong length", kMagicBytes + 2);
    if (!c.ok() || headerBytes > size)
        return fail(problem, "damaged header: cut short", size);
    size_t versionBytes = c.byte();
    // The length is stored twice, directly and through the version's length, and both must agree
    // exactly. This also rules out a `rest` too small to hold the checksum that is read next.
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
        // Printable ASCII only. Where char is signed, bytes from 0x80 up are negative and fail the
        // first test; where it is unsigned they fail the second.
        if (ch < 0x20 || ch > 0x7E)
            return fail(problem, "damaged header: program version", at);
        header.program += ch;
    }
    for (int i = 0; i < kDataFiles; ++i) {
        header.fileOffset[i] = c.offset();
        DataFile& file = header.files[i];
        file.present = c.within(c.byte(), 0, 1) == 1;
        file.size = c.fixed(8);
        file.crc = static_cast<uint32_t>(c.fixed(4));
        // An absent file must carry zero size and checksum, because DataFile's comparison looks at
        // all three fields and two absent files have to compare equal.
        if (!c.ok() || (!file.present && (file.size != 0 || file.crc != 0)))
            return fail(problem, "damaged header: data file entry", header.fileOffset[i]);
    }
    return true;
}

using State = Records::State;

// Reads one record; false when it is damaged.
bool parseRecord(Cursor& c, State& s, Record& r) {
    // Set before anything can fail, since parse reports a damaged record by this offset.
    r.offset = c.offset();
    uint8_t kind = c.byte();
    if (kind < 1 || kind > kLastKind)
        return false;
    r.kind = static_cast<Kind>(kind);
    uint64_t calls = c.varint();
    uint64_t micros = c.varint();
    // No further than a run could reach: a week, and the calls that fit in its time.
    if (!c.ok() || micros > static_cast<uint64_t>(kLongestRun - s.at))
        return false;
    r.at = s.at + static_cast<int64_t>(micros);
    // The limit grows with the record's own time, so r.at has to be known first. At time 0 it is
    // 16777216 calls; one second in, it is 1000000000 more. As time never falls and s.call met an
    // earlier limit, the subtraction below cannot go under zero, and comparing the difference
    // keeps s.call + calls from overflowing.
    uint64_t mostCalls = static_cast<uint64_t>(r.at) * kCallsPerMicrosecond + kCallsAtOnce;
    if (calls > mostCalls - s.call)
        return false;
    r.call = s.call + calls;
    // Calls count from 1 and State starts at 0, so the first record must move the call forward.
    if (r.call == 0)
        return false;
    // A difference of 0 means the same call, which keeps its answered mark.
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
        // The file holds 1 for the program's -1.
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
        // Clock values are stored relative to the previous Clock record, not to the record's time:
        // differences 1000 and 18 give 1000 and 1018. The running sum is kept within kLongestRun.
        if (ticks > static_cast<uint64_t>(kLongestRun - s.clock))
            return false;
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
    // Range errors in the values above were only noted in the cursor; here they turn into a
    // refusal.
    return c.ok();
}

} // namespace

// `bytes` comes by value so that it can be moved into `out` at the end. On failure `out` may be
// partly filled and must not be played.
bool parse(std::vector<uint8_t> bytes, Recording& out, Problem& problem) {
    out = Recording{};
    const uint8_t* data = bytes.data();
    size_t size = bytes.size();
    out.size = size;
    size_t pos = 0;
    if (!parseHeader(data, size, out.header, pos, problem))
        return false;
    out.headerBytes = pos;
    State state;
    while (pos < size) {
        // A chunk: its length, its records, the checksum of both. One cut off ends the recording.
        if (size - pos < 4)
            break;
        Cursor length(data + pos, 4, pos);
        uint64_t n = length.fixed(4);
        // Judged before the cut-off test below, so that a damaged length is not mistaken for a
        // chunk whose end is gone. Zero is refused as well, which lets Records::next rely on each
        // chunk holding a record.
        if (n == 0 || n > kLongestChunk)
            return fail(problem, "damaged record: bad chunk length", pos);
        if (size - pos - 4 < n + 4)
            break;
        Cursor crc(data + pos + 4 + n, 4, pos + 4 + n);
        // The checksum covers the length field too, and is compared before any record is decoded.
        if (crc.fixed(4) != crc32(data + pos, 4 + n))
            return fail(problem, "damaged record: wrong checksum", pos);
        Cursor c(data + pos + 4, n, pos + 4);
        // Records must end exactly at the chunk's end; one that runs over makes the cursor bad.
        // `state` lives outside the loop because differences carry on from chunk to chunk.
        while (!c.atEnd()) {
            if (out.ended)
                return fail(problem, "damaged record: records after the end marker", c.offset());
            Record r;
            if (!parseRecord(c, state, r))
                return fail(problem, "damaged record", r.offset);
            ++out.records;
            out.length = r.at;
            out.ended = r.kind == Kind::End;
        }
        pos += 4 + n + 4;
        // After the end marker even a few stray bytes are damage, not a cut-off chunk.
        if (out.ended && pos < size)
            return fail(problem, "damaged record: bytes after the end marker", pos);
    }
    bytes.resize(pos < size ? pos : size); // a chunk cut off is not kept
    out.bytes = std::move(bytes);
    return true;
}

// Copies the bytes, since the Recording has to own what its records are later taken from.
bool parse(const uint8_t* data, size_t size, Recording& out, Problem& problem) {
    return parse(std::vector<uint8_t>(data, data + size), out, problem);
}

namespace {

// Reads on until the end of the file or until `bytes` holds `limit`; false with errno on a
// read error. Memory grows with what is there, never with what is asked for.
bool readUpTo(int fd, std::vector<uint8_t>& bytes, size_t limit) {
    constexpr size_t kBlock = 65536;
    while (bytes.size() < limit) {
        size_t have = bytes.size();
        bytes.resize(std::min(limit, have + kBlock));
        long r = os::readSome(fd, bytes.data() + have, bytes.size() - have);
        // Trims the buffer back to what arrived, also on an error, so that its size is the offset
        // the caller reports.
        bytes.resize(have + static_cast<size_t>(r > 0 ? r : 0));
        if (r < 0)
            return false;
        if (r == 0)
            break;
    }
    return true;
}

// Only for kinds other than Regular; whatever is not one of the three named is called a device.
const char* notAFile(os::FileKind kind) {
    return kind == os::FileKind::Directory ? "cannot read it: a directory, not a file"
           : kind == os::FileKind::Fifo    ? "cannot read it: a FIFO, not a file"
           : kind == os::FileKind::Socket  ? "cannot read it: a socket, not a file"
                                           : "cannot read it: a device, not a file";
}

bool readOpen(int fd, Recording& out, Problem& problem) {
    os::FileKind kind;
    uint64_t size = 0;
    if (!os::describe(fd, kind, size))
        return fail(problem, std::string("cannot read it: ") + std::strerror(errno), 0);
    if (kind != os::FileKind::Regular)
        return fail(problem, notAFile(kind), 0);
    // The header first: a file that is no recording is refused before the rest is read.
    std::vector<uint8_t> bytes;
    if (!readUpTo(fd, bytes, kLongestHeader))
        return fail(problem, std::string("cannot read it: ") + std::strerror(errno), bytes.size());
    // Used for the early refusal only; parse reads the header again into `out`.
    Header header;
    size_t headerBytes = 0;
    if (!parseHeader(bytes.data(), bytes.size(), header, headerBytes, problem))
        return false;
    if (size > kLongestRecording)
        return fail(problem,
                    "too long for a recording (" + std::to_string(size) + " bytes, at most " +
                        std::to_string(kLongestRecording) + ")",
                    kLongestRecording);
    // The rest, up to the longest a recording may be; a file that grows past it is refused too.
    bytes.reserve(static_cast<size_t>(size) + 1);
    // Carries on after the bytes already held. The limit is one byte above the longest recording,
    // so that a file with more can be told from one of exactly that length.
    if (!readUpTo(fd, bytes, kLongestRecording + 1))
        return fail(problem, std::string("cannot read it: ") + std::strerror(errno), bytes.size());
    if (bytes.size() > kLongestRecording)
        return fail(problem,
                    "too long for a recording (more than " + std::to_string(kLongestRecording) +
                        " bytes)",
                    kLongestRecording);
    return parse(std::move(bytes), out, problem);
}

} // namespace

bool readFile(const std::string& path, Recording& out, Problem& problem) {
    // Not waiting for a FIFO's writer, and no device becomes the controlling terminal.
    int fd = os::openToRead(path);
    if (fd < 0)
        return fail(problem, std::string("cannot open it: ") + std::strerror(errno), 0);
    // The result is kept so that the descriptor is closed on success and failure alike.
    bool ok = readOpen(fd, out, problem);
    os::close(fd);
    return ok;
}

// Needs a Recording that parse accepted, and that stays alive and unchanged while it is read. The
// count ends the walk, not the bytes.
bool Records::next(Record& out) {
    if (taken_ == recording_.records)
        return false;
    const uint8_t* data = recording_.bytes.data();
    // Both positions start at 0, so the first call enters here as well. With a 59-byte header and
    // a first chunk of 100 bytes, records run from 63 to 163 and, past the 4-byte checksum, the
    // next chunk starts at 167.
    if (at_ == chunkEnd_) {
        // The next chunk: parse has checked its length and checksum.
        size_t start = taken_ == 0 ? recording_.headerBytes : chunkEnd_ + 4;
        Cursor length(data + start, 4, start);
        at_ = start + 4;
        chunkEnd_ = at_ + static_cast<size_t>(length.fixed(4));
    }
    Cursor c(data + at_, chunkEnd_ - at_, at_);
    out = Record{};
    // The result is not looked at: parse has run the same function over the same bytes from the
    // same starting state.
    parseRecord(c, state_, out);
    at_ = static_cast<size_t>(c.offset());
    ++taken_;
    return true;
}

namespace {

// A missing picture is made holding "0" by the program, which then reads it: that file and no
// file are the same run.
DataFile asRead(int index, const DataFile& file) {
    static const uint8_t kMade[] = {'0'};
    // Never for index 0, which is not a picture. The checksum stands in for the content, which a
    // DataFile does not hold.
    bool made = index > 0 && file.present && file.size == 1 && file.crc == crc32(kMade, 1);
    return made ? DataFile{} : file;
}

} // namespace

bool checkDataFiles(const Header& header, Problem& problem) {
    DataFile now[kDataFiles];
    takeDataFiles(now);
    for (int i = 0; i < kDataFiles; ++i) {
        const DataFile& then = header.files[i];
        // Both sides are mapped, so a made picture then and none now match, and the reverse. The
        // messages below use the unmapped entries: a real picture now against a made one then is
        // reported as differing.
        if (asRead(i, now[i]) == asRead(i, then))
            continue;
        std::string name = kDataFileNames[i];
        std::string what = !then.present     ? name + " is here but was not when it was recorded"
                           : !now[i].present ? name + " is missing"
                                             : name + " differs from the one it was recorded with";
        return fail(problem, what, header.fileOffset[i]);
    }
    return true;
}

} // namespace machine::recording
