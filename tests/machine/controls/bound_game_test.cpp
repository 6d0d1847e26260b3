// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A whole game played on keys the player chose gives the game what the game's own keys give: the
// same run, recorded byte for byte as the run played on the Shifts, Ctrl and Ctrl+End, so that
// a recording made with bound keys plays back the same anywhere; and a pad's bound button turns
// as the Shift does.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/bound_keyboard.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/keys.h"
#include "machine/controls/pads.h"
#include "machine/headless/runner.h"
#include "machine/picture/picture.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/recording/recording_reader.h"
#include "program_fixture.h"
#include "shell/entry.h"
#include "shell/globals.h"

namespace {

namespace key = machine::key;
using machine::Bindings;
using machine::Control;
using machine::GameKey;

// The keys a game is played with: to start it from the menu, to turn either way, to double the
// step and to end it.
struct Keys {
    int play, left, right, twice, end;
    bool endHoldsCtrl; // `end` is End, held with Ctrl as the game's own key
};

struct Played {
    std::vector<uint8_t> recording;
    uint32_t frame;
    unsigned score;
};

class BoundGameTest : public ProgramTest {
  protected:
    // Past the title, a game at EASY turned left, then right doubled, ended, and QUIT, on `keys`
    // through `bindings`; recorded.
    Played play(const Bindings& bindings, const Keys& keys) {
        machine::BoundKeyboard keyboard(bindings);
        auto press = [&](double t, int k) {
            screen.at(at(t), [&keyboard, k] { keyboard.press(k, k, false); });
        };
        auto release = [&](double t, int k) {
            screen.at(at(t), [&keyboard, k] { keyboard.release(k); });
        };
        press(1.5, key::Space);
        release(1.52, key::Space);
        press(5, keys.play);
        release(5.02, keys.play);
        press(8, keys.left);
        release(9, keys.left);
        press(10, keys.right);
        press(10.5, keys.twice);
        release(11, keys.twice);
        release(11, keys.right);
        if (keys.endHoldsCtrl)
            press(40, key::LeftCtrl);
        press(40, keys.end);
        release(40.02, keys.end);
        if (keys.endHoldsCtrl)
            release(40.02, key::LeftCtrl);
        press(46, key::Q);
        release(46.02, key::Q);
        machine::MemorySink sink;
        machine::Recorder recorder(machine::recording::newHeader(),
                                   [&sink](const uint8_t* data, size_t size) {
                                       sink.write(data, size);
                                       return true;
                                   });
        machine::record(&recorder);
        EXPECT_EQ(run(Main), 0);
        return {sink.bytes(), machine::pictureChecksum(machine::frameBuffer(), machine::palette()),
                score};
    }
    // A fresh machine, and the directory as it was: a run without the pictures makes them.
    void again() {
        std::remove("epic2.sbm");
        std::remove("epic4.sbm");
        screen = machine::Headless();
        machine::install(&screen);
    }
};

const Keys kOwn{key::P, key::LeftShift, key::RightShift, key::LeftCtrl, key::End, true};

TEST_F(BoundGameTest, KeysOfThePlayersChoiceMakeTheSameRun) {
    const Played own = play(Bindings(), kOwn);
    ASSERT_GT(own.score, 0u) << "a game was played";

    // Every key the game is played with given another: the game's own taken away.
    Bindings chosen;
    auto instead = [&chosen](GameKey what, int k) {
        ASSERT_EQ(chosen.bind(what, 0, Control::key(k)), Bindings::Bound::Done);
    };
    instead(GameKey::Play, key::K);
    instead(GameKey::TurnLeft, key::Z);
    instead(GameKey::TurnRight, key::X);
    instead(GameKey::Double, key::C);
    instead(GameKey::EndGame, key::F1 + 4);
    again();
    const Played bound = play(chosen, {key::K, key::Z, key::X, key::C, key::F1 + 4, false});
    EXPECT_EQ(bound.frame, own.frame);
    EXPECT_EQ(bound.score, own.score);
    EXPECT_EQ(bound.recording, own.recording) << "the recording holds the game's keys";

    // The same keys without the bindings are other keys to the game: another run.
    again();
    const Played unbound = play(Bindings(), {key::P, key::Z, key::X, key::C, key::End, true});
    EXPECT_NE(unbound.recording, own.recording);

    // The bound run's recording, played on a machine with no bindings, ends on the same picture.
    machine::recording::Recording recording;
    machine::recording::Problem problem;
    ASSERT_TRUE(machine::recording::openBytes(bound.recording, recording, problem)) << problem.what;
    again();
    machine::Player player(std::move(recording));
    machine::play(&player);
    EXPECT_EQ(machine::runToEnd(Main).status, 0);
    EXPECT_EQ(machine::pictureChecksum(machine::frameBuffer(), machine::palette()), own.frame);
}

// A pad's free button bound to turn left holds the left Shift, as LB does.
TEST_F(BoundGameTest, APadsBoundButtonHoldsTheGameKeysKey) {
    Bindings bindings;
    ASSERT_EQ(
        bindings.bind(GameKey::TurnLeft, 4, Control::pad(machine::PadControl::LeftStickPress)),
        Bindings::Bound::Done);
    machine::HeldKeys held;
    machine::Pads pads(held, &bindings);
    std::vector<int> shifts;
    for (machine::PadControl c :
         {machine::PadControl::LeftStickPress, machine::PadControl::LeftShoulder}) {
        pads.set(0, machine::bitOf(c), screen.now());
        shifts.push_back(dos::shiftState());
        pads.set(0, 0, screen.now());
        shifts.push_back(dos::shiftState());
    }
    EXPECT_EQ(shifts, (std::vector<int>{2, 0, 2, 0}));
}

} // namespace
