// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The recording format read back: what the writer writes, and a table of damaged, foreign and
// mismatched recordings, each refused with its problem and the byte where it was found.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine/picture/crc32.h"
#include "machine/recording/recording.h"
#include "machine/recording/recording_reader.h"
#include "machine/recording/recording_writer.h"
#include "recording_records.h"
#include "scratch_directory.h"

namespace {

namespace rec = machine::recording;
using Bytes = std::vector<uint8_t>;

rec::Record make(rec::Kind kind, uint64_t call, int64_t at, int64_t a = 0, int64_t b = 0,
                 int64_t c = 0) {
    rec::Record r;
    r.kind = kind;
    r.call = call;
    r.at = at;
    r.value[0] = a;
    r.value[1] = b;
    r.value[2] = c;
    return r;
}

rec::Header header() {
    rec::Header h;
    h.program = "1.2.3";
    h.files[0] = {true, 3600, 0x11223344};
    h.files[1] = {true, 31840, 0x55667788};
    h.files[2] = {false, 0, 0};
    return h;
}

// One record of each kind, in two chunks, and the end.
const std::vector<rec::Record> kRecords = {
    make(rec::Kind::MouseReset, 1, 10, -1),
    make(rec::Kind::KeyHit, 2, 20, 0),
    make(rec::Kind::Clock, 3, 30, 5),
    make(rec::Kind::Screenshot, 4, 35),
    make(rec::Kind::Key, 4, 40, 27),
    make(rec::Kind::Shift, 9, 90000, 6),
    make(rec::Kind::MouseStatus, 12, 95000, 639, 199, 3),
    make(rec::Kind::MouseMotion, 13, 96000, -70000, 12),
    make(rec::Kind::Fullscreen, 14, 96001),
    make(rec::Kind::Clock, 1000000, 1LL << 38, 1LL << 33),
    make(rec::Kind::End, 1000000, (1LL << 38) + 5, 143, 0),
};

Bytes write(const rec::Header& h, const std::vector<rec::Record>& records, size_t flushAfter) {
    Bytes out;
    rec::Writer writer(h, [&out](const uint8_t* d, size_t n) {
        out.insert(out.end(), d, d + n);
        return true;
    });
    for (size_t i = 0; i < records.size(); ++i) {
        writer.add(records[i]);
        if (i + 1 == flushAfter)
            writer.flush();
    }
    writer.flush();
    return out;
}

const Bytes kGood = write(header(), kRecords, 5);
const size_t kHeaderBytes = 12 + (kGood[10] | kGood[11] << 8);
const size_t kSecondChunk = kHeaderBytes + 8 + (kGood[kHeaderBytes] | kGood[kHeaderBytes + 1] << 8);

void putCrc(Bytes& b, size_t from, size_t to) {
    uint32_t crc = machine::crc32(b.data() + from, to - from);
    for (int i = 0; i < 4; ++i)
        b[to + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// The header's checksum made right again after a change.
Bytes fixHeader(Bytes b) {
    putCrc(b, 0, kHeaderBytes - 4);
    return b;
}

// A recording whose last chunk holds `records` as they are, with a right checksum.
Bytes withChunk(const Bytes& records, size_t keep = kHeaderBytes) {
    Bytes b(kGood.begin(), kGood.begin() + keep);
    size_t at = b.size();
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(records.size() >> (8 * i)));
    b.insert(b.end(), records.begin(), records.end());
    b.resize(b.size() + 4);
    putCrc(b, at, b.size() - 4);
    return b;
}

Bytes changed(size_t at, uint8_t value) {
    Bytes b = kGood;
    b[at] = value;
    return b;
}

} // namespace

TEST(RecordingFormat, ReadsBackWhatItWrote) {
    rec::Recording r;
    rec::Problem problem;
    ASSERT_TRUE(rec::parse(kGood.data(), kGood.size(), r, problem)) << problem.what;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.header.program, "1.2.3");
    for (int i = 0; i < rec::kDataFiles; ++i)
        EXPECT_TRUE(r.header.files[i] == header().files[i]) << i;
    std::vector<rec::Record> records = allRecords(r);
    ASSERT_EQ(records.size(), kRecords.size());
    for (size_t i = 0; i < kRecords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, kRecords[i].kind);
        EXPECT_EQ(records[i].call, kRecords[i].call);
        EXPECT_EQ(records[i].at, kRecords[i].at);
        EXPECT_TRUE(records[i].sameAnswer(kRecords[i]));
    }
    EXPECT_EQ(records[0].offset, kHeaderBytes + 4);
    EXPECT_EQ(records[5].offset, kSecondChunk + 4) << "the second chunk's first record";
    EXPECT_EQ(r.length, kRecords.back().at);
}

TEST(RecordingFormat, TheClosingChunkEndsACopyAndTheWriterGoesOn) {
    Bytes out;
    rec::Writer writer(header(), [&out](const uint8_t* d, size_t n) {
        out.insert(out.end(), d, d + n);
        return true;
    });
    writer.add(kRecords[0]);
    writer.flush();
    writer.add(kRecords[1]);
    Bytes copy = out;
    Bytes closing = writer.closingChunk(make(rec::Kind::End, 2, 25));
    copy.insert(copy.end(), closing.begin(), closing.end());
    writer.add(kRecords[2]);
    writer.flush();

    rec::Recording r;
    rec::Problem problem;
    ASSERT_TRUE(rec::parse(copy.data(), copy.size(), r, problem)) << problem.what;
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(allRecords(r).size(), 3u);
    EXPECT_EQ(allRecords(r)[2].call, 2u);
    ASSERT_TRUE(rec::parse(out.data(), out.size(), r, problem)) << problem.what;
    EXPECT_FALSE(r.ended);
    ASSERT_EQ(allRecords(r).size(), 3u);
    EXPECT_EQ(allRecords(r)[2].value[0], 5) << "the clock goes on from the last one written";
}

// A copy (the runs kept beside --record FILE) takes every byte whether or not the sink failed,
// and the sink's failure is the writer's: where the file stops is said, the copy is whole.
TEST(RecordingFormat, ACopyGoesOnWhenTheSinkFails) {
    Bytes sunk, copied;
    rec::Writer writer(
        header(),
        [&sunk](const uint8_t* d, size_t n) {
            if (!sunk.empty() && n > 0 && sunk.size() > kHeaderBytes)
                return false; // full after the header and the first chunk
            sunk.insert(sunk.end(), d, d + n);
            return true;
        },
        [&copied](const uint8_t* d, size_t n) { copied.insert(copied.end(), d, d + n); });
    for (size_t i = 0; i < kRecords.size(); ++i) {
        writer.add(kRecords[i]);
        if (i + 1 == 5)
            writer.flush();
    }
    writer.flush();
    EXPECT_EQ(copied, kGood) << "the copy is the whole recording";
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.sentBytes(), kSecondChunk) << "what the sink holds";
    EXPECT_EQ(Bytes(kGood.begin(), kGood.begin() + kSecondChunk), sunk);
}

// A recording cut anywhere reads as far as its last whole chunk, as a program killed outright
// leaves it.
TEST(RecordingFormat, ACutRecordingKeepsItsWholeChunks) {
    for (size_t cut = kHeaderBytes; cut < kGood.size(); ++cut) {
        rec::Recording r;
        rec::Problem problem;
        ASSERT_TRUE(rec::parse(kGood.data(), cut, r, problem)) << cut << ": " << problem.what;
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(allRecords(r).size(), cut < kSecondChunk ? 0u : 5u) << cut;
    }
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* what;
    uint64_t offset;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRecording : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecording, IsRefusedWithItsProblemAndByte) {
    const BadCase& c = GetParam();
    rec::Recording r;
    rec::Problem problem;
    EXPECT_FALSE(rec::parse(c.bytes.data(), c.bytes.size(), r, problem));
    EXPECT_EQ(problem.what, c.what);
    EXPECT_EQ(problem.offset, c.offset);
}

const Bytes kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
const size_t kFirstRecord = kHeaderBytes + 4;

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecording,
    ::testing::Values(
        BadCase{"Empty", {}, "not a Zarvok recording", 0},
        BadCase{"APicture", kPng, "not a Zarvok recording", 0},
        BadCase{"TextFile", Bytes{'Z', 'V', 'K', 'R', 'E', 'C', '\n', 'x'},
                "not a Zarvok recording", 6},
        BadCase{"CutInTheMagic", Bytes(kGood.begin(), kGood.begin() + 5),
                "not a Zarvok recording", 5},
        BadCase{"AnotherFormatVersion", changed(8, 2),
                "recording format version 2, this program plays version 1", 8},
        BadCase{"HeaderCutShort", Bytes(kGood.begin(), kGood.begin() + 30),
                "damaged header: cut short", 30},
        BadCase{"HeaderOfAnotherLength", changed(10, kGood[10] + 1),
                "damaged header: wrong length", 10},
        BadCase{"HeaderBitFlipped", changed(14, kGood[14] ^ 4), "damaged header: wrong checksum",
                kHeaderBytes - 4},
        BadCase{"ProgramVersionNotText", fixHeader(changed(13, 7)),
                "damaged header: program version", 13},
        BadCase{"DataFileEntry", fixHeader(changed(12 + 1 + 5, 2)),
                "damaged header: data file entry", 18},
        BadCase{"ChunkOfNoLength", [] {
                    Bytes b = kGood;
                    b[kHeaderBytes] = b[kHeaderBytes + 1] = 0;
                    return b;
                }(),
                "damaged record: bad chunk length", kHeaderBytes},
        BadCase{"ChunkTooLong", [] {
                    Bytes b = kGood;
                    b[kHeaderBytes + 3] = 1;
                    return b;
                }(),
                "damaged record: bad chunk length", kHeaderBytes},
        BadCase{"ChunkLengthBitFlipped", [] {
                    // Longer than the rest of the file: no writer's chunk is that long, so it
                    // is damage, not a recording cut short.
                    Bytes b = kGood;
                    b[kHeaderBytes + 1] ^= 0x20;
                    return b;
                }(),
                "damaged record: bad chunk length", kHeaderBytes},
        BadCase{"RecordBitFlipped", changed(kFirstRecord + 2, kGood[kFirstRecord + 2] ^ 1),
                "damaged record: wrong checksum", kHeaderBytes},
        BadCase{"UnknownKind", withChunk({77, 1, 0}), "damaged record", kFirstRecord},
        BadCase{"KindZero", withChunk({0, 1, 0}), "damaged record", kFirstRecord},
        BadCase{"CallZero", withChunk({1, 0, 0, 0}), "damaged record", kFirstRecord},
        BadCase{"KeyTestOfTwo", withChunk({1, 1, 0, 2}), "damaged record", kFirstRecord},
        BadCase{"MouseOffTheScreen", withChunk({5, 1, 0, 0xC0, 0x05, 10, 0}), "damaged record",
                kFirstRecord},
        BadCase{"MouseButtonThree", withChunk({5, 1, 0, 10, 10, 4}), "damaged record",
                kFirstRecord},
        BadCase{"TwoAnswersInOneCall", withChunk({1, 1, 0, 0, 3, 0, 0, 5}), "damaged record",
                kFirstRecord + 4},
        BadCase{"ACommandAfterTheAnswer", withChunk({1, 1, 0, 0, 8, 0, 0}), "damaged record",
                kFirstRecord + 4},
        BadCase{"RecordCutInsideItsChunk", withChunk({5, 1, 0, 10}), "damaged record",
                kFirstRecord},
        BadCase{"OverlongNumber",
                withChunk({7, 1, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                           0x01}),
                "damaged record", kFirstRecord},
        // Beyond what a run reaches: a week of play, one machine call a nanosecond.
        BadCase{"AnEndEightDaysOn",
                withChunk({10, 1, 0x80, 0x80, 0xEC, 0xF5, 0x8E, 0x14, 0, 1}), "damaged record",
                kFirstRecord},
        BadCase{"AnEnd2To57CallsOn",
                withChunk({10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02, 100, 0, 1}),
                "damaged record", kFirstRecord},
        BadCase{"MoreCallsThanItsTimeAllows",
                withChunk({1, 1, 1, 0, 10, 0x80, 0x80, 0x80, 0x10, 1, 0, 1}), "damaged record",
                kFirstRecord + 4},
        BadCase{"AClockOfEightDays",
                withChunk({7, 1, 0, 0x80, 0x80, 0xEC, 0xF5, 0x8E, 0x14}), "damaged record",
                kFirstRecord},
        BadCase{"EndStatusOutOfRange", withChunk({10, 1, 0, 0x80, 0x04, 1}), "damaged record",
                kFirstRecord},
        BadCase{"RecordsAfterTheEnd", withChunk({10, 1, 0, 0, 1, 1, 0, 0, 0}),
                "damaged record: records after the end marker", kFirstRecord + 5},
        BadCase{"BytesAfterTheEnd", [] {
                    Bytes b = kGood;
                    b.push_back(0);
                    return b;
                }(),
                "damaged record: bytes after the end marker", kGood.size()}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The data files here must be those the run was recorded with.
class DataFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch.make("zarvok-datafiles");
        scratch.enter();
        put("Data1.dat", std::string(3600, 'a'));
        put("epic2.sbm", "01");
    }
    void TearDown() override { scratch.remove(); }
    static void put(const char* name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static rec::Header taken() {
        rec::Header h;
        rec::takeDataFiles(h.files);
        rec::Recording r;
        rec::Problem problem;
        Bytes b = write(h, {}, 0);
        EXPECT_TRUE(rec::parse(b.data(), b.size(), r, problem));
        return r.header;
    }
    ScratchDirectory scratch;
};

TEST_F(DataFiles, TheSameFilesPass) {
    rec::Header h = taken();
    EXPECT_TRUE(h.files[0].present && h.files[0].size == 3600);
    EXPECT_TRUE(h.files[1].present && h.files[1].size == 2);
    EXPECT_FALSE(h.files[2].present);
    rec::Problem problem;
    EXPECT_TRUE(rec::checkDataFiles(h, problem)) << problem.what;
}

TEST_F(DataFiles, EachDifferenceIsNamedAtItsEntry) {
    rec::Header h = taken();
    struct Change {
        void (*make)();
        const char* what;
        int entry;
    } changes[] = {
        {[] { put("Data1.dat", std::string(3600, 'b')); },
         "Data1.dat differs from the one it was recorded with", 0},
        {[] { put("Data1.dat", std::string(3601, 'a')); },
         "Data1.dat differs from the one it was recorded with", 0},
        {[] { std::remove("epic2.sbm"); }, "epic2.sbm is missing", 1},
        {[] { put("epic4.sbm", "01"); }, "epic4.sbm is here but was not when it was recorded", 2},
        {[] { put("Data1.dat", "0"); }, "Data1.dat differs from the one it was recorded with", 0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        put("Data1.dat", std::string(3600, 'a'));
        put("epic2.sbm", "01");
        std::remove("epic4.sbm");
        change.make();
        rec::Problem problem;
        EXPECT_FALSE(rec::checkDataFiles(h, problem));
        EXPECT_EQ(problem.what, change.what);
        EXPECT_EQ(problem.offset, h.fileOffset[change.entry]);
        EXPECT_EQ(problem.offset, 12 + 1 + h.program.size() + 13 * change.entry);
    }
}

// A picture the program made itself where none was (holding "0") is the missing one it stands
// for: a run recorded before it was made plays after, and the other way round.
TEST_F(DataFiles, APictureTheProgramMadeStandsForTheMissingOne) {
    rec::Header missing = taken();
    put("epic4.sbm", "0");
    rec::Problem problem;
    EXPECT_TRUE(rec::checkDataFiles(missing, problem)) << problem.what;
    rec::Header made = taken();
    std::remove("epic4.sbm");
    EXPECT_TRUE(rec::checkDataFiles(made, problem)) << problem.what;
    put("epic4.sbm", "1");
    EXPECT_FALSE(rec::checkDataFiles(missing, problem));
    EXPECT_EQ(problem.what, "epic4.sbm is here but was not when it was recorded");
}
