// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The window's controls screen without a window: the cursor moved by the keys and a pad, a key
// and a button bound where it stands, what is refused (a key bound twice, the window's own keys)
// and what it says, taking away, back to the game's own keys, closing; and what it lays over the
// picture, which a window of the default size shows at twice the port's letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/keys.h"
#include "machine/controls/rebinding.h"
#include "machine/sdl/controls_screen.h"
#include "machine/sdl/text_layer.h"

namespace {
namespace key = machine::key;
using machine::Control;
using machine::GameKey;
using machine::PadControl;
using Step = machine::sdl::ControlsScreen::Step;

class ControlsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { screen.open(); }
    // The text of line n of what the screen shows.
    std::string line(size_t n) const {
        std::string text;
        std::vector<machine::sdl::TextLine> lines = screen.lines();
        for (const machine::sdl::Span& span : lines.at(n))
            text += span.text;
        return text;
    }
    // The line of game key `what`.
    std::string row(GameKey what) const { return line(2 + static_cast<size_t>(what)); }
    std::string said() const { return line(4 + machine::kGameKeys); }
    Step keys(std::vector<int> pressed) {
        Step last = Step::Nothing;
        for (int k : pressed)
            last = screen.key(k, false);
        return last;
    }

    machine::Bindings bindings;
    machine::Rebinding rebinding{bindings};
    machine::sdl::ControlsScreen screen{rebinding, bindings};
};

TEST_F(ControlsScreenTest, BindsAKeyWhereTheCursorStands) {
    EXPECT_EQ(row(GameKey::TurnLeft),
              "Turn left             Left Shift  Pad LB  Pad left  Stick left  (add)");
    EXPECT_EQ(keys({key::Right, key::Right, key::Right, key::Right}), Step::Shown);
    EXPECT_EQ(keys({key::Right}), Step::Nothing) << "the cursor stops at (add)";
    EXPECT_EQ(keys({key::Enter}), Step::Shown);
    EXPECT_EQ(said(), "Press the key or button for Turn left");
    EXPECT_EQ(row(GameKey::TurnLeft),
              "Turn left             Left Shift  Pad LB  Pad left  Stick left  ...");
    EXPECT_EQ(screen.key(key::Z, true), Step::Nothing) << "a repeat is no press";
    EXPECT_EQ(keys({key::Z}), Step::Changed);
    EXPECT_EQ(said(), "Z now gives Turn left");
    EXPECT_EQ(row(GameKey::TurnLeft),
              "Turn left             Left Shift  Pad LB  Pad left  Stick left  Z  (add)");

    // Z again, for turn right: refused, nothing changed.
    EXPECT_EQ(keys({key::Down, key::Enter, key::Z}), Step::Shown);
    EXPECT_EQ(said(), "Not bound twice: Z already gives Turn left");
    EXPECT_TRUE(rebinding.refused());
    EXPECT_EQ(bindings.gameKeyOf(Control::key(key::Z)), GameKey::TurnLeft);

    // Esc, awaited, is a key like another (the options' own here).
    EXPECT_EQ(keys({key::Enter, key::Esc}), Step::Shown);
    EXPECT_EQ(said(), "Not bound twice: Esc already gives Options");
    EXPECT_TRUE(screen.isOpen());
}

TEST_F(ControlsScreenTest, ThePortsOwnKeysAreNeverTaken) {
    EXPECT_FALSE(screen.portKey("F12")) << "not awaiting a key: the port does it";
    keys({key::Enter});
    EXPECT_TRUE(screen.portKey("F12"));
    EXPECT_EQ(said(), "Not taken: F12 is the window's own key");
    EXPECT_TRUE(bindings.isDefault());
    keys({key::Enter});
    EXPECT_EQ(screen.closeKey(), Step::Shown) << "F2 while a key is awaited";
    EXPECT_EQ(said(), "Nothing changed");
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(screen.closeKey(), Step::Closed);
    EXPECT_FALSE(screen.isOpen());
}

TEST_F(ControlsScreenTest, APadChoosesAndIsBound) {
    // Down to turn right, right to its (add), A, then the stick's press.
    for (PadControl c : {PadControl::DpadDown, PadControl::StickRight, PadControl::DpadRight,
                         PadControl::DpadRight, PadControl::DpadRight})
        screen.pad(c);
    EXPECT_EQ(screen.pad(PadControl::A), Step::Shown);
    EXPECT_EQ(screen.pad(PadControl::LeftStickPress), Step::Changed);
    EXPECT_EQ(said(), "Pad L3 now gives Turn right");
    EXPECT_EQ(bindings.controlsOf(GameKey::TurnRight).back(),
              Control::pad(PadControl::LeftStickPress));
    // X takes away the control under the cursor, now the stick's press.
    EXPECT_EQ(screen.pad(PadControl::X), Step::Changed);
    EXPECT_EQ(said(), "Pad L3 no longer gives Turn right");
    EXPECT_TRUE(bindings.isDefault());
    EXPECT_EQ(screen.pad(PadControl::B), Step::Closed);
}

TEST_F(ControlsScreenTest, TakesAwayAndPutsTheGamesOwnKeysBack) {
    EXPECT_EQ(keys({key::Down, key::Down, key::Delete}), Step::Changed); // Left Ctrl
    EXPECT_EQ(said(), "Left Ctrl no longer gives Double the turn");
    EXPECT_EQ(row(GameKey::Double), "Double the turn       Right Ctrl  Pad LT  Pad RT  (add)");
    EXPECT_EQ(row(GameKey::EndGame), "End the game          Ctrl+End  Back then Start  (add)");
    // The last row puts everything back; from there the cursor goes no further.
    for (int i = 0; i < machine::kGameKeys; ++i)
        keys({key::Down});
    EXPECT_EQ(keys({key::Down}), Step::Nothing);
    EXPECT_EQ(keys({key::Enter}), Step::Changed);
    EXPECT_EQ(said(), "Every key is the game's own again");
    EXPECT_TRUE(bindings.isDefault());
    EXPECT_EQ(keys({key::Enter}), Step::Shown) << "nothing more to put back";
    EXPECT_EQ(keys({key::Esc}), Step::Closed);
}

// At the window's default size (960x720, the game's pixels 3x3) the screen's letters are twice
// their size, every row of the game's own keys fitting.
TEST_F(ControlsScreenTest, FitsTheDefaultWindowAtTwiceItsSize) {
    std::vector<machine::sdl::TextLine> lines = screen.lines();
    EXPECT_EQ(machine::sdl::fittingScale(lines, 960, 720, 3), 2);
}

} // namespace
