// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Data files held in memory answer the C library's stream calls as it answers them on a real
// file: each case runs the same calls on a stream over bytes in memory and on a file on disk with
// the same contents, and compares every result, every byte read, the stream's error and what the
// file holds after. And the game's opens go to the source of data files the program chose.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/data_files.h"
#include "machine/memory_files.h"
#include "machine/os/memory_stream.h"
#include "scratch_directory.h"
#include "screen/images.h"
#include "shell/entry.h"

namespace {

struct Op {
    enum Kind { Read, Seek, Put } kind;
    long a = 0; // Read: item size; Seek: offset; Put: the byte
    long b = 0; // Read: item count; Seek: whence
};

Op read(long size, long count) {
    return {Op::Read, size, count};
}
Op seek(long offset, int whence) {
    return {Op::Seek, offset, whence};
}
Op put(int c) {
    return {Op::Put, c, 0};
}

struct Case {
    const char* name;
    std::string contents;
    const char* mode;
    std::vector<Op> ops;
};

const std::string kTen = "0123456789";

const Case kCases[] = {
    {"ReadsTheWholeFile", kTen, "rb", {read(1, 100)}},
    {"ReadsAnEmptyFile", "", "rb", {read(1, 10), read(1, 10)}},
    {"SeeksInsideAndReads", kTen, "rb", {seek(3, SEEK_SET), read(1, 4), read(1, 2)}},
    {"SeeksPastTheEndAndReadsNothing", kTen, "rb", {seek(100, SEEK_SET), read(1, 5)}},
    {"SeeksToTheEnd", kTen, "rb", {seek(10, SEEK_SET), read(1, 1)}},
    {"SeeksFromTheEnd", kTen, "rb", {seek(-3, SEEK_END), read(1, 10)}},
    {"SeeksFromHere",
     kTen,
     "rb",
     {read(1, 2), seek(3, SEEK_CUR), read(1, 2), seek(-4, SEEK_CUR), read(1, 1)}},
    {"CannotSeekBeforeTheStart", kTen, "rb", {seek(-1, SEEK_SET), seek(-11, SEEK_END), read(1, 2)}},
    {"ReadsWholeItemsAndCopiesAPartOne", kTen, "rb", {read(4, 3), read(4, 1)}},
    {"ReadsAfterAShortRead", kTen, "rb", {read(1, 20), seek(5, SEEK_SET), read(1, 3)}},
    {"ReadsNothingOfSizeZero", kTen, "rb", {read(0, 5), read(5, 0), read(1, 1)}},
    {"WritingEmptiesTheFile", kTen, "wb", {put('x'), put('y')}},
    {"WritesPastTheEndLeaveZeros", "", "wb", {seek(3, SEEK_SET), put('z')}},
    {"WritesOverAfterASeekBack",
     "",
     "wb",
     {put('a'), put('b'), put('c'), seek(1, SEEK_SET), put('B')}},
    {"CannotReadAStreamOpenedForWriting", kTen, "wb", {read(1, 4), put('q')}},
    {"CannotWriteAStreamOpenedForReading", kTen, "rb", {put('a'), read(1, 3)}},
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class Served : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { path = scratch.make("zarvok-memfiles") + "/file"; }
    void TearDown() override { scratch.remove(); }
    ScratchDirectory scratch;
    std::string path;
};

TEST_P(Served, AnswersAsTheCLibraryDoes) {
    const Case& c = GetParam();
    std::ofstream(path, std::ios::binary) << c.contents;
    std::string bytes = c.contents;

    FILE* real = std::fopen(path.c_str(), c.mode);
    FILE* served = machine::os::openMemoryStream(bytes, c.mode);
    ASSERT_NE(real, nullptr);
    ASSERT_NE(served, nullptr);
    // Not a file of the system's: no descriptor, and so no system call.
    EXPECT_EQ(fileno(served), -1);
    for (size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        SCOPED_TRACE("call " + std::to_string(i));
        switch (op.kind) {
        case Op::Read: {
            std::vector<char> want(64, '#'), got(64, '#');
            EXPECT_EQ(std::fread(got.data(), op.a, op.b, served),
                      std::fread(want.data(), op.a, op.b, real));
            EXPECT_EQ(got, want);
            break;
        }
        case Op::Seek:
            EXPECT_EQ(std::fseek(served, op.a, static_cast<int>(op.b)),
                      std::fseek(real, op.a, static_cast<int>(op.b)));
            break;
        case Op::Put:
            EXPECT_EQ(std::fputc(static_cast<int>(op.a), served),
                      std::fputc(static_cast<int>(op.a), real));
            break;
        }
        EXPECT_EQ(std::ferror(served) != 0, std::ferror(real) != 0);
    }
    EXPECT_EQ(std::fclose(served), std::fclose(real));
    EXPECT_EQ(bytes, slurp(path));
}

INSTANTIATE_TEST_SUITE_P(Cases, Served, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's opens while a program's choice of source holds; the disk again after.
class ChosenSource {
  public:
    explicit ChosenSource(machine::DataFiles& files) { machine::useDataFiles(files); }
    ~ChosenSource() { machine::useDataFiles(machine::diskFiles()); }
};

// An existing file is never created anew, and a name not held is a file that is not there, as
// on the disk.
TEST(ServedFiles, ExclusiveCreationFindsTheFileAndOthersAreNotServed) {
    ScratchDirectory scratch;
    const std::string exists = scratch.make("zarvok-memfiles") + "/exists";
    const std::string missing = exists + "-not";
    std::ofstream(exists, std::ios::binary) << "abc";
    machine::MemoryFiles memory;
    memory.hold(exists, "abc");
    for (machine::DataFiles* files :
         {&machine::diskFiles(), static_cast<machine::DataFiles*>(&memory)}) {
        errno = 0;
        EXPECT_EQ(files->createNew(exists.c_str()), nullptr);
        EXPECT_EQ(errno, EEXIST);
        errno = 0;
        EXPECT_EQ(files->openToRead(missing.c_str()), nullptr);
        EXPECT_EQ(errno, ENOENT);
    }
    EXPECT_EQ(*memory.contents(exists), "abc");
    EXPECT_EQ(slurp(exists), "abc");
    EXPECT_EQ(memory.contents(missing), nullptr);
    EXPECT_EQ(memory.opens(), 0);
}

// dos::fopenRead asks the source chosen: the same name gives the bytes held in memory, then, with
// the disk chosen again, the file's.
TEST(ServedFiles, TheGameReadsTheSourceChosen) {
    ScratchDirectory scratch;
    const std::string tiles = scratch.make("zarvok-memfiles") + "/Data1.dat";
    std::ofstream(tiles, std::ios::binary) << std::string(3600, 'd');
    machine::MemoryFiles memory;
    memory.hold(tiles, std::string(3600, 'm'));
    std::string got(3600, '#');
    {
        ChosenSource chosen(memory);
        LoadData(tiles.c_str(), &got[0], 3600);
        EXPECT_EQ(got, std::string(3600, 'm'));
        EXPECT_EQ(memory.opens(), 1);
    }
    LoadData(tiles.c_str(), &got[0], 3600);
    EXPECT_EQ(got, std::string(3600, 'd'));
    EXPECT_EQ(memory.opens(), 1);
}

// A missing picture is made as on the disk, holding what the game wrote, and read back: the
// disk is not touched.
TEST(ServedFiles, AMissingPictureIsMadeAndReadBack) {
    ScratchDirectory scratch;
    const std::string picture = scratch.make("zarvok-memfiles") + "/epic4.sbm";
    machine::MemoryFiles memory;
    char row[160];
    std::memset(row, '#', sizeof row);
    {
        ChosenSource chosen(memory);
        LoadData2(picture.c_str(), row, 160, 0);
    }
    ASSERT_NE(memory.contents(picture), nullptr);
    EXPECT_EQ(*memory.contents(picture), "0");
    EXPECT_EQ(row[0], '0');
    EXPECT_EQ(std::string(row + 1, row + 160), std::string(159, '#'));
    EXPECT_EQ(memory.opens(), 2); // made, then read
    EXPECT_FALSE(std::ifstream(picture).is_open());
}

// Streams open at once each keep their own place, however many there are.
TEST(ServedFiles, StreamsOpenAtOnceReadEachFromItsPlace) {
    machine::MemoryFiles memory;
    memory.hold("file", kTen);
    std::vector<FILE*> streams;
    for (int i = 0; i < 10; ++i) {
        streams.push_back(memory.openToRead("file"));
        ASSERT_NE(streams.back(), nullptr);
        ASSERT_EQ(std::fseek(streams.back(), i, SEEK_SET), 0);
    }
    for (int i = 9; i >= 0; --i) {
        EXPECT_EQ(std::fgetc(streams[i]), kTen[i]);
        EXPECT_EQ(std::fclose(streams[i]), 0);
    }
    EXPECT_EQ(memory.opens(), 10);
}

} // namespace
