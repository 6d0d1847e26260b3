// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A file written whole or not at all: hidden beside its place until it is named, named over a
// file of that name or only where there is none, nothing left when it is not named, and removed
// when the program is interrupted while it is written.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "machine/os/environment.h"
#include "machine/os/files.h"
#include "machine/os/whole_file.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using machine::os::inDirectory;
using machine::os::WholeFile;

// A file's bytes ("" when there is none), its name in UTF-8.
std::string contents(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(directory)))
        names.insert(entry.path().filename().u8string());
    return names;
}

bool writeText(WholeFile& file, const std::string& text) {
    return file.write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct Naming {
    const char* name;
    bool replacing;
    bool taken; // a file has the name already
    bool named;
    const char* after; // what the name holds then
};

void PrintTo(const Naming& c, std::ostream* out) {
    *out << c.name;
}

class WholeFileNaming : public ::testing::TestWithParam<Naming> {};

TEST_P(WholeFileNaming, TakesTheNameOfAnotherFileOnlyWhenReplacing) {
    const Naming& c = GetParam();
    ScratchDirectory scratch;
    const std::string dir = scratch.make("zarvok-whole-file");
    const std::string clip = inDirectory(dir, "clip.gif");
    if (c.taken)
        std::ofstream(fs::u8path(clip), std::ios::binary) << "old";
    {
        WholeFile file;
        ASSERT_TRUE(file.create(dir, ".clip.gif.", ".part", 0644)) << std::strerror(errno);
        ASSERT_TRUE(writeText(file, "new"));
        const std::string hidden = fs::u8path(file.path()).filename().u8string();
        EXPECT_EQ(fs::u8path(file.path()).parent_path(), fs::u8path(dir));
        EXPECT_EQ(hidden.rfind(".clip.gif.", 0), 0u) << hidden;
        EXPECT_EQ(hidden.substr(hidden.size() - 5), ".part") << hidden;
        EXPECT_EQ(contents(clip), c.taken ? "old" : "") << "named before it was whole";

        errno = 0;
        EXPECT_EQ(c.replacing ? file.nameReplacing(clip) : file.nameWithoutReplacing(clip),
                  c.named);
        if (!c.named) {
            EXPECT_EQ(errno, EEXIST);
        }
        EXPECT_EQ(contents(clip), c.after);
    }
    // The hidden file has gone, named or not.
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"clip.gif"});
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFileNaming,
                         ::testing::Values(Naming{"ReplacingAFile", true, true, true, "new"},
                                           Naming{"ReplacingNone", true, false, true, "new"},
                                           Naming{"BesideAFile", false, true, false, "old"},
                                           Naming{"WhereNoneIs", false, false, true, "new"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each step until the file is named, and then a naming that fails: the errno of the step that
// failed, or 0 when every step went well.
int neverNamed(WholeFile& file, const std::string& dir) {
    return file.create(dir, ".a.", ".part", 0644) && writeText(file, "new") && file.flush() &&
                   file.close()
               ? 0
               : errno;
}

int namedIntoNoDirectory(WholeFile& file, const std::string& dir) {
    if (!file.create(dir, ".a.", ".part", 0644) || !writeText(file, "new"))
        return -1;
    const std::string gone = inDirectory(inDirectory(dir, "gone"), "a");
    return file.nameWithoutReplacing(gone) || file.nameReplacing(gone) ? 0 : errno;
}

int madeInNoDirectory(WholeFile& file, const std::string& dir) {
    return file.create(inDirectory(dir, "gone"), ".a.", ".part", 0644) ? 0 : errno;
}

TEST(WholeFile, LeavesNothingWhenItIsNotNamed) {
    struct Case {
        const char* what;
        int (*attempt)(WholeFile&, const std::string&);
        int error;
    } cases[] = {
        {"written whole and never named", neverNamed, 0},
        {"named into a directory that is not there", namedIntoNoDirectory, ENOENT},
        {"made in a directory that is not there", madeInNoDirectory, ENOENT},
    };
    for (const Case& c : cases) {
        ScratchDirectory scratch;
        const std::string dir = scratch.make("zarvok-whole-file");
        {
            WholeFile file;
            EXPECT_EQ(c.attempt(file, dir), c.error) << c.what;
        }
        EXPECT_EQ(namesIn(dir), std::set<std::string>{}) << c.what;
    }
}

struct Interruption {
    const char* name;
    int signal;
    bool ignored; // when the program started
    int status;
};

void PrintTo(const Interruption& c, std::ostream* out) {
    *out << c.name;
}

// A death test's child on Windows runs the test again from its beginning: it is told the
// parent's directory through the environment it inherits.
constexpr char kParentsDirectory[] = "ZARVOK_TEST_INTERRUPTED_IN";

class WholeFileInterrupted : public ::testing::TestWithParam<Interruption> {
  protected:
    void SetUp() override {
        if (const char* parents = std::getenv(kParentsDirectory)) {
            dir = parents;
            return;
        }
        dir = scratch.make("zarvok-interrupted");
        machine::os::setEnvironment(kParentsDirectory, dir.c_str());
    }
    void TearDown() override { machine::os::setEnvironment(kParentsDirectory, nullptr); }
    ScratchDirectory scratch;
    std::string dir;
};

// In the child: half a clip written when the signal comes. An ignored signal lets it go on and
// name the clip. Any other end is a status of its own.
[[noreturn]] void interruptedWriting(const std::string& dir, const Interruption& c) {
    if (c.ignored)
        std::signal(c.signal, SIG_IGN);
    WholeFile clip;
    if (!clip.create(dir, ".clip.gif.", ".part", 0600, machine::os::WhenInterrupted::Removed) ||
        !writeText(clip, "half"))
        std::_Exit(1);
    WholeFile second; // only one file at a time is removed so
    if (second.create(dir, ".b.", ".part", 0600, machine::os::WhenInterrupted::Removed) ||
        errno != EBUSY)
        std::_Exit(2);
    std::raise(c.signal);
    std::_Exit(clip.nameWithoutReplacing(inDirectory(dir, "clip.gif")) ? 0 : 3);
}

TEST_P(WholeFileInterrupted, RemovesTheFileAndEndsAtOnce) {
    const Interruption& c = GetParam();
    EXPECT_EXIT(interruptedWriting(dir, c), ::testing::ExitedWithCode(c.status), "");
    EXPECT_EQ(namesIn(dir),
              c.ignored ? std::set<std::string>{"clip.gif"} : std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFileInterrupted,
                         ::testing::Values(Interruption{"SIGINT", SIGINT, false, 130},
                                           Interruption{"SIGTERM", SIGTERM, false, 143},
#ifdef SIGHUP
                                           Interruption{"SIGHUP", SIGHUP, false, 129},
#endif
#ifdef SIGBREAK
                                           Interruption{"SIGBREAK", SIGBREAK, false, 130},
#endif
                                           Interruption{"IgnoredSIGINT", SIGINT, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
