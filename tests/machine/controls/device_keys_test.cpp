// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The key table that the window, the web page and the libretro core share: each system's name of
// a key gives the PC key that types what the key's cap says.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "machine/controls/device_keys.h"
#include "machine/controls/key_bytes.h"
#include "machine/controls/keys.h"
#include "machine_fixture.h"

namespace {

std::vector<int> typedBy(int key) {
    uint8_t out[2];
    int n = machine::translateKey(key, 0, out);
    return std::vector<int>(out, out + n);
}

// The key that both names give, or -1 when they disagree.
int keyOf(int usage, const std::string& code) {
    int byUsage = machine::keyOfUsage(usage), byCode = machine::keyOfCode(code.c_str());
    return byUsage == byCode ? byUsage : -1;
}

} // namespace

TEST(KeyTable, NamesAKeyOnlyOnce) {
    std::set<int> usages;
    std::set<std::string> codes;
    std::set<unsigned> retroCodes;
    for (const machine::KeyRow& row : machine::keyRows()) {
        EXPECT_TRUE(usages.insert(row.usage).second) << "usage " << row.usage;
        if (row.code) {
            EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        }
        for (unsigned retro : {row.retro, row.retroShifted})
            if (retro) {
                EXPECT_TRUE(retroCodes.insert(retro).second) << "libretro code " << retro;
            }
    }
}

// Letters, digits and function keys lie in runs in both namings.
TEST(KeyTable, RunsOfKeysTypeTheirCaps) {
    for (int i = 0; i < 26; ++i) {
        std::string code = std::string("Key") + static_cast<char>('A' + i);
        EXPECT_EQ(typedBy(keyOf(0x04 + i, code)), std::vector<int>{'a' + i}) << code;
    }
    for (int i = 0; i < 10; ++i) {
        char digit = static_cast<char>('0' + (i + 1) % 10);
        std::string code = std::string("Digit") + digit;
        EXPECT_EQ(typedBy(keyOf(0x1E + i, code)), std::vector<int>{digit}) << code;
    }
    for (int i = 0; i < 10; ++i) {
        std::string code = "F" + std::to_string(i + 1);
        EXPECT_EQ(typedBy(keyOf(0x3A + i, code)), (std::vector<int>{0, 0x3B + i})) << code;
    }
}

TEST(KeyTable, KeysOfTheGameTypeWhatTheBiosGives) {
    struct Case {
        int usage;
        const char* code;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {0x28, "Enter", {13}},        {0x58, "NumpadEnter", {13}},  {0x29, "Escape", {27}},
        {0x2B, "Tab", {9}},           {0x2C, "Space", {' '}},       {0x52, "ArrowUp", {0, 72}},
        {0x51, "ArrowDown", {0, 80}}, {0x50, "ArrowLeft", {0, 75}}, {0x4F, "ArrowRight", {0, 77}},
        {0x4A, "Home", {0, 71}},      {0x4D, "End", {0, 79}},       {0x60, "Numpad8", {0, 72}},
        {0x38, "Slash", {'/'}},       {0x2D, "Minus", {'-'}},       {0x2A, "Backspace", {8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedBy(keyOf(c.usage, c.code)), c.bytes) << c.code;
}

TEST_F(MachineTest, KeyTableModifiersAreTheShiftBytesKeys) {
    struct Case {
        int usage;
        const char* code;
        uint8_t bit;
    };
    const Case cases[] = {
        {0xE1, "ShiftLeft", machine::kLeftShift}, {0xE5, "ShiftRight", machine::kRightShift},
        {0xE0, "ControlLeft", machine::kCtrl},    {0xE4, "ControlRight", machine::kCtrl},
        {0xE2, "AltLeft", machine::kAlt},         {0xE6, "AltRight", machine::kAlt},
    };
    for (const Case& c : cases) {
        int key = keyOf(c.usage, c.code);
        machine::keyDown(key);
        EXPECT_EQ(dos::shiftState(), c.bit) << c.code;
        machine::keyUp(key);
    }
}

TEST(KeyTable, KeysOfNoPcKeyboardGiveNothing) {
    EXPECT_EQ(machine::keyOfUsage(0xE3), 0); // left Windows key
    EXPECT_EQ(machine::keyOfUsage(0x46), 0); // PrintScreen
    EXPECT_EQ(machine::keyOfCode("MetaLeft"), 0);
    EXPECT_EQ(machine::keyOfCode("Pause"), 0);
    EXPECT_EQ(machine::keyOfCode(""), 0);
}

// What a key types in the player's layout: a letter A-Z wherever it sits, a letter's place that
// types another ASCII character nothing, and the rest its place.
TEST(KeyTable, KeysGiveTheLetterTheyTypeAndOtherwiseTheirPlace) {
    namespace key = machine::key;
    struct Case {
        const char* what;
        int placed;
        uint32_t typed;
        int key;
    };
    const Case cases[] = {
        {"a letter at its US place", key::Q, 'q', key::Q},
        {"a letter elsewhere", key::A, 'q', key::Q},
        {"a capital (a page's key with Shift)", key::A, 'Q', key::Q},
        {"a letter where US has punctuation", key::Semicolon, 'm', key::M},
        {"a letter at a place of no US key", 0, 'x', key::X},
        {"punctuation at a letter's place", key::M, ',', 0},
        {"punctuation elsewhere", key::Digit1, '&', key::Digit1},
        {"a letter beyond ASCII (Cyrillic)", key::Q, 0x439, key::Q},
        {"a key that types nothing", key::Left, 0, key::Left},
        {"a modifier", key::LeftShift, 0, key::LeftShift},
        {"a control character", key::Enter, '\r', key::Enter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(machine::keyOfTyped(c.placed, c.typed), c.key) << c.what;
}
