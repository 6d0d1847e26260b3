// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The window's settings file: what it reads from good and damaged files, that what it writes
// reads back the same, and that a write replaces the file whole or not at all (through a
// symbolic link: settings_link_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/controls/keys.h"
#include "machine/os/settings_file.h"
#include "machine/sdl/window_settings.h"
#include "scratch_directory.h"

namespace {

using machine::sdl::WindowSettings;

WindowSettings make(int w, int h, bool placed, int x, int y, bool fullscreen) {
    WindowSettings s;
    s.width = w;
    s.height = h;
    s.placed = placed;
    s.x = x;
    s.y = y;
    s.fullscreen = fullscreen;
    return s;
}

WindowSettings sounding(WindowSettings s, machine::SpeakerSound sound) {
    s.sound = sound;
    return s;
}

WindowSettings notKeeping(WindowSettings s) {
    s.keepRuns = false;
    return s;
}

WindowSettings looking(machine::Look look, WindowSettings s = {}) {
    s.look = look;
    return s;
}

// Z beside the left Shift, turning left.
WindowSettings zTurnsLeft(WindowSettings s) {
    s.controls.bind(machine::GameKey::TurnLeft, 4, machine::Control::key(machine::key::Z));
    return s;
}

struct ParseCase {
    const char* name;
    std::string text;
    WindowSettings expected;
    std::string problem; // the start of the problem reported, "" for none
};

} // namespace

namespace machine {
void PrintTo(const WindowSettings& s, std::ostream* os) {
    *os << s.width << "x" << s.height << (s.placed ? " at " : " unplaced ") << s.x << "," << s.y
        << (s.fullscreen ? " fullscreen" : "") << " " << machine::lookName(s.look) << " sound "
        << speakerSoundName(s.sound) << (s.keepRuns ? "" : " keeping no run") << "\n"
        << s.controls.lines();
}
} // namespace machine

namespace {

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsWhatItCanAndSaysWhatIsWrong) {
    std::string problem;
    WindowSettings s = machine::sdl::parseSettings(GetParam().text, problem);
    EXPECT_EQ(s, GetParam().expected);
    EXPECT_EQ(problem.substr(0, GetParam().problem.size()), GetParam().problem);
    EXPECT_EQ(problem.empty(), GetParam().problem.empty()) << problem;
}

const WindowSettings kNone;

INSTANTIATE_TEST_SUITE_P(
    Settings, ParseTable,
    testing::Values(
        ParseCase{"Empty", "", kNone, ""},
        ParseCase{"Whole", "# c\nwidth = 800\nheight=600\n  x = -20 \ny = 30\nfullscreen = true\n",
                  make(800, 600, true, -20, 30, true), ""},
        ParseCase{"WindowsLineEnds", "width = 800\r\nheight = 600\r\n",
                  make(800, 600, false, 0, 0, false), ""},
        ParseCase{"BinaryJunk", std::string("width = 800\n\x01\x02\xff\0junk\nheight = 600\n", 34),
                  make(800, 600, false, 0, 0, false), "line 2: not text"},
        ParseCase{"HugeLine", "width = 800\nx = " + std::string(100000, '1') + "\n", kNone,
                  "line 2: too long"},
        ParseCase{"UnknownKey", "volume = 11\nfullscreen = true\n", make(0, 0, false, 0, 0, true),
                  "line 1: unknown key \"volume\""},
        ParseCase{"NoEquals", "fullscreen\n", kNone, "line 1: no '='"},
        ParseCase{"WidthTooSmall", "width = 319\nheight = 600\n", kNone,
                  "line 1: width \"319\" is out of range"},
        ParseCase{"HeightTooLarge", "width = 800\nheight = 16385\n", kNone,
                  "line 2: height \"16385\" is out of range"},
        ParseCase{"Overflow", "width = 99999999999999999999\n", kNone, "line 1: width"},
        ParseCase{"NotANumber", "width = 8O0\nheight = 600\n", kNone, "line 1: width"},
        ParseCase{"PlaceFarAway", "x = 70000\ny = 0\n", kNone, "line 1: x"},
        ParseCase{"HalfAPlace", "x = 10\n", kNone, ""},
        ParseCase{"FullscreenYes", "fullscreen = yes\n", kNone, "line 1: fullscreen"},
        ParseCase{"SoundOfTheCase", "sound = speaker\nfullscreen = true\n",
                  sounding(make(0, 0, false, 0, 0, true), machine::SpeakerSound::Case), ""},
        ParseCase{"SoundSquare", "sound=square\n", kNone, ""},
        ParseCase{"SoundUnknown", "sound = speaker\nsound = loud\nwidth = 800\nheight = 600\n",
                  sounding(make(800, 600, false, 0, 0, false), machine::SpeakerSound::Case),
                  "line 2: sound \"loud\""},
        ParseCase{"KeepingOff", "width = 800\nheight = 600\nkeep_runs = false\n",
                  notKeeping(make(800, 600, false, 0, 0, false)), ""},
        ParseCase{"KeepingMaybe", "keep_runs = maybe\n", kNone,
                  "line 1: keep_runs \"maybe\" is out of range"},
        ParseCase{"FirstProblemNamed", "a = 1\nb = 2\n", kNone, "line 1: unknown key \"a\""},
        ParseCase{"LookVga", "look = vga\nfullscreen = true\n",
                  looking(machine::Look::Vga, make(0, 0, false, 0, 0, true)), ""},
        ParseCase{"LookSharp", "look = vga\nlook=sharp\n", kNone, ""},
        ParseCase{"LookUnknown", "look = crt\n", kNone, "line 1: look \"crt\" is out of range"},
        ParseCase{"LookInCapitals", "look = VGA\n", kNone, "line 1: look"},
        ParseCase{"Controls",
                  "fullscreen = true\ncontrols.turn_left = ShiftLeft, PadLB, PadLeft, "
                  "PadStickLeft, KeyZ\n",
                  zTurnsLeft(make(0, 0, false, 0, 0, true)), ""},
        // A damaged line of the controls is said and left out; the others are read.
        ParseCase{"ControlsDamaged",
                  "controls.turn_right = KeyZ, Bogus\ncontrols.turn_left = ShiftLeft, PadLB, "
                  "PadLeft, PadStickLeft, KeyZ\n",
                  zTurnsLeft(kNone), "line 1: \"Bogus\" is no key or pad control (left out)"},
        ParseCase{"ControlsOfNoGameKey", "controls.fire = KeyZ\n", kNone,
                  "line 1: no game key \"fire\" (left out)"}));

TEST(SettingsText, ReadsBackWhatItWrites) {
    for (const WindowSettings& s :
         {kNone, make(321, 241, true, -65535, 65535, false),
          sounding(make(16384, 16384, false, 0, 0, true), machine::SpeakerSound::Case),
          notKeeping(kNone), looking(machine::Look::Vga, make(700, 525, true, 10, 20, false)),
          zTurnsLeft(kNone)}) {
        std::string text = machine::sdl::formatSettings(s), problem;
        EXPECT_EQ(machine::sdl::parseSettings(text, problem), s) << text;
        EXPECT_EQ(problem, "") << text;
        // A comment line before every key.
        std::istringstream lines(text);
        std::string line, previous;
        while (std::getline(lines, line)) {
            if (!line.empty() && line[0] != '#') {
                EXPECT_EQ(previous.substr(0, 2), "# ") << line;
            }
            previous = line;
        }
    }
}

class SettingsFile : public testing::Test {
  protected:
    void SetUp() override { dir = scratch.make("zarvok-settings"); }
    void TearDown() override { scratch.remove(); }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScratchDirectory scratch;
    std::string dir;
};

TEST_F(SettingsFile, AFileNotThereIsNoProblem) {
    std::string text = "width = 800\n";
    EXPECT_EQ(machine::readSettingsFile(dir + "/none/zarvok.conf", text), "");
    EXPECT_EQ(text, "");
}

TEST_F(SettingsFile, ADirectoryInItsPlace) {
    std::string text = "width = 800\n";
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/zarvok.conf"));
    EXPECT_EQ(machine::readSettingsFile(dir + "/zarvok.conf", text), "a directory, not a file");
    EXPECT_EQ(text, "");
}

TEST_F(SettingsFile, ALargeFileIsNotRead) {
    std::ofstream(dir + "/zarvok.conf", std::ios::binary) << std::string(20000, '#');
    std::string text;
    EXPECT_EQ(machine::readSettingsFile(dir + "/zarvok.conf", text).substr(0, 12), "larger than ");
    EXPECT_EQ(text, "");
}

TEST_F(SettingsFile, WritesMakeTheDirectoriesAndReadBack) {
    std::string path = dir + "/config/zarvok/zarvok.conf";
    WindowSettings s = make(700, 525, true, 10, 20, false);
    ASSERT_EQ(machine::writeSettingsFile(path, machine::sdl::formatSettings(s)), "");
    std::string text, problem;
    EXPECT_EQ(machine::readSettingsFile(path, text), "");
    EXPECT_EQ(machine::sdl::parseSettings(text, problem), s);
    EXPECT_EQ(problem, "");
    // Nothing but the file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/config/zarvok"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"zarvok.conf"});
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
    std::string path = dir + "/zarvok.conf";
    std::ofstream(path, std::ios::binary) << "fullscreen = false\n";
    // The directory cannot take a new file: the write fails before anything is replaced.
    std::string blocked = dir + "/blocked";
    std::ofstream(blocked, std::ios::binary) << "a file where the directory would be\n";
    EXPECT_NE(machine::writeSettingsFile(blocked + "/zarvok.conf", "fullscreen = true\n"), "");
    EXPECT_EQ(contents(path), "fullscreen = false\n");
}

} // namespace
