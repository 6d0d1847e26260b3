// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's input events on the C++ side: keys, the mouse, on-screen buttons held and the pads
// the browser reports, the Controls dialog's wait for a key or button, and what the page could
// never have sent, which does nothing. Runs natively on the headless machine.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "key_layouts.h"
#include "machine/controls/bindings.h"
#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
#include "machine/controls/padmap.h"
#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "machine/web/page_input.h"
#include "typed_keys.h"

namespace {
namespace key = machine::key;
using machine::web::PageEvent;

class PageInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        machine::install(&machine);
        dos::mouseReset();
    }
    void send(PageEvent kind, int a = 0, int b = 0, int c = 0) {
        int values[3] = {a, b, c};
        input.take(kind, values, machine.now());
    }
    void motion(int& dx, int& dy) { dos::mouseMotion(dx, dy); }

    machine::Headless machine;
    machine::web::PageInput input;
};

constexpr int padA = 1 << static_cast<int>(machine::PadControl::A);

// The analog part of a pad's state: the stick's x and y and the triggers in twentieths.
constexpr int analog(int x, int y, int left = 0, int right = 0) {
    return (x + 20) | (y + 20) << 6 | (left + 20) << 12 | (right + 20) << 18;
}
constexpr int kRest = analog(0, 0);

} // namespace

TEST_F(PageInputTest, OnScreenButtonsHoldTheirKeysTogetherAndRepeat) {
    send(PageEvent::HoldDown, key::LeftShift); // Turn left
    send(PageEvent::HoldDown, key::LeftCtrl);  // and Double, with another finger
    EXPECT_EQ(dos::shiftState(), 2 | 4);
    send(PageEvent::HoldUp, key::LeftShift);
    send(PageEvent::HoldUp, key::LeftCtrl);
    EXPECT_EQ(dos::shiftState(), 0);

    send(PageEvent::HoldDown, key::Down);
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 80}));
    EXPECT_EQ(input.nextRepeat(), machine.now() + machine::kTypematicDelayMicros);
    EXPECT_TRUE(input.repeat(input.nextRepeat()));
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 80}));
    send(PageEvent::HoldUp, key::Down);
    EXPECT_EQ(input.nextRepeat(), INT64_MAX);
}

TEST_F(PageInputTest, PadsComeAndGo) {
    send(PageEvent::PadState, 0, padA, kRest);
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
    send(PageEvent::PadState, 1, 0, analog(-16, 0)); // a second pad's stick to the left
    EXPECT_EQ(dos::shiftState(), 2);
    send(PageEvent::PadState, 1, 0, analog(-16, 0, 20)); // and its left trigger
    EXPECT_EQ(dos::shiftState(), 2 | 4);
    send(PageEvent::PadState, 1, 0, analog(-10, 0, 20)); // the stick at half its travel
    EXPECT_EQ(dos::shiftState(), 4);
    send(PageEvent::PadGone, 1);
    EXPECT_EQ(dos::shiftState(), 0);
    send(PageEvent::PadState, 0, 0, kRest);
    EXPECT_EQ(input.nextRepeat(), INT64_MAX);
}

// A trigger held and a button pressed in the same poll: Ctrl goes down first.
TEST_F(PageInputTest, APadsControlsPressedTogetherArriveTogether) {
    send(PageEvent::PadState, 0, 1 << static_cast<int>(machine::PadControl::X), analog(0, 0, 20));
    EXPECT_EQ(typedKeys(), std::vector<int>{19}); // Ctrl+S
    EXPECT_EQ(dos::shiftState(), 4);
}

class PageLayouts : public PageInputTest, public ::testing::WithParamInterface<Layout> {};

// A key goes by KeyboardEvent.code, with KeyboardEvent.key: a key that types a letter gives the
// game that letter (with Shift its capital, with Ctrl its control code) wherever the layout puts
// it; the arrows and the Shifts go by their place.
TEST_P(PageLayouts, LettersGoByWhatTheKeySaysTheRestByPlace) {
    for (const LayoutKey& k : GetParam().keys) {
        int place = machine::keyOfUsage(k.usage);
        send(PageEvent::KeyDown, place, static_cast<int>(k.typed));
        send(PageEvent::KeyUp, place);
        EXPECT_EQ(typedKeys(), k.bytes) << "the key at " << k.usage << " typing " << k.typed;
        if (!isLowerLetter(k.typed))
            continue;
        int letter = static_cast<int>(k.typed);
        send(PageEvent::KeyDown, key::LeftShift);
        send(PageEvent::KeyDown, place, letter - 'a' + 'A'); // KeyboardEvent.key is a capital
        send(PageEvent::KeyUp, place);
        send(PageEvent::KeyUp, key::LeftShift);
        send(PageEvent::KeyDown, key::RightCtrl);
        send(PageEvent::KeyDown, place, letter);
        send(PageEvent::KeyUp, place);
        send(PageEvent::KeyUp, key::RightCtrl);
        EXPECT_EQ(typedKeys(), (std::vector<int>{letter - 'a' + 'A', letter - 'a' + 1})) << letter;
    }
    send(PageEvent::KeyDown, key::Left); // KeyboardEvent.key "ArrowLeft": no one character
    send(PageEvent::KeyDown, key::Right);
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 75, 0, 77}));
    send(PageEvent::KeyDown, key::LeftShift);
    EXPECT_EQ(dos::shiftState(), 2);
    send(PageEvent::KeyUp, key::LeftShift);
    send(PageEvent::KeyDown, key::RightShift);
    EXPECT_EQ(dos::shiftState(), 1);
    send(PageEvent::KeyUp, key::RightShift);
    EXPECT_EQ(dos::shiftState(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PageLayouts, ::testing::ValuesIn(keyLayouts()),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return layoutName(info.param);
                         });

TEST_F(PageInputTest, LosingTheKeyboardLetsGoOfEverythingAndAStillHeldButtonPressesAgain) {
    send(PageEvent::KeyDown, key::RightShift);
    send(PageEvent::HoldDown, key::LeftCtrl);
    send(PageEvent::PadState, 0, padA, kRest);
    EXPECT_EQ(typedKeys(), std::vector<int>{10}); // Ctrl+Enter
    send(PageEvent::ReleaseKeys);
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(input.nextRepeat(), INT64_MAX);
    send(PageEvent::PadState, 0, padA, kRest); // the page reports its pads afresh
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
}

TEST_F(PageInputTest, TheMouseMovesAndClicks) {
    send(PageEvent::MouseMove, -3, 7);
    send(PageEvent::MouseButtons, 1);
    int dx = 0, dy = 0, x = 0, y = 0, buttons = 0;
    motion(dx, dy);
    dos::mouseStatus(x, y, buttons);
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, 7);
    EXPECT_EQ(buttons, 1);
}

struct BadEvent {
    const char* name;
    int kind, a, b, c;
    int mickeys; // the motion it may leave (clamped), both ways
    int buttons; // the buttons it may leave
};

class PageInputBad : public PageInputTest, public ::testing::WithParamInterface<BadEvent> {};

// What the page never sends does nothing, or no more than the most the page could send.
TEST_P(PageInputBad, DoesNothingHarmful) {
    const BadEvent& e = GetParam();
    send(static_cast<PageEvent>(e.kind), e.a, e.b, e.c);
    send(static_cast<PageEvent>(e.kind), e.a, e.b, e.c); // twice: nothing adds up
    EXPECT_EQ(typedKeys(), std::vector<int>{});
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(input.nextRepeat(), INT64_MAX);
    int dx = 0, dy = 0, x = 0, y = 0, buttons = 0;
    motion(dx, dy);
    dos::mouseStatus(x, y, buttons);
    EXPECT_EQ(dx, 2 * e.mickeys);
    EXPECT_EQ(dy, -2 * e.mickeys);
    EXPECT_EQ(buttons, e.buttons);
}

constexpr int kNone = static_cast<int>(PageEvent::None);
constexpr int kKeyDown = static_cast<int>(PageEvent::KeyDown);
constexpr int kKeyUp = static_cast<int>(PageEvent::KeyUp);
constexpr int kHoldDown = static_cast<int>(PageEvent::HoldDown);
constexpr int kHoldUp = static_cast<int>(PageEvent::HoldUp);
constexpr int kMove = static_cast<int>(PageEvent::MouseMove);
constexpr int kButtons = static_cast<int>(PageEvent::MouseButtons);
constexpr int kPadState = static_cast<int>(PageEvent::PadState);
constexpr int kPadGone = static_cast<int>(PageEvent::PadGone);

INSTANTIATE_TEST_SUITE_P(
    Table, PageInputBad,
    ::testing::Values(
        BadEvent{"UnknownKind", 42, key::Enter, 1, 1, 0, 0},
        BadEvent{"NegativeKind", -1, key::Enter, 1, 1, 0, 0},
        BadEvent{"NoneWithValues", kNone, key::Enter, 1, 1, 0, 0},
        BadEvent{"KeyZero", kKeyDown, 0, 0, 0, 0, 0},
        BadEvent{"KeyNotOnAPcKeyboard", kKeyDown, 0x1FF, 0, 0, 0, 0},
        BadEvent{"KeyNegative", kKeyDown, INT_MIN, 0, 0, 0, 0},
        BadEvent{"KeyUpNeverDown", kKeyUp, key::LeftShift, 0, 0, 0, 0},
        BadEvent{"HoldOfAnUnknownKey", kHoldDown, 999999, 0, 0, 0, 0},
        BadEvent{"HoldUpNeverDown", kHoldUp, key::Down, 0, 0, 0, 0},
        BadEvent{"MotionBeyondAnyMouse", kMove, INT_MAX, INT_MIN, 0, 4096, 0},
        BadEvent{"ButtonsBeyondTwo", kButtons, -1, 0, 0, 0, 3},
        BadEvent{"PadNegative", kPadState, -1, padA, kRest, 0, 0},
        BadEvent{"PadBeyondTheMost", kPadState, machine::web::kPagePads, padA, kRest, 0, 0},
        BadEvent{"PadButtonsBeyondTheStandard", kPadState, 0, INT_MIN, kRest, 0, 0},
        BadEvent{"PadAnalogBitsBeyondItsFields", kPadState, 0, 0, kRest | INT_MIN, 0, 0},
        BadEvent{"GoneNeverCame", kPadGone, 3, 0, 0, 0, 0},
        BadEvent{"GoneBeyondTheMost", kPadGone, INT_MIN, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<BadEvent>& info) { return std::string(info.param.name); });

// A field beyond the travel (41..63) counts as the full travel.
TEST_F(PageInputTest, AnalogBeyondItsTravelIsTheFullTravel) {
    send(PageEvent::PadState, 2, 0, analog(0, -20));
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 72}));
    send(PageEvent::PadState, 2, 0, analog(0, 43));
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 80}));
    send(PageEvent::PadState, 2, 0, -1); // every field 63: right, down and both triggers
    EXPECT_EQ(dos::shiftState(), 1 | 4);
    send(PageEvent::PadGone, 2);
    EXPECT_EQ(input.nextRepeat(), INT64_MAX);
    EXPECT_EQ(dos::shiftState(), 0);
}

// The Controls dialog's wait: the next key or pad control pressed is bound, never the game's;
// the browser's own keys are refused; what was held comes up when the wait begins.
TEST_F(PageInputTest, AWaitTakesTheNextKeyOrButtonForTheBindings) {
    std::vector<bool> rebound;
    input.onRebound = [&rebound](bool changed) { rebound.push_back(changed); };
    send(PageEvent::KeyDown, key::RightShift);
    input.await(machine::GameKey::TurnLeft, 4);
    EXPECT_EQ(dos::shiftState(), 0) << "what was held came up";
    send(PageEvent::KeyDown, key::F12);
    EXPECT_EQ(input.rebinding().said(), "Not taken: F12 is the browser's own key");
    input.await(machine::GameKey::TurnLeft, 4);
    send(PageEvent::KeyDown, key::Z, 'z');
    EXPECT_EQ(input.rebinding().said(), "Z now gives Turn left");
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "the press was the wait's";
    EXPECT_EQ(dos::shiftState(), 0);
    send(PageEvent::KeyDown, key::Z, 'z', 1); // its repeat
    send(PageEvent::KeyUp, key::Z);
    EXPECT_EQ(dos::shiftState(), 0) << "nor its repeat";
    send(PageEvent::KeyDown, key::Z, 'z');
    EXPECT_EQ(dos::shiftState(), 2) << "Z turns left";
    send(PageEvent::KeyUp, key::Z);

    constexpr int padL3 = 1 << static_cast<int>(machine::PadControl::LeftStickPress);
    input.await(machine::GameKey::TurnRight, 4);
    send(PageEvent::PadState, 0, padL3, kRest);
    EXPECT_EQ(input.rebinding().said(), "Pad L3 now gives Turn right");
    EXPECT_EQ(dos::shiftState(), 0) << "the button was the wait's, until let go";
    send(PageEvent::PadState, 0, 0, kRest);
    send(PageEvent::PadState, 0, padL3, kRest);
    EXPECT_EQ(dos::shiftState(), 1);
    EXPECT_EQ(rebound, (std::vector<bool>{false, true, true}));

    EXPECT_TRUE(input.reset());
    EXPECT_EQ(dos::shiftState(), 0) << "the bindings changed: nothing stays held";
    send(PageEvent::KeyDown, key::Z, 'z');
    EXPECT_EQ(typedKeys(), std::vector<int>{'z'});
}
