// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Keys and the mouse from the window's event queue to what the game reads: console bytes, the
// shift byte, mickeys and buttons; the port's own keys never get through.
#include <cstdlib>
#include <string>
#include <vector>

#include "key_layouts.h"
#include "sdl_fixture.h"

namespace {

Uint16 modOf(SDL_Scancode held) {
    switch (held) {
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    default:
        return KMOD_NONE;
    }
}

// A key at `scancode` that types `sym` in the player's layout.
void pushTyped(SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE,
               bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// A key as the X server's layout (US) has it.
void pushKey(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    pushTyped(scancode, SDL_GetKeyFromScancode(scancode), down, mod, repeat);
}

// Presses `key` while `held` is down, as the window would report it.
void chord(SDL_Scancode held, SDL_Scancode key) {
    Uint16 mod = modOf(held);
    if (held != SDL_SCANCODE_UNKNOWN)
        pushKey(held, true, mod);
    pushKey(key, true, mod);
    pushKey(key, false, mod);
    if (held != SDL_SCANCODE_UNKNOWN)
        pushKey(held, false);
}

std::vector<int> typed() {
    std::vector<int> bytes;
    while (dos::kbhit())
        bytes.push_back(dos::getch());
    return bytes;
}

void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void pushMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

void pushButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

struct KeyCase {
    const char* name;
    SDL_Scancode held; // SDL_SCANCODE_UNKNOWN: nothing
    SDL_Scancode key;
    std::vector<int> bytes;
};

std::string caseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

} // namespace

class Keys : public SdlTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReachTheConsoleAsTheBiosGivesThem) {
    open();
    const KeyCase& c = GetParam();
    chord(c.held, c.key);
    settle();
    EXPECT_EQ(typed(), c.bytes);
    EXPECT_EQ(dos::shiftState(), 0);
}

constexpr SDL_Scancode kNothing = SDL_SCANCODE_UNKNOWN;

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeyCase{"Letter", kNothing, SDL_SCANCODE_A, {'a'}},
                      KeyCase{"ShiftedLetter", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A, {'A'}},
                      KeyCase{"RightShiftDigit", SDL_SCANCODE_RSHIFT, SDL_SCANCODE_1, {'!'}},
                      KeyCase{"CtrlLetter", SDL_SCANCODE_LCTRL, SDL_SCANCODE_C, {3}},
                      KeyCase{"Punctuation", kNothing, SDL_SCANCODE_SLASH, {'/'}},
                      KeyCase{"Enter", kNothing, SDL_SCANCODE_RETURN, {13}},
                      KeyCase{"KeypadEnter", kNothing, SDL_SCANCODE_KP_ENTER, {13}},
                      KeyCase{"Esc", kNothing, SDL_SCANCODE_ESCAPE, {27}},
                      KeyCase{"Backspace", kNothing, SDL_SCANCODE_BACKSPACE, {8}},
                      KeyCase{"Up", kNothing, SDL_SCANCODE_UP, {0, 72}},
                      KeyCase{"Down", kNothing, SDL_SCANCODE_DOWN, {0, 80}},
                      KeyCase{"KeypadUp", kNothing, SDL_SCANCODE_KP_8, {0, 72}},
                      KeyCase{"PageDown", kNothing, SDL_SCANCODE_PAGEDOWN, {0, 81}},
                      KeyCase{"CtrlEnd", SDL_SCANCODE_RCTRL, SDL_SCANCODE_END, {0, 117}},
                      KeyCase{"F3", kNothing, SDL_SCANCODE_F3, {0, 61}},
                      KeyCase{"F10", kNothing, SDL_SCANCODE_F10, {0, 68}},
                      KeyCase{"ShiftAlone", kNothing, SDL_SCANCODE_LSHIFT, {}},
                      // The port's own keys.
                      KeyCase{"CtrlF10", SDL_SCANCODE_LCTRL, SDL_SCANCODE_F10, {}},
                      KeyCase{"AltEnter", SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, {}},
                      KeyCase{"F12", kNothing, SDL_SCANCODE_F12, {}},
                      KeyCase{"F1", kNothing, SDL_SCANCODE_F1, {}},
                      KeyCase{"F2", kNothing, SDL_SCANCODE_F2, {}}),
    caseName);

class Layouts : public SdlTest, public ::testing::WithParamInterface<Layout> {};

// A key that types a letter gives the game that letter (with Shift its capital, with Ctrl its
// control code) wherever the layout puts it; the arrows and the Shifts go by their place.
TEST_P(Layouts, LettersGoByWhatTheKeySaysTheRestByPlace) {
    open();
    for (const LayoutKey& k : GetParam().keys) {
        auto place = static_cast<SDL_Scancode>(k.usage);
        auto sym = static_cast<SDL_Keycode>(k.typed);
        pushTyped(place, sym, true);
        pushTyped(place, sym, false);
        settle();
        EXPECT_EQ(typed(), k.bytes) << "the key at " << k.usage << " typing " << k.typed;
        if (!isLowerLetter(k.typed))
            continue;
        for (SDL_Scancode held : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL}) {
            pushKey(held, true, modOf(held));
            // SDL's key code is the key's own, whatever the modifiers.
            pushTyped(place, sym, true, modOf(held));
            pushTyped(place, sym, false, modOf(held));
            pushKey(held, false);
        }
        settle();
        int letter = static_cast<int>(k.typed);
        EXPECT_EQ(typed(), (std::vector<int>{letter - 'a' + 'A', letter - 'a' + 1})) << letter;
    }
    pushKey(SDL_SCANCODE_LEFT, true);
    pushKey(SDL_SCANCODE_LEFT, false);
    pushKey(SDL_SCANCODE_RIGHT, true);
    pushKey(SDL_SCANCODE_RIGHT, false);
    settle();
    EXPECT_EQ(typed(), (std::vector<int>{0, 75, 0, 77}));
    pushKey(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    settle();
    EXPECT_EQ(dos::shiftState(), 2);
    pushKey(SDL_SCANCODE_LSHIFT, false);
    pushKey(SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT);
    settle();
    EXPECT_EQ(dos::shiftState(), 1);
    pushKey(SDL_SCANCODE_RSHIFT, false);
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Layouts, ::testing::ValuesIn(keyLayouts()),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return layoutName(info.param);
                         });

TEST_F(SdlTest, HeldKeysMakeTheShiftByteAndFocusLossDropsThem) {
    open();
    pushKey(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    settle();
    EXPECT_EQ(dos::shiftState(), 2);
    pushKey(SDL_SCANCODE_RSHIFT, true, KMOD_SHIFT);
    pushKey(SDL_SCANCODE_RCTRL, true, KMOD_SHIFT | KMOD_RCTRL);
    settle();
    EXPECT_EQ(dos::shiftState(), 1 | 2 | 4);
    pushKey(SDL_SCANCODE_LSHIFT, false, KMOD_RSHIFT | KMOD_RCTRL);
    settle();
    EXPECT_EQ(dos::shiftState(), 1 | 4);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
}

TEST_F(SdlTest, RepeatsTypeAgain) {
    open();
    pushKey(SDL_SCANCODE_X, true);
    pushKey(SDL_SCANCODE_X, true, KMOD_NONE, true);
    pushKey(SDL_SCANCODE_X, true, KMOD_NONE, true);
    pushKey(SDL_SCANCODE_X, false);
    settle();
    EXPECT_EQ(typed(), (std::vector<int>{'x', 'x', 'x'}));
}

TEST_F(SdlTest, AltEnterTogglesFullscreen) {
    open();
    auto fullscreen = [this] {
        return (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    EXPECT_FALSE(fullscreen());
    chord(SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN);
    settle();
    EXPECT_TRUE(fullscreen());
    // The mouse is held in fullscreen.
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    chord(SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN);
    settle();
    EXPECT_FALSE(fullscreen());
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(typed(), std::vector<int>{});
}

TEST_F(SdlTest, TheMouseCountsMickeysOnlyWhileCaptured) {
    open(); // 960 wide: three window pixels to a mickey
    int dx = 0, dy = 0, x = 0, y = 0, buttons = 0;
    ASSERT_EQ(dos::mouseReset(), -1);

    pushMotion(30, 30);
    pushButton(SDL_BUTTON_LEFT, true);
    settle();
    dos::mouseMotion(dx, dy);
    dos::mouseStatus(x, y, buttons);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(buttons, 0) << "the click that takes the mouse is the window's";
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    pushButton(SDL_BUTTON_LEFT, false);

    pushMotion(30, -15);
    pushMotion(1, 0);
    pushMotion(1, 0);
    settle();
    dos::mouseMotion(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -5);
    pushMotion(1, 0); // the third third of a mickey
    settle();
    dos::mouseMotion(dx, dy);
    EXPECT_EQ(dx, 1);

    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_RIGHT, true);
    settle();
    dos::mouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 3);

    chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_F10);
    settle();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    dos::mouseStatus(x, y, buttons);
    EXPECT_EQ(buttons, 0) << "released: the game sees no button";
    pushMotion(60, 60);
    settle();
    dos::mouseMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(SdlTest, FocusLossReleasesTheMouse) {
    open();
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    settle();
    ASSERT_TRUE(SDL_GetRelativeMouseMode());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    settle();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(SdlTest, WithoutAMouseAClickTakesNothing) {
    machine::PortOptions options;
    options.mouse = false;
    open(options);
    EXPECT_EQ(dos::mouseReset(), 0);
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    settle();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

// Real key presses through the X server, not only SDL's queue.
TEST_F(SdlTest, KeysTypedOnTheXServerArrive) {
    open();
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    ASSERT_EQ(std::system("xdotool search --sync --name '^Zarvok$' windowfocus --sync "
                          "key --delay 30 z shift+q"),
              0);
    settle(100);
    EXPECT_EQ(typed(), (std::vector<int>{'z', 'Q'}));
}
