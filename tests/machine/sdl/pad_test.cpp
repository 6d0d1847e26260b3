// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Game pads in the window: SDL's game controllers, started after the first frame, each control
// giving the keys of the pad's table, sticks and triggers past half their travel, a held button
// repeating, pads plugged in and pulled out at any time, and device events that name no pad.
#include <string>
#include <vector>

#include "machine/controls/held_keys.h"
#include "sdl_fixture.h"
#include "typed_keys.h"
#include "virtual_pad.h"

namespace {

constexpr int kTriggerRest = -32768, kTriggerFull = 32767;

class Pads : public SdlTest {
  protected:
    // The window's first frame is out: the pads start at the backend's next wait.
    void open() {
        SdlTest::open();
        for (int i = 0; i < 100 && !SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i)
            settle(20);
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "pads start after the first frame";
    }
    static void pushDeviceEvent(Uint32 type, Sint32 which) {
        SDL_Event event{};
        event.type = type;
        event.cdevice.which = which;
        SDL_PushEvent(&event);
    }
};

struct PadCase {
    const char* name;
    int button; // SDL_GameControllerButton, or -1
    int axis;   // SDL_GameControllerAxis when button is -1
    int value;  // the axis pushed this far
    std::vector<int> bytes;
    int shift;
};

class PadRows : public Pads, public ::testing::WithParamInterface<PadCase> {};

} // namespace

TEST_F(Pads, StartOnlyAfterTheFirstFrame) {
    backend = std::make_unique<machine::SdlBackend>(machine::PortOptions{});
    machine::install(backend.get());
    settle();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "no window yet";
    dos::setVideoMode(0x13);
    for (int i = 0; i < 100 && !SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i)
        settle(20);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

TEST_P(PadRows, GiveTheKeysOfTheTable) {
    open();
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    settle();
    const PadCase& c = GetParam();
    auto axis = static_cast<SDL_GameControllerAxis>(c.axis);
    bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (c.button >= 0)
        pad.button(static_cast<SDL_GameControllerButton>(c.button), true);
    else
        pad.axis(axis, c.value);
    settle();
    EXPECT_EQ(typedKeys(), c.bytes);
    EXPECT_EQ(dos::shiftState(), c.shift);
    if (c.button >= 0)
        pad.button(static_cast<SDL_GameControllerButton>(c.button), false);
    else
        pad.axis(axis, trigger ? kTriggerRest : 0);
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, PadRows,
    ::testing::Values(
        PadCase{"A", SDL_CONTROLLER_BUTTON_A, 0, 0, {13}, 0},
        PadCase{"B", SDL_CONTROLLER_BUTTON_B, 0, 0, {27}, 0},
        PadCase{"Start", SDL_CONTROLLER_BUTTON_START, 0, 0, {27}, 0},
        PadCase{"X", SDL_CONTROLLER_BUTTON_X, 0, 0, {'s'}, 0},
        PadCase{"Y", SDL_CONTROLLER_BUTTON_Y, 0, 0, {'m'}, 0},
        PadCase{"Back", SDL_CONTROLLER_BUTTON_BACK, 0, 0, {}, 0},
        PadCase{"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, {}, 2},
        PadCase{"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, {}, 1},
        PadCase{"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, {0, 72}, 0},
        PadCase{"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, {0, 80}, 0},
        PadCase{"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, {}, 2},
        PadCase{"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, {}, 1},
        PadCase{"Guide", SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, {}, 0},
        PadCase{"LeftTrigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerFull, {}, 4},
        PadCase{"RightTrigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerFull, {}, 4},
        PadCase{"TriggerWithinHalf", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1000, {}, 0},
        PadCase{"StickLeft", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, {}, 2},
        PadCase{"StickRight", -1, SDL_CONTROLLER_AXIS_LEFTX, 20000, {}, 1},
        PadCase{"StickUp", -1, SDL_CONTROLLER_AXIS_LEFTY, -20000, {0, 72}, 0},
        PadCase{"StickDown", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767, {0, 80}, 0},
        PadCase{"StickWithinHalf", -1, SDL_CONTROLLER_AXIS_LEFTX, 16000, {}, 0},
        PadCase{"RightStick", -1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}, 0}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(Pads, APadPulledOutLetsGoAndOnePluggedInPlaysAtOnce) {
    open();
    auto first = std::make_unique<VirtualPad>();
    settle();
    first->button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    first->button(SDL_CONTROLLER_BUTTON_BACK, true);
    settle();
    first->button(SDL_CONTROLLER_BUTTON_START, true); // after Back: Ctrl+End
    settle();
    EXPECT_EQ(dos::shiftState(), 2 | 4);
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 117}));
    first.reset(); // pulled out, buttons held
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
    settle(machine::kTypematicDelayMicros / 1000 + 100);
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "End no longer repeats";

    VirtualPad second;
    settle();
    second.button(SDL_CONTROLLER_BUTTON_A, true);
    settle();
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
}

TEST_F(Pads, TwoPadsHoldAKeyUntilBothLetGo) {
    open();
    VirtualPad one, two;
    settle();
    one.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    two.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    settle();
    one.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    settle();
    EXPECT_EQ(dos::shiftState(), 1);
    two.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
}

// A held button repeats as a held key does: after 500 ms, 10.9 times a second.
TEST_F(Pads, AHeldButtonRepeatsAsAHeldKey) {
    open();
    VirtualPad pad;
    settle();
    int64_t pressed = backend->now();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    settle(1200);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    int64_t held = backend->now() - pressed;
    std::vector<int> bytes = typedKeys();
    ASSERT_EQ(bytes.size() % 2, 0u);
    for (size_t i = 0; i < bytes.size(); i += 2)
        EXPECT_EQ((std::vector<int>{bytes[i], bytes[i + 1]}), (std::vector<int>{0, 80}));
    long presses = static_cast<long>(bytes.size() / 2);
    long most = 1 + (held - machine::kTypematicDelayMicros) / machine::kTypematicPeriodMicros + 1;
    EXPECT_GE(presses, most - 2) << "held " << held << " us";
    EXPECT_LE(presses, most);
    settle(300);
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "let go, it repeats no more";
}

TEST_F(Pads, LetGoWhenTheWindowLosesTheKeyboard) {
    open();
    VirtualPad pad;
    settle();
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    settle();
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 72}));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    settle(machine::kTypematicDelayMicros / 1000 + 100);
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "nothing repeats";
}

// Events that name no pad, or a pad twice, or no control, change nothing; the real pad plays on.
TEST_F(Pads, EventsThatNameNoPadDoNothing) {
    open();
    VirtualPad pad;
    settle();
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    settle();
    pushDeviceEvent(SDL_CONTROLLERDEVICEADDED, 99);      // no such device
    pushDeviceEvent(SDL_CONTROLLERDEVICEADDED, -1);      // nor this
    pushDeviceEvent(SDL_CONTROLLERDEVICEADDED, 0);       // the pad open already
    pushDeviceEvent(SDL_CONTROLLERDEVICEREMOVED, 12345); // never plugged in
    pushDeviceEvent(SDL_CONTROLLERDEVICEREMOVED, -7);
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.which = 4242; // never plugged in
    press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    press.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&press);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 4242;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    SDL_PushEvent(&axis);
    settle();
    EXPECT_EQ(dos::shiftState(), 1) << "the pad still holds Right Shift";
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    settle();
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{13});
    pad.pullOut();
    settle();
    pushDeviceEvent(SDL_CONTROLLERDEVICEREMOVED, 0); // gone already
    settle();
    EXPECT_EQ(typedKeys(), std::vector<int>{});
}
