// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// From key events to the console's bytes and the BIOS shift byte.
#include <vector>

#include "machine/controls/keys.h"
#include "machine_fixture.h"

namespace {

using machine::keyDown;
using machine::keyUp;
namespace key = machine::key;

std::vector<int> drain() {
    std::vector<int> bytes;
    while (dos::kbhit())
        bytes.push_back(dos::getch());
    return bytes;
}

struct KeyCase {
    std::vector<int> held; // modifiers held down first
    int key;
    std::vector<int> bytes;
};

TEST_F(MachineTest, KeysGiveTheConsolesBytes) {
    const KeyCase cases[] = {
        {{}, key::A, {'a'}},
        {{key::LeftShift}, key::A, {'A'}},
        {{key::RightShift}, key::Digit1, {'!'}},
        {{key::LeftCtrl}, key::C, {3}},
        {{key::RightCtrl}, key::Z, {26}},
        {{key::LeftAlt}, key::X, {0, 0x2D}},
        {{}, key::Enter, {13}},
        {{}, key::KeypadEnter, {13}},
        {{}, key::Esc, {27}},
        {{}, key::Tab, {9}},
        {{key::LeftShift}, key::Tab, {0, 15}},
        {{}, key::Backspace, {8}},
        {{}, key::Space, {32}},
        {{}, key::Up, {0, 72}},
        {{}, key::Down, {0, 80}},
        {{}, key::Left, {0, 75}},
        {{}, key::Right, {0, 77}},
        {{}, key::Keypad2, {0, 80}},
        {{}, key::Home, {0, 71}},
        {{}, key::End, {0, 79}},
        {{}, key::PageUp, {0, 73}},
        {{}, key::PageDown, {0, 81}},
        {{}, key::Insert, {0, 82}},
        {{}, key::Delete, {0, 83}},
        {{key::LeftCtrl}, key::End, {0, 117}},
        {{key::RightCtrl}, key::Keypad1, {0, 117}},
        {{key::LeftCtrl}, key::Home, {0, 119}},
        {{}, key::F1, {0, 59}},
        {{}, key::F10, {0, 68}},
        {{key::LeftShift}, key::F1, {0, 84}},
        {{key::LeftCtrl}, key::F1 + 1, {0, 95}},
        {{key::LeftAlt}, key::F10, {0, 113}},
        {{key::LeftShift}, key::Digit0 - 2, {'*'}}, // Shift+8
        {{key::LeftShift}, key::Slash, {'?'}},
        {{}, key::LeftShift, {}},
        {{}, key::RightCtrl, {}},
        {{}, key::LeftAlt, {}},
        {{key::LeftCtrl, key::LeftAlt}, key::Delete, {}},
    };
    for (const KeyCase& c : cases) {
        for (int k : c.held)
            keyDown(k);
        keyDown(c.key);
        keyUp(c.key);
        for (int k : c.held)
            keyUp(k);
        EXPECT_EQ(drain(), c.bytes) << "key " << c.key;
    }
}

TEST_F(MachineTest, ShiftByteFollowsTheKeysHeldNow) {
    struct Case {
        std::vector<int> held;
        int byte;
    };
    const Case cases[] = {
        {{}, 0},
        {{key::RightShift}, 1},
        {{key::LeftShift}, 2},
        {{key::LeftShift, key::RightShift}, 3},
        {{key::LeftCtrl}, 4},
        {{key::RightCtrl, key::LeftShift}, 6},
        {{key::LeftAlt}, 8},
        {{key::RightAlt, key::RightCtrl, key::RightShift}, 13},
    };
    for (const Case& c : cases) {
        for (int k : c.held)
            keyDown(k);
        EXPECT_EQ(dos::shiftState(), c.byte);
        machine::releaseKeys();
        EXPECT_EQ(dos::shiftState(), 0);
    }
    EXPECT_TRUE(drain().empty()) << "modifiers alone give no key";
}

// The buffer holds 15 keystrokes whatever the key: one byte for an ordinary key, two (0, then
// the scan code) for a key without a character code.
TEST_F(MachineTest, TypematicRepeatAndAFullBuffer) {
    const std::pair<int, std::vector<int>> cases[] = {{key::B, {'b'}}, {key::Up, {0, 72}}};
    for (const auto& [k, stroke] : cases) {
        for (int i = 0; i < 40; ++i)
            keyDown(k); // held: the keyboard repeats it
        std::vector<int> expected;
        for (int i = 0; i < 15; ++i)
            expected.insert(expected.end(), stroke.begin(), stroke.end());
        EXPECT_EQ(drain(), expected) << "the buffer drops what does not fit, key " << k;
    }

    // A keystroke leaves the buffer when its first byte is read; its scan code waits outside.
    for (int i = 0; i < 15; ++i)
        keyDown(key::Up);
    EXPECT_EQ(dos::getch(), 0);
    keyDown(key::B);
    keyDown(key::B); // no room for this one
    std::vector<int> expected = {72};
    for (int i = 0; i < 14; ++i)
        expected.insert(expected.end(), {0, 72});
    expected.push_back('b');
    EXPECT_EQ(drain(), expected);
}

TEST_F(MachineTest, MouseDriver) {
    EXPECT_EQ(dos::mouseReset(), -1);
    machine::mouseMove(-7, 3);
    machine::mouseMove(2, -1);
    machine::mouseButtons(3);
    int dx, dy, x, y, b;
    dos::mouseMotion(dx, dy);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, 2);
    dos::mouseMotion(dx, dy);
    EXPECT_EQ(dx, 0) << "reading empties the counters";
    EXPECT_EQ(dy, 0);
    dos::mouseStatus(x, y, b);
    EXPECT_EQ(b, 3);

    machine::install(&screen, machine::Settings{false});
    EXPECT_EQ(dos::mouseReset(), 0) << "--no-mouse: no driver";
}

} // namespace
