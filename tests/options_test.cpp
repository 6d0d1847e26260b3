// The port's command line: each option, the bounds of --scale, and what a bad option, --help and
// --version print and return.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "machine/options.h"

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

class RefusesTheCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusesTheCommandLine, WithUsageOnStderrAndStatus2) {
    Parsed p = parse(GetParam());
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_NE(p.err.find("zarvok: bad option '"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("usage: zarvok [--fullscreen] [--scale N] [--no-mouse] [--help] "
                         "[--version]\n"),
              std::string::npos)
        << p.err;
}

INSTANTIATE_TEST_SUITE_P(
    Bad, RefusesTheCommandLine,
    ::testing::Values(std::vector<std::string>{"--scale", "0"},
                      std::vector<std::string>{"--scale", "17"},
                      std::vector<std::string>{"--scale", "-3"},
                      std::vector<std::string>{"--scale", "2x"},
                      std::vector<std::string>{"--scale", ""}, std::vector<std::string>{"--scale"},
                      std::vector<std::string>{"--scale="}, std::vector<std::string>{"--full"},
                      std::vector<std::string>{"-h"}, std::vector<std::string>{"Data1.dat"},
                      std::vector<std::string>{"--fullscreen", "--bogus"}));

TEST(Options, BadOptionNamesItself) {
    EXPECT_EQ(parse({"--scale", "99"}).err.rfind("zarvok: bad option '--scale'\n", 0), 0u);
    EXPECT_EQ(parse({"--fullscreen", "--wat"}).err.rfind("zarvok: bad option '--wat'\n", 0), 0u);
}

TEST(Options, HelpPrintsTheUsageOnStdoutAndExits0) {
    for (auto args : {std::vector<std::string>{"--help"},
                      std::vector<std::string>{"--fullscreen", "--help", "--bogus"}}) {
        Parsed p = parse(args);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.out.rfind("usage: zarvok ", 0), 0u) << p.out;
        for (const char* option :
             {"--fullscreen", "--scale N", "--no-mouse", "--help", "--version"})
            EXPECT_NE(p.out.find(option), std::string::npos) << option;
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
                      RecordingCase{{"--play", "r", "--speed", "100"}, "", "r", 100, false},
                      RecordingCase{{"--headless", "--play", "r"}, "", "r", 1, true}));

struct RefusedCase {
    std::vector<std::string> args;
    std::string says; // the first line on stderr
};

class RefusedRecordingOptions : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRecordingOptions, WithUsageAndStatus2) {
    Parsed p = parse(GetParam().args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err.substr(0, p.err.find('\n') + 1), GetParam().says);
    EXPECT_NE(p.err.find("usage: zarvok"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RefusedRecordingOptions,
    ::testing::Values(
        RefusedCase{{"--record"}, "zarvok: bad option '--record'\n"},
        RefusedCase{{"--record="}, "zarvok: bad option '--record='\n"},
        RefusedCase{{"--play", ""}, "zarvok: bad option '--play'\n"},
        RefusedCase{{"--play", "r", "--speed", "0"}, "zarvok: bad option '--speed'\n"},
        RefusedCase{{"--play", "r", "--speed", "101"}, "zarvok: bad option '--speed'\n"},
        RefusedCase{{"--play", "r", "--speed", "fast"}, "zarvok: bad option '--speed'\n"},
        RefusedCase{{"--play", "r", "--speed=nan"}, "zarvok: bad option '--speed=nan'\n"},
        RefusedCase{{"--record", "a", "--play", "b"},
                    "zarvok: --record and --play do not go together\n"},
        RefusedCase{{"--speed", "2"}, "zarvok: --speed and --headless need --play\n"},
        RefusedCase{{"--headless"}, "zarvok: --speed and --headless need --play\n"},
        RefusedCase{{"--play", "r", "--headless", "--speed", "2"},
                    "zarvok: --speed needs a window, not --headless\n"}));

TEST(Options, HelpNamesTheRecordingOptions) {
    Parsed p = parse({"--help"});
    for (const char* option : {"--record FILE", "--play FILE", "--speed N", "--headless"})
        EXPECT_NE(p.out.find(option), std::string::npos) << option;
}

} // namespace
