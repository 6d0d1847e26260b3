// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The port's command line: each option, the bounds of --scale, and what a bad option, --help and
// --version print and return.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "machine/command_line.h"

namespace {

struct Parsed {
    int status;
    machine::PortOptions options;
    std::string out, err;
};

std::string contents(FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zarvok");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    p.status =
        machine::parseOptions(static_cast<int>(args.size()), argv.data(), p.options, out, err);
    p.out = contents(out);
    p.err = contents(err);
    return p;
}

struct RunCase {
    std::vector<std::string> args;
    bool fullscreen;
    int scale;
    bool mouse;
};

class RunsTheGame : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunsTheGame, WithTheOptionsSet) {
    const RunCase& c = GetParam();
    Parsed p = parse(c.args);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.options.fullscreen, c.fullscreen);
    EXPECT_EQ(p.options.scale, c.scale);
    EXPECT_EQ(p.options.mouse, c.mouse);
    EXPECT_EQ(p.out + p.err, "") << "the game starts without a word";
}

INSTANTIATE_TEST_SUITE_P(
    Options, RunsTheGame,
    ::testing::Values(RunCase{{}, false, 0, true}, RunCase{{"--fullscreen"}, true, 0, true},
                      RunCase{{"--no-mouse"}, false, 0, false},
                      RunCase{{"--scale", "1"}, false, 1, true},
                      RunCase{{"--scale", "16"}, false, 16, true},
                      RunCase{{"--scale=4"}, false, 4, true},
                      RunCase{{"--no-mouse", "--scale", "2", "--fullscreen"}, true, 2, false},
                      RunCase{{"--scale", "2", "--scale", "5"}, false, 5, true}));

const char kUsageLine[] = "usage: zarvok [WINDOW] [--no-mouse] [--help] [--version]\n";

class RefusesTheCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusesTheCommandLine, WithUsageOnStderrAndStatus2) {
    Parsed p = parse(GetParam());
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_NE(p.err.find("zarvok: bad option '"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find(kUsageLine), std::string::npos) << p.err;
}

INSTANTIATE_TEST_SUITE_P(Bad, RefusesTheCommandLine,
                         ::testing::Values(std::vector<std::string>{"--full"},
                                           std::vector<std::string>{"-x"},
                                           std::vector<std::string>{"Data1.dat"},
                                           std::vector<std::string>{"--fullscreen", "--bogus"}));

TEST(Options, BadOptionNamesItself) {
    EXPECT_EQ(parse({"--fullscreen", "--wat"}).err.rfind("zarvok: bad option '--wat'\n", 0), 0u);
    EXPECT_EQ(parse({"--w\rat\x7f"}).err.rfind("zarvok: bad option '--w\\x0Dat\\x7F'\n", 0), 0u)
        << "control characters escaped";
}

// A bad value of --scale: the message says what is wrong with it and the range allowed, then
// the usage; status 2.
struct BadScale {
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const BadScale& c, std::ostream* os) {
    for (size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " '" : "'") << c.args[i] << "'";
}

class RefusesTheScale : public ::testing::TestWithParam<BadScale> {};

TEST_P(RefusesTheScale, SayingWhatIsWrongAndTheRange) {
    Parsed p = parse(GetParam().args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    std::string start = "zarvok: " + GetParam().message + "\n" + kUsageLine;
    EXPECT_EQ(p.err.substr(0, start.size()), start);
}

const std::string kRange = ": it must be a whole number from 1 to 16";

INSTANTIATE_TEST_SUITE_P(
    Values, RefusesTheScale,
    ::testing::Values(
        BadScale{{"--scale", "0"}, "the value of --scale, '0', is out of range" + kRange},
        BadScale{{"--scale", "17"}, "the value of --scale, '17', is out of range" + kRange},
        BadScale{{"--scale", "99999999999999999999"},
                 "the value of --scale, '99999999999999999999', is out of range" + kRange},
        BadScale{{"--scale", "abc"}, "the value of --scale, 'abc', is not a whole number" + kRange},
        BadScale{{"--scale", "-3"}, "the value of --scale, '-3', is not a whole number" + kRange},
        BadScale{{"--scale", "2x"}, "the value of --scale, '2x', is not a whole number" + kRange},
        BadScale{{"--scale", " 5"}, "the value of --scale, ' 5', is not a whole number" + kRange},
        BadScale{{"--scale", ""}, "the value of --scale, '', is empty" + kRange},
        BadScale{{"--scale="}, "the value of --scale, '', is empty" + kRange},
        BadScale{{"--scale=17"}, "the value of --scale, '17', is out of range" + kRange},
        BadScale{{"--fullscreen", "--scale"},
                 "--scale needs a value: a whole number from 1 to 16"}));

TEST(Options, HelpPrintsTheUsageOnStdoutAndExits0) {
    for (auto args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                      std::vector<std::string>{"--fullscreen", "--help", "--bogus"}}) {
        Parsed p = parse(args);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.out.rfind("usage: zarvok ", 0), 0u) << p.out;
        for (const char* option : {"--fullscreen", "--scale N", "--look L", "--sound S",
                                   "--no-mouse", "--help", "--version", "F11"})
            EXPECT_NE(p.out.find(option), std::string::npos) << option;
        EXPECT_NE(p.out.find("A letter key gives the game the letter it types in your keyboard"),
                  std::string::npos);
        EXPECT_EQ(p.err, "");
    }
}

TEST(Options, VersionPrintsOneLineAndExits0) {
    Parsed p = parse({"--version"});
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(std::regex_match(p.out, std::regex("zarvok [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << p.out;
    EXPECT_EQ(p.err, "");
}

} // namespace

namespace {

struct RecordingCase {
    std::vector<std::string> args;
    std::string record, play;
    double speed;
    bool headless;
};

void PrintTo(const RecordingCase& c, std::ostream* os) {
    for (size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " '" : "'") << c.args[i] << "'";
}

class RecordingOptions : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(RecordingOptions, AreTaken) {
    const RecordingCase& c = GetParam();
    Parsed p = parse(c.args);
    EXPECT_EQ(p.status, -1) << p.err;
    EXPECT_EQ(p.options.record, c.record);
    EXPECT_EQ(p.options.play, c.play);
    EXPECT_EQ(p.options.speed, c.speed);
    EXPECT_EQ(p.options.headless, c.headless);
    EXPECT_EQ(p.out + p.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RecordingOptions,
    ::testing::Values(RecordingCase{{"--record", "run.zrec"}, "run.zrec", "", 1, false},
                      RecordingCase{{"--record=a b.zrec", "--no-mouse"}, "a b.zrec", "", 1, false},
                      RecordingCase{{"--play", "run.zrec"}, "", "run.zrec", 1, false},
                      RecordingCase{{"--play", "r", "--speed", "4"}, "", "r", 4, false},
                      RecordingCase{{"--speed=0.5", "--play=r"}, "", "r", 0.5, false},
                      RecordingCase{{"--speed=.25", "--play=r"}, "", "r", 0.25, false},
                      RecordingCase{{"--play", "r", "--speed", "100"}, "", "r", 100, false},
                      RecordingCase{{"--headless", "--play", "r"}, "", "r", 1, true},
                      RecordingCase{{"--play", "r", "--screenshots"}, "", "r", 1, false},
                      RecordingCase{{"--record=--fullscreen"}, "--fullscreen", "", 1, false}));

struct RefusedCase {
    std::vector<std::string> args;
    std::string says; // the first line on stderr
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    for (size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " '" : "'") << c.args[i] << "'";
}

class RefusedRecordingOptions : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRecordingOptions, WithUsageAndStatus2) {
    Parsed p = parse(GetParam().args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    std::string start = "zarvok: " + GetParam().says + "\n" + kUsageLine;
    EXPECT_EQ(p.err.substr(0, start.size()), start);
}

const std::string kFile = ": it must be a file name";
const std::string kSpeed = ": it must be a number from 0.1 to 100";

INSTANTIATE_TEST_SUITE_P(
    Recordings, RefusedRecordingOptions,
    ::testing::Values(
        RefusedCase{{"--record"}, "--record needs a value: a file name"},
        RefusedCase{{"--record", "--fullscreen"}, "--record needs a value: a file name"},
        RefusedCase{{"--record="}, "the value of --record, '', is empty" + kFile},
        RefusedCase{{"--play", ""}, "the value of --play, '', is empty" + kFile},
        RefusedCase{{"--play", "r", "--speed", "0"},
                    "the value of --speed, '0', is out of range" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "101"},
                    "the value of --speed, '101', is out of range" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "fast"},
                    "the value of --speed, 'fast', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed=nan"},
                    "the value of --speed, 'nan', is not a number" + kSpeed},
        // Plain decimal only, whatever else strtod would read.
        RefusedCase{{"--play", "r", "--speed=0x10"},
                    "the value of --speed, '0x10', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", " 5"},
                    "the value of --speed, ' 5', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "5 "},
                    "the value of --speed, '5 ', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "+5"},
                    "the value of --speed, '+5', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "1e1"},
                    "the value of --speed, '1e1', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed", "."},
                    "the value of --speed, '.', is not a number" + kSpeed},
        // A value is shown with its control characters escaped.
        RefusedCase{{"--play", "r", "--speed", "2\n\x1b[2J"},
                    "the value of --speed, '2\\x0A\\x1B[2J', is not a number" + kSpeed},
        RefusedCase{{"--play", "r", "--speed"}, "--speed needs a value: a number from 0.1 to 100"},
        RefusedCase{{"--record", "a", "--play", "b"}, "--record and --play do not go together"},
        RefusedCase{{"--speed", "2"},
                    "--speed, --headless and --screenshots need --play or --play-best"},
        RefusedCase{{"--headless"},
                    "--speed, --headless and --screenshots need --play or --play-best"},
        RefusedCase{{"--play", "r", "--headless", "--speed", "2"},
                    "--speed needs a window, not --headless"},
        RefusedCase{{"--screenshots"},
                    "--speed, --headless and --screenshots need --play or --play-best"},
        RefusedCase{{"--play", "r", "--headless", "--screenshots"},
                    "--screenshots needs a window, not --headless"}));

TEST(Options, LookIsSharpOrVga) {
    EXPECT_FALSE(parse({}).options.look.has_value()) << "the kept look, unless one is given";
    for (auto [args, look] :
         {std::pair{std::vector<std::string>{"--look", "vga"}, machine::Look::Vga},
          {{"--look=sharp"}, machine::Look::Sharp},
          {{"--look", "vga", "--scale", "4", "--record", "r"}, machine::Look::Vga},
          {{"--play", "r", "--look", "vga"}, machine::Look::Vga}}) {
        Parsed p = parse(args);
        EXPECT_EQ(p.status, -1) << p.err;
        EXPECT_EQ(p.options.look, look);
    }
    const std::string must = ": it must be sharp or vga";
    for (auto [args, says] :
         {std::pair{std::vector<std::string>{"--look", "crt"},
                    "the value of --look, 'crt', is not a look" + must},
          {{"--look="}, "the value of --look, '', is empty" + must},
          {{"--look", "VGA"}, "the value of --look, 'VGA', is not a look" + must},
          {{"--look"}, std::string("--look needs a value: sharp or vga")},
          {{"--play", "r", "--headless", "--look", "vga"},
           std::string("--look needs a window, not --headless")},
          {{"--results", "r", "--look", "vga"}, std::string("--results goes with --json alone")}}) {
        Parsed p = parse(args);
        EXPECT_EQ(p.status, 2);
        std::string start = "zarvok: " + says + "\n" + kUsageLine;
        EXPECT_EQ(p.err.substr(0, start.size()), start);
    }
}

TEST(Options, HelpNamesTheRecordingOptions) {
    Parsed p = parse({"--help"});
    for (const char* option : {"--record FILE", "--play FILE", "--speed N", "--headless",
                               "--no-keep-runs", "--best", "--play-best DIFFICULTY [N]",
                               "keep_runs = false", "F1, held, shows the table of the best runs"})
        EXPECT_NE(p.out.find(option), std::string::npos) << option;
}

// --sound names the speaker's sound for the run; without it the settings file's choice holds.
TEST(Options, SoundIsChosenByItsName) {
    using machine::SpeakerSound;
    struct Case {
        std::vector<std::string> args;
        std::optional<SpeakerSound> sound;
    };
    for (const Case& c : {Case{{}, std::nullopt}, Case{{"--sound", "square"}, SpeakerSound::Square},
                          Case{{"--sound=speaker"}, SpeakerSound::Case},
                          Case{{"--sound", "speaker", "--sound", "square"}, SpeakerSound::Square},
                          Case{{"--play", "r", "--sound", "speaker"}, SpeakerSound::Case}}) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.status, -1) << p.err;
        EXPECT_EQ(p.options.sound, c.sound) << ::testing::PrintToString(c.args);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, RefusedRecordingOptions,
    ::testing::Values(
        RefusedCase{{"--sound", "loud"},
                    "the value of --sound, 'loud', is not a sound: it must be square or speaker"},
        RefusedCase{{"--sound", "Speaker"},
                    "the value of --sound, 'Speaker', is not a sound: it "
                    "must be square or speaker"},
        RefusedCase{{"--sound="},
                    "the value of --sound, '', is not a sound: it must be square or speaker"},
        RefusedCase{{"--fullscreen", "--sound"}, "--sound needs a value: square or speaker"},
        RefusedCase{{"--play", "r", "--headless", "--sound", "speaker"},
                    "--sound needs a window, not --headless"},
        RefusedCase{{"--results", "r", "--sound", "square"}, "--results goes with --json alone"}));

struct BestCase {
    std::vector<std::string> args;
    bool keepRuns, best, playBest;
    machine::results::Difficulty of;
    int place;
};

void PrintTo(const BestCase& c, std::ostream* os) {
    for (size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " '" : "'") << c.args[i] << "'";
}

class BestRunsOptions : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestRunsOptions, AreTaken) {
    const BestCase& c = GetParam();
    Parsed p = parse(c.args);
    EXPECT_EQ(p.status, -1) << p.err;
    EXPECT_EQ(p.options.keepRuns, c.keepRuns);
    EXPECT_EQ(p.options.best, c.best);
    EXPECT_EQ(p.options.playBest, c.playBest);
    if (c.playBest) {
        EXPECT_EQ(p.options.bestOf, c.of);
        EXPECT_EQ(p.options.bestPlace, c.place);
    }
    EXPECT_EQ(p.out + p.err, "");
}

using machine::results::Difficulty;
INSTANTIATE_TEST_SUITE_P(
    Best, BestRunsOptions,
    ::testing::Values(
        BestCase{{}, true, false, false, Difficulty::Easy, 1},
        BestCase{{"--no-keep-runs", "--fullscreen"}, false, false, false, Difficulty::Easy, 1},
        BestCase{{"--no-keep-runs", "--record", "r"}, false, false, false, Difficulty::Easy, 1},
        BestCase{{"--best"}, true, true, false, Difficulty::Easy, 1},
        BestCase{{"--play-best", "hard"}, true, false, true, Difficulty::Hard, 1},
        BestCase{{"--play-best", "INSANE", "3"}, true, false, true, Difficulty::Insane, 3},
        BestCase{{"--play-best=Average", "10", "--speed", "2"},
                 true,
                 false,
                 true,
                 Difficulty::Average,
                 10},
        BestCase{{"--play-best", "easy", "--headless"}, true, false, true, Difficulty::Easy, 1}));

const std::string kDifficulty = ": it must be EASY, AVERAGE, HARD or INSANE";
const std::string kPlace = ": it must be a whole number from 1 to 10";

INSTANTIATE_TEST_SUITE_P(
    Best, RefusedRecordingOptions,
    ::testing::Values(
        RefusedCase{{"--play-best"}, "--play-best needs a value: EASY, AVERAGE, HARD or INSANE"},
        RefusedCase{{"--play-best", "--headless"},
                    "--play-best needs a value: EASY, AVERAGE, HARD or INSANE"},
        RefusedCase{{"--play-best", "medium"},
                    "the value of --play-best, 'medium', is not a difficulty" + kDifficulty},
        RefusedCase{{"--play-best="}, "the value of --play-best, '', is empty" + kDifficulty},
        RefusedCase{{"--play-best", "hard", "11"},
                    "the place after --play-best, '11', is out of range" + kPlace},
        RefusedCase{{"--play-best", "hard", "0"},
                    "the place after --play-best, '0', is out of range" + kPlace},
        RefusedCase{{"--play-best", "hard", "2x"},
                    "the place after --play-best, '2x', is not a whole number" + kPlace},
        RefusedCase{{"--best", "--fullscreen"}, "--best goes alone"},
        RefusedCase{{"--best", "--no-keep-runs"}, "--best goes alone"},
        RefusedCase{{"--best", "--play-best", "easy"}, "--best goes alone"},
        RefusedCase{{"--best", "--json"}, "--json needs --results"},
        RefusedCase{{"--results", "r", "--best"}, "--results goes with --json alone"},
        RefusedCase{{"--play", "r", "--play-best", "easy"},
                    "--play and --play-best do not go together"},
        RefusedCase{{"--record", "r", "--play-best", "easy"},
                    "--record and --play-best do not go together"}));

} // namespace
