// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core driven as Debian's RetroArch 1.14 drives it: the environment set again once the game
// is loaded, by callbacks that answer nothing; and its default keyboard binding of the RetroPad
// with game focus off, where a key is both a key of the keyboard and a button of the pad.
#include <cstdint>
#include <vector>

#include "checks.h"

namespace {

// What the picture shows in [x0, x1) x [y0, y1): pixels lit, or of one colour (0RGB).
int lit(int x0, int y0, int x1, int y1) {
    if (frontend.picture.size() != 320 * 200)
        return 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += (frontend.picture[y * 320 + x] & 0xFFFFFF) != 0;
    return n;
}
int count(uint32_t colour, int x0, int y0, int x1, int y1) {
    if (frontend.picture.size() != 320 * 200)
        return 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += (frontend.picture[y * 320 + x] & 0xFFFFFF) == colour;
    return n;
}
// The upper dial's "LEVEL" in light blue: a game, its options open or not.
bool inGame() {
    return count(0x5555FF, 243, 42, 278, 49) >= 40;
}
// "PLAY ZARVOK", no dial, and the score line of the game just played.
bool menuWithScore() {
    return lit(116, 105, 200, 111) > 0 && lit(243, 42, 278, 49) == 0 && lit(117, 30, 230, 37) > 0;
}

void frames(int n, const FrameEvents& events = {}) {
    for (int i = 0; i < n; ++i)
        frontend.frame(events);
}

// A key of RetroArch's default keyboard binding of the RetroPad.
struct BoundKey {
    const char* name;
    unsigned code;      // RETROK_
    uint32_t character; // what it types
    unsigned button;    // RETRO_DEVICE_ID_JOYPAD_
};

constexpr BoundKey kBoundKeys[] = {
    {"Up", RETROK_UP, 0, RETRO_DEVICE_ID_JOYPAD_UP},
    {"Down", RETROK_DOWN, 0, RETRO_DEVICE_ID_JOYPAD_DOWN},
    {"Left", RETROK_LEFT, 0, RETRO_DEVICE_ID_JOYPAD_LEFT},
    {"Right", RETROK_RIGHT, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT},
    {"z", RETROK_z, 'z', RETRO_DEVICE_ID_JOYPAD_B},
    {"x", RETROK_x, 'x', RETRO_DEVICE_ID_JOYPAD_A}, // Esc: the options open
    {"a", RETROK_a, 'a', RETRO_DEVICE_ID_JOYPAD_Y},
    {"s", RETROK_s, 's', RETRO_DEVICE_ID_JOYPAD_X},
    {"q", RETROK_q, 'q', RETRO_DEVICE_ID_JOYPAD_L},
    {"w", RETROK_w, 'w', RETRO_DEVICE_ID_JOYPAD_R},
    {"Enter", RETROK_RETURN, 13, RETRO_DEVICE_ID_JOYPAD_START}, // and close again
    {"Right Shift", RETROK_RSHIFT, 0, RETRO_DEVICE_ID_JOYPAD_SELECT},
};

// The key going down (or up), and the button it is bound to held from then on (or let go).
FrameEvents keyAndButton(const BoundKey& k, bool down, unsigned held) {
    FrameEvents e;
    e.keys.push_back({down, k.code, down ? k.character : 0});
    e.pad = held;
    return e;
}

// Past the title, PLAY at EASY, until the level's opening flashes are over.
void startGame() {
    startCore();
    frontend.picture.clear(); // the last run's
    Session start;
    start.type(100, RETROK_SPACE, ' ').type(160, RETROK_p, 'p');
    for (int n = 1; n < 700 && !inGame(); ++n)
        frontend.frame(start.at(n));
    frames(60);
    expect(inGame(), "no game started");
}

} // namespace

void checkRetroArchEnvironment() {
    startCore();
    frontend.setEnvironmentAgainAsRetroArch();
    frames(60);
    // A damaged state is refused with a line in the log the frontend gave first.
    std::vector<uint8_t> zeros(frontend.core.serialize_size());
    size_t before = frontend.logged();
    expect(!frontend.core.unserialize(zeros.data(), zeros.size()), "a state of zeros was loaded");
    expect(frontend.logged() > before &&
               frontend.log.back().find("the save state is not loaded") != std::string::npos,
           "after the environment was set again, the refusal of a damaged state is not in the log");
    // The environment answers again, and the core asks it: the frame rate changed in the options.
    frontend.rate = "70.086";
    frontend.optionsChanged = true;
    frames(1);
    expect(frontend.fps > 70 && frontend.fps < 70.1,
           "after the environment was set again, the core no longer reads its options");
    stopCore();
}

void checkRetroArchKeys() {
    // The game ends 25 ticks after Ctrl+End, its picture unchanged until then: each key is
    // tapped, both as the key and as its button, in a game of its own, which must still be on
    // two seconds later.
    for (const BoundKey& k : kBoundKeys) {
        startGame();
        frontend.frame(keyAndButton(k, true, 1u << k.button));
        frames(5, FrameEvents{{}, 1u << k.button});
        frontend.frame(keyAndButton(k, false, 0));
        frames(120);
        expect(inGame() && !frontend.shutdownAsked,
               std::string(k.name) + ", tapped with game focus off, ended the game");
        stopCore();
    }
    // Right Shift held for two seconds, as a long turn clockwise; then the deliberate act:
    // Enter (Start) pressed while Right Shift (Select) is held.
    const BoundKey& rightShift = kBoundKeys[11];
    const BoundKey& enter = kBoundKeys[10];
    const unsigned select = 1u << RETRO_DEVICE_ID_JOYPAD_SELECT;
    const unsigned start = 1u << RETRO_DEVICE_ID_JOYPAD_START;
    startGame();
    frontend.frame(keyAndButton(rightShift, true, select));
    frames(120, FrameEvents{{}, select});
    frontend.frame(keyAndButton(rightShift, false, 0));
    frames(120);
    expect(inGame(), "Right Shift held for two seconds ended the game");
    frontend.frame(keyAndButton(rightShift, true, select));
    frames(10, FrameEvents{{}, select});
    frontend.frame(keyAndButton(enter, true, select | start));
    frames(5, FrameEvents{{}, select | start});
    frontend.frame(keyAndButton(enter, false, select));
    frontend.frame(keyAndButton(rightShift, false, 0));
    for (int n = 0; n < 300 && !menuWithScore(); ++n)
        frames(1);
    expect(menuWithScore(), "Enter pressed while Right Shift was held did not end the game");
    expect(!frontend.shutdownAsked, "the game's end closed the core");
    stopCore();
}
