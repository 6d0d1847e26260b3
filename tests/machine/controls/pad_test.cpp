// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A pad's controls as the game reads them: the keys each one types or holds, sticks and triggers
// past half their travel, keys shared by several controls and pads, pads pulled out, and the
// typematic repeat of a held button.
#include <cmath>
#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/keys.h"
#include "machine/controls/padmap.h"
#include "machine/controls/pads.h"
#include "machine_fixture.h"
#include "typed_keys.h"

namespace {
namespace key = machine::key;
using machine::PadControl;
using machine::PadReport;

PadReport pressing(uint32_t buttons) {
    PadReport report;
    report.buttons = buttons;
    return report;
}

PadReport stick(double x, double y) {
    PadReport report;
    report.stickX = x;
    report.stickY = y;
    return report;
}

PadReport triggers(double left, double right) {
    PadReport report;
    report.leftTrigger = left;
    report.rightTrigger = right;
    return report;
}

struct PadCase {
    const char* name;
    PadReport report;
    std::vector<int> bytes; // typed when pressed
    int shift;              // the shift byte while held
};

std::string caseName(const ::testing::TestParamInfo<PadCase>& info) {
    return info.param.name;
}

class PadMap : public MachineTest, public ::testing::WithParamInterface<PadCase> {};

constexpr uint32_t button(PadControl control) {
    return machine::bitOf(control);
}

} // namespace

// The same without bindings (the libretro core's) and through the player's bindings as the game
// had them (the window's and the page's).
TEST_P(PadMap, TypesAndHoldsTheKeysOfTheTable) {
    const machine::Bindings own;
    for (const machine::Bindings* bindings :
         {static_cast<const machine::Bindings*>(nullptr), &own}) {
        machine::HeldKeys held;
        machine::Pads pads(held, bindings);
        const PadCase& c = GetParam();
        pads.set(0, machine::controlsOf(c.report), screen.now());
        EXPECT_EQ(typedKeys(), c.bytes);
        EXPECT_EQ(dos::shiftState(), c.shift);
        pads.set(0, 0, screen.now());
        EXPECT_EQ(dos::shiftState(), 0) << "let go, the pad holds nothing";
        EXPECT_EQ(typedKeys(), std::vector<int>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PadMap,
    ::testing::Values(
        PadCase{"A", pressing(button(PadControl::A)), {13}, 0},
        PadCase{"B", pressing(button(PadControl::B)), {27}, 0},
        PadCase{"Start", pressing(button(PadControl::Start)), {27}, 0},
        PadCase{"X", pressing(button(PadControl::X)), {'s'}, 0},
        PadCase{"Y", pressing(button(PadControl::Y)), {'m'}, 0},
        // Alone, Back does nothing: a frontend may have it on a key the game uses.
        PadCase{"Back", pressing(button(PadControl::Back)), {}, 0},
        PadCase{"BackAndStartAtOnce",
                pressing(button(PadControl::Back) | button(PadControl::Start)),
                {0, 117},
                4},
        PadCase{"DpadUp", pressing(button(PadControl::DpadUp)), {0, 72}, 0},
        PadCase{"DpadDown", pressing(button(PadControl::DpadDown)), {0, 80}, 0},
        PadCase{"DpadLeft", pressing(button(PadControl::DpadLeft)), {}, 2},
        PadCase{"DpadRight", pressing(button(PadControl::DpadRight)), {}, 1},
        PadCase{"LeftShoulder", pressing(button(PadControl::LeftShoulder)), {}, 2},
        PadCase{"RightShoulder", pressing(button(PadControl::RightShoulder)), {}, 1},
        PadCase{"LeftTrigger", triggers(0.9, 0), {}, 4},
        PadCase{"RightTrigger", triggers(0, 1), {}, 4},
        PadCase{"StickUp", stick(0, -0.8), {0, 72}, 0},
        PadCase{"StickDown", stick(0.2, 0.6), {0, 80}, 0},
        PadCase{"StickLeft", stick(-1, 0), {}, 2}, PadCase{"StickRight", stick(0.7, 0.3), {}, 1},
        PadCase{"StickUpAndLeft", stick(-0.7, -0.7), {0, 72}, 2},
        // Unused: the stick presses and the guide button (the system's own).
        PadCase{"StickPresses",
                pressing(button(PadControl::LeftStickPress) | button(PadControl::RightStickPress)),
                {},
                0},
        PadCase{"Guide", pressing(button(PadControl::Guide)), {}, 0},
        // Combinations a player makes: A while a trigger holds Ctrl is Ctrl+Enter.
        PadCase{"TriggerAndA",
                [] {
                    PadReport r = triggers(1, 0);
                    r.buttons = button(PadControl::A);
                    return r;
                }(),
                {10},
                4}),
    caseName);

// Start pressed while Back is held ends the game (Ctrl+End) until Start is let go, whichever
// of the two is let go first; a Start pressed first stays Esc, Back then adding nothing.
struct ChordCase {
    const char* name;
    std::vector<uint32_t> steps; // the buttons held, one report after another
    std::vector<int> bytes;      // typed in all
    std::vector<int> shiftAfterEach;
};

class PadChord : public MachineTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(PadChord, EndsTheGameOnlyWhenStartComesAfterBack) {
    machine::HeldKeys held;
    machine::Pads pads(held);
    const ChordCase& c = GetParam();
    std::vector<int> shifts;
    for (uint32_t buttons : c.steps) {
        pads.set(0, machine::controlsOf(pressing(buttons)), screen.now());
        shifts.push_back(dos::shiftState());
    }
    EXPECT_EQ(typedKeys(), c.bytes);
    EXPECT_EQ(shifts, c.shiftAfterEach);
    EXPECT_EQ(held.nextRepeat(), INT64_MAX) << "let go, nothing repeats";
}

constexpr uint32_t kBack = machine::bitOf(PadControl::Back),
                   kStart = machine::bitOf(PadControl::Start);

INSTANTIATE_TEST_SUITE_P(
    Table, PadChord,
    ::testing::Values(
        ChordCase{"BackThenStart", {kBack, kBack | kStart, kBack, 0}, {0, 117}, {0, 4, 0, 0}},
        ChordCase{"BackLetGoFirst", {kBack, kBack | kStart, kStart, 0}, {0, 117}, {0, 4, 4, 0}},
        ChordCase{"StartThenBack", {kStart, kStart | kBack, kBack, 0}, {27}, {0, 0, 0, 0}},
        ChordCase{"StartAgainWithBackHeld",
                  {kBack, kBack | kStart, kBack, kBack | kStart, 0},
                  {0, 117, 0, 117},
                  {0, 4, 0, 4, 0}},
        ChordCase{"StartAfterBackWasLetGo", {kBack, 0, kStart, 0}, {27}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return info.param.name; });

struct TravelCase {
    const char* name;
    PadReport report;
    machine::PadControls controls;
};

class PadTravel : public ::testing::TestWithParam<TravelCase> {};

TEST_P(PadTravel, CountsPastHalfItsTravel) {
    EXPECT_EQ(machine::controlsOf(GetParam().report), GetParam().controls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PadTravel,
    ::testing::Values(
        TravelCase{"StickAtHalf", stick(0.5, -0.5), 0},
        TravelCase{"StickJustPastHalf", stick(0.501, -0.501),
                   button(PadControl::StickRight) | button(PadControl::StickUp)},
        TravelCase{"StickAtRest", stick(0.02, -0.03), 0},
        TravelCase{"TriggerAtHalf", triggers(0.5, 0.49), 0},
        TravelCase{"TriggersPastHalf", triggers(0.6, 0.51),
                   button(PadControl::LeftTrigger) | button(PadControl::RightTrigger)},
        // A trigger's button counts by its travel alone (browsers press it at an eighth).
        TravelCase{"TriggerButtonsAlone",
                   pressing(button(PadControl::LeftTrigger) | button(PadControl::RightTrigger)), 0},
        // What no pad reports comes to nothing.
        TravelCase{"NotANumber", stick(std::nan(""), std::nan("")), 0},
        TravelCase{"ButtonsBeyondTheStandardOnes", pressing(0xFFFE0000u | 1u),
                   button(PadControl::A)}),
    [](const ::testing::TestParamInfo<TravelCase>& info) { return info.param.name; });

TEST_F(MachineTest, AKeyStaysDownWhileAnyControlOrPadHoldsIt) {
    machine::HeldKeys held;
    machine::Pads pads(held);
    auto left = machine::bitOf(PadControl::DpadLeft),
         shoulder = machine::bitOf(PadControl::LeftShoulder);
    pads.set(0, left, 0);
    pads.set(0, left | shoulder, 0);
    pads.set(1, shoulder, 0);
    pads.set(0, shoulder, 0);
    EXPECT_EQ(dos::shiftState(), 2);
    pads.set(0, 0, 0);
    EXPECT_EQ(dos::shiftState(), 2) << "the second pad still holds Left Shift";
    pads.set(1, 0, 0);
    EXPECT_EQ(dos::shiftState(), 0);
}

TEST_F(MachineTest, APadPulledOutLetsGoOfEverything) {
    machine::HeldKeys held;
    machine::Pads pads(held);
    auto back = machine::bitOf(PadControl::Back) | machine::bitOf(PadControl::RightShoulder);
    pads.set(3, back, 0);
    pads.set(3, back | machine::bitOf(PadControl::Start), 0);
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 117}));
    EXPECT_EQ(dos::shiftState(), 1 | 4);
    pads.unplug(3);
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(held.nextRepeat(), INT64_MAX) << "End no longer repeats";
    pads.unplug(7); // never plugged in
    EXPECT_EQ(dos::shiftState(), 0);
}

TEST_F(MachineTest, AfterTheKeyboardWentAwayAStillHeldButtonPressesAgain) {
    machine::HeldKeys held;
    machine::Pads pads(held);
    auto a = machine::bitOf(PadControl::A);
    pads.set(0, a | machine::bitOf(PadControl::LeftShoulder), 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
    machine::releaseKeys();
    held.forget();
    pads.forget();
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(held.nextRepeat(), INT64_MAX);
    pads.set(0, a, 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
}

// A held key repeats as on a PC keyboard after power-on: after 500 ms, then 10.9 times a second.
TEST_F(MachineTest, AHeldButtonRepeatsAsAHeldKey) {
    machine::HeldKeys held;
    const int64_t t0 = 1000000, delay = machine::kTypematicDelayMicros,
                  period = machine::kTypematicPeriodMicros;
    EXPECT_NEAR(1e6 / period, 10.9, 0.01);
    held.press(key::Down, t0);
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 80}));
    EXPECT_EQ(held.nextRepeat(), t0 + delay);
    EXPECT_FALSE(held.repeat(t0 + delay - 1));
    EXPECT_TRUE(held.repeat(t0 + delay));
    EXPECT_FALSE(held.repeat(t0 + delay + period - 1));
    EXPECT_TRUE(held.repeat(t0 + delay + 3 * period)); // three more, late
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 80, 0, 80, 0, 80, 0, 80}));
    EXPECT_EQ(held.nextRepeat(), t0 + delay + 4 * period);

    // Shift does not repeat and leaves Down repeating; the next key pressed takes over.
    held.press(key::LeftShift, t0 + 2 * delay);
    EXPECT_EQ(held.nextRepeat(), t0 + delay + 4 * period);
    held.press(key::Enter, t0 + 2 * delay);
    EXPECT_EQ(held.nextRepeat(), t0 + 3 * delay);
    held.repeat(t0 + 3 * delay);
    EXPECT_EQ(typedKeys(), (std::vector<int>{13, 13}));
    // Letting go of the repeating key stops the repeat, though another key is still held.
    held.release(key::Enter);
    EXPECT_EQ(held.nextRepeat(), INT64_MAX);
    EXPECT_EQ(dos::shiftState(), 2);
    held.release(key::LeftShift);
    held.release(key::Down);
    held.release(key::Down); // once too often
    EXPECT_EQ(dos::shiftState(), 0);
}

TEST_F(MachineTest, ALongStandstillGivesNoFloodOfRepeats) {
    machine::HeldKeys held;
    held.press(key::X, 0);
    held.repeat(3600LL * 1000000);
    size_t n = typedKeys().size();
    EXPECT_GE(n, 2u);
    EXPECT_LE(n, 16u) << "one press and at most the 15 keystrokes the BIOS buffer holds";
    EXPECT_GT(held.nextRepeat(), 3600LL * 1000000);
    EXPECT_LE(held.nextRepeat(), 3600LL * 1000000 + machine::kTypematicPeriodMicros);
}

// Diverted, a pad's presses go to the taker and none to the game: what it held comes up, and a
// control held while diverted gives nothing until it is let go, the taker gone.
TEST_F(MachineTest, ADivertedPadGivesItsPressesToTheTaker) {
    machine::HeldKeys held;
    machine::Pads pads(held);
    auto lb = machine::bitOf(PadControl::LeftShoulder), a = machine::bitOf(PadControl::A);
    pads.set(0, lb, 0);
    EXPECT_EQ(dos::shiftState(), 2);
    std::vector<PadControl> taken;
    pads.divert([&](PadControl control) {
        taken.push_back(control);
        pads.divert(nullptr); // as a binding does, from the taker itself
    });
    EXPECT_EQ(dos::shiftState(), 0) << "what it held came up";
    EXPECT_TRUE(pads.set(0, lb | a, 0));
    EXPECT_EQ(taken, std::vector<PadControl>{PadControl::A}) << "LB was held before";
    EXPECT_EQ(typedKeys(), std::vector<int>{});
    EXPECT_FALSE(pads.set(0, lb | a, 0));
    EXPECT_EQ(dos::shiftState(), 0) << "LB, held all along, gives nothing";
    pads.set(0, a, 0);
    pads.set(0, a | lb, 0);
    EXPECT_EQ(dos::shiftState(), 2) << "LB pressed again";
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "A, held all along, gives nothing";
    pads.set(0, 0, 0);
    pads.set(0, a, 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
    EXPECT_EQ(taken.size(), 1u);
}
