// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The games of a run as the watcher notes them: from the game's shared values changing as the
// game changes them, and from whole runs of the real program, live and replayed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/controls/keys.h"
#include "machine/headless/replay.h"
#include "machine/machine.h"
#include "machine/results/watcher.h"
#include "program/game.h"
#include "recording_fixture.h"
#include "shell/globals.h"

namespace {

using machine::results::Difficulty;
using machine::results::Ending;
using machine::results::Game;
namespace key = machine::key;

// The shared values at a machine call, and whether it polled the keyboard.
struct Look {
    int64_t at;
    uint16_t score;
    int16_t endg, level, rings;
    bool keyPoll = false;
};

struct Case {
    const char* name;
    std::vector<Look> looks;
    int64_t runEnds; // the run ends here (finish)
    std::vector<Game> games;
};

std::vector<Game> watched(const std::vector<Look>& looks, int64_t runEnds) {
    uint16_t score = 0;
    int16_t endg = 0, level = 0, rings = 0;
    machine::results::Watcher watcher({&score, &endg, &level, &rings});
    for (const Look& l : looks) {
        score = l.score;
        endg = l.endg;
        level = l.level;
        rings = l.rings;
        watcher.look(l.at, l.keyPoll);
    }
    watcher.finish(runEnds);
    return watcher.games();
}

void expectSame(const std::vector<Game>& got, const std::vector<Game>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(got[i].difficulty, want[i].difficulty);
        EXPECT_EQ(got[i].levelReached, want[i].levelReached);
        EXPECT_EQ(got[i].score, want[i].score);
        EXPECT_EQ(got[i].rings, want[i].rings);
        EXPECT_EQ(got[i].startedAt, want[i].startedAt);
        EXPECT_EQ(got[i].endedAt, want[i].endedAt);
        EXPECT_EQ(got[i].ending, want[i].ending);
    }
}

TEST(WatcherTest, GamesAsTheirValuesChange) {
    const Case cases[] = {
        {"nothing but the menu and the pages",
         {{1, 0, 0, 0, 0, true}, {2, 0, 0, 0, 0}, {3, 0, 2, 0, 0}},
         4,
         {}},
        {"the first game starts in the menu's fade, is lost and tallied",
         {{10, 0, 0, 0, 0, true},
          {20, 0, 0, 3, 0},  // PLAY: the level is set, the menu fades
          {30, 5, 0, 3, 1},  // a ring
          {40, 9, 0, 4, 0},  // the level's quota: the next level
          {50, 12, 0, 4, 1}, // a ring of level 4
          {60, 12, 1, 4, 1}, // lost: the crash
          {70, 20, 1, 4, 1}, // the tally
          {80, 30, 1, 5, 1}, // one more than the level played
          {90, 30, 1, 5, 1, true}},
         100,
         {{Difficulty::Average, 4, 300, 2, 20, 60, Ending::Lost}}},
        {"Ctrl+End: the level leaves through 11, no tally",
         {{10, 0, 0, 5, 0}, {20, 7, 0, 5, 0}, {30, 7, 1, 11, 0}, {40, 7, 1, 11, 0, true}},
         50,
         {{Difficulty::Hard, 5, 70, 0, 10, 30, Ending::Ended}}},
        {"a second game starts once the first is over, not in the fade",
         {{10, 0, 0, 1, 0},
          {20, 1, 1, 1, 0},
          {30, 1, 1, 2, 0, true},
          {40, 1, 1, 7, 0}, // INSANE chosen: the menu fades, the last game still over
          {50, 0, 0, 7, 0}, // the game begins
          {60, 2, 0, 7, 0},
          {70, 2, 1, 11, 0, true}},
         80,
         {{Difficulty::Easy, 1, 10, 0, 10, 20, Ending::Lost},
          {Difficulty::Insane, 7, 20, 0, 50, 70, Ending::Ended}}},
        {"the run ends in a game, and in a tally",
         {{10, 0, 0, 1, 0}, {20, 4, 0, 2, 0}},
         25,
         {{Difficulty::Easy, 2, 40, 0, 10, 25, Ending::CutOff}}},
        {"the run ends in the tally: the score as far as it went",
         {{10, 0, 0, 1, 0}, {20, 4, 1, 1, 0}, {30, 6, 1, 1, 0}},
         35,
         {{Difficulty::Easy, 1, 60, 0, 10, 20, Ending::CutOff}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSame(watched(c.looks, c.runEnds), c.games);
    }
}

class WatchedRunTest : public RecordingTest {};

// The menu is up 4.5 s after the start; a game is lost at INSANE in a few minutes untouched.
TEST_F(WatchedRunTest, LiveAndReplayedRunsProveTheSameGames) {
    std::vector<Game> live;
    int16_t levelAtCrash = 0;
    std::vector<uint8_t> bytes;
    machine::results::Watcher watcher(program::zarvok().view);
    watcher.onGame = [&](const Game& g) {
        if (g.ending == Ending::Lost)
            levelAtCrash = static_cast<int16_t>(g.levelReached);
    };
    Run run = record(
        [&](machine::Headless& screen) {
            machine::watch(&watcher);
            int64_t t = at(5);
            for (int i = 0; i < 2; ++i)
                screen.tap(t += 100000, key::Down);
            screen.tap(t += 100000, key::Enter); // AVERAGE
            screen.tap(t += 100000, key::P);
            for (int i = 0; i < 40; ++i) { // turning while it falls
                screen.press(t += 300000, i % 3 ? key::LeftShift : key::RightShift);
                screen.release(t += 200000, i % 3 ? key::LeftShift : key::RightShift);
            }
            screen.press(t += 100000, key::LeftCtrl);
            screen.tap(t += 100000, key::End);
            screen.release(t += 100000, key::LeftCtrl);
            screen.tap(t += 3000000, key::Enter); // HARD
            screen.tap(t += 100000, key::Enter);  // INSANE
            screen.tap(t += 100000, key::P);
            screen.tap(t + at(900), key::Q); // long after it is lost
        },
        bytes);
    EXPECT_EQ(run.status, 0);
    live = watcher.games();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].difficulty, Difficulty::Average);
    EXPECT_EQ(live[0].ending, Ending::Ended);
    EXPECT_GE(live[0].levelReached, 3);
    EXPECT_EQ(live[1].difficulty, Difficulty::Insane);
    EXPECT_EQ(live[1].ending, Ending::Lost);
    EXPECT_EQ(live[1].score, run.score * 10) << "the last game's score, as the menu shows it";
    EXPECT_GE(live[1].levelReached, 7);
    EXPECT_EQ(live[1].levelReached, levelAtCrash);
    EXPECT_LT(live[1].startedAt, live[1].endedAt);
    EXPECT_LT(live[0].endedAt, live[1].startedAt);

    machine::results::Report report = machine::results::replayBytes(bytes, program::zarvok());
    EXPECT_EQ(report.state, machine::results::RecordingState::Whole);
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.version, "test");
    expectSame(report.games, live);
}

} // namespace
