// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The real program in the window, played from the title to the farewell with game pads alone:
// SDL's virtual game controller in the test's own process, pressed by a script that watches the
// screen between the program's calls. One pad is pulled out mid-game while it holds a button,
// another plugged in plays on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/command_line.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_backend.h"
#include "shell/entry.h"
#include "virtual_pad.h"

namespace {

// The window's backend with a script that runs at every pump and wait of the program.
class ScriptedWindow : public machine::SdlBackend {
  public:
    using SdlBackend::SdlBackend;
    std::function<void()> script;
    void pump() override {
        script();
        SdlBackend::pump();
    }
    void waitUntil(int64_t until) override {
        script();
        SdlBackend::waitUntil(until);
    }
};

// What the screen holds, by palette index.
int lit(int x0, int y0, int x1, int y1) {
    const uint8_t* vram = machine::frameBuffer();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += vram[y * 320 + x] != 0;
    return n;
}
bool isTitle() {
    return lit(0, 0, 320, 200) > 15000;
}
bool cursorAt(int row) {
    return lit(101, row, 107, row + 6) > 0;
}
bool isMenu() {
    return lit(116, 105, 200, 111) > 0 && lit(243, 42, 278, 49) == 0 && !isTitle();
}
bool isGame() {
    return lit(243, 49, 257, 56) > 0; // the level number, written after the opening flashes
}
bool optionsShown() {
    return lit(0, 187, 320, 200) > 500;
}
std::vector<uint8_t> region(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pixels.push_back(machine::frameBuffer()[y * 320 + x]);
    return pixels;
}
std::vector<uint8_t> aroundTheFort() {
    return region(72, 75, 129, 126);
}
std::vector<uint8_t> soundLabel() {
    return region(280, 194, 301, 200);
}

// Steps taken in turn, each once its condition holds; a step that waits too long fails.
class Script {
  public:
    using Clock = std::function<int64_t()>;
    explicit Script(Clock now) : now_(std::move(now)) {}

    void when(
        std::string what, std::function<bool()> ready, std::function<void()> act = [] {}) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act), 0});
    }
    void after(std::string what, int ms, std::function<void()> act) {
        steps_.push_back({std::move(what), nullptr, std::move(act), ms * 1000LL});
    }
    bool done() const { return next_ == steps_.size(); }

    void operator()() {
        if (done() || running_)
            return;
        running_ = true; // a step's own calls into SDL do not run the script again
        int64_t t = now_();
        if (since_ < 0)
            since_ = t;
        Step& step = steps_[next_];
        bool ready = step.ready ? step.ready() : t - since_ >= step.wait;
        if (ready) {
            step.act();
            ++next_;
            since_ = t;
        } else if (t - since_ > kPatienceMicros) {
            running_ = false;
            throw std::runtime_error("waited in vain for " + step.what);
        }
        running_ = false;
    }

  private:
    static constexpr int64_t kPatienceMicros = 20000000;
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        int64_t wait;
    };
    Clock now_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int64_t since_ = -1;
    bool running_ = false;
};

} // namespace

TEST(PadGame, PlaysFromTheTitleToTheFarewellWithPadsAlone) {
    char home[4096];
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(ZARVOK_DATA_DIR), 0);
    ScriptedWindow window{machine::PortOptions{}};
    machine::install(&window);
    std::unique_ptr<VirtualPad> first, second;
    Script script([&] { return window.now(); });
    window.script = [&] { script(); };
    std::vector<uint8_t> fort, sound;

    // A press of `button` on `pad`: down, and up again after 100 ms.
    auto press = [&](std::unique_ptr<VirtualPad>& pad, SDL_GameControllerButton button,
                     const char* what) {
        script.after(std::string(what) + " down", 100,
                     [&pad, button] { pad->button(button, true); });
        script.after(std::string(what) + " up", 100,
                     [&pad, button] { pad->button(button, false); });
    };

    script.when(
        "the pads started", [] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; },
        [&] { first = std::make_unique<VirtualPad>(); });
    script.when("the title", isTitle);
    press(first, SDL_CONTROLLER_BUTTON_A, "A ending the title");
    script.when("the menu", [] { return isMenu() && cursorAt(75); });
    press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down");
    script.when("the cursor on HOW TO PLAY", [] { return cursorAt(85); });
    script.after("the stick down", 100, [&] { first->axis(SDL_CONTROLLER_AXIS_LEFTY, 30000); });
    script.after("the stick back", 150, [&] { first->axis(SDL_CONTROLLER_AXIS_LEFTY, 0); });
    script.when("the cursor on EASY LEVEL", [] { return cursorAt(95); });
    press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down");
    script.when("the cursor on PLAY ZARVOK", [] { return cursorAt(105); });
    press(first, SDL_CONTROLLER_BUTTON_A, "A on PLAY ZARVOK");
    script.when("a game", isGame, [&] { fort = aroundTheFort(); });

    // LB turns the wall.
    script.after("LB held", 200, [&] { first->button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); });
    script.after("LB let go", 400,
                 [&] { first->button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false); });
    script.when("the wall turned by LB", [&] { return aroundTheFort() != fort; });

    // Pulled out while RB turns the wall: it stands still from then on.
    script.after("RB held", 100, [&] { first->button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); });
    script.after("the first pad pulled out", 300, [&] { first->pullOut(); });
    script.after("a moment after", 100, [&] { fort = aroundTheFort(); });
    script.after("the wall standing still", 400, [&] {
        if (aroundTheFort() != fort)
            throw std::runtime_error("the wall turned on after its pad was pulled out");
    });

    // Another pad plugged in plays at once: the stick turns the wall, Start opens the options,
    // X switches the sound, B closes them, Back alone does nothing, Start pressed while Back is
    // held ends the game.
    script.after("a second pad plugged in", 100, [&] {
        second = std::make_unique<VirtualPad>();
        fort = aroundTheFort();
    });
    script.after("its stick to the right", 200,
                 [&] { second->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); });
    script.after("its stick back", 400, [&] { second->axis(SDL_CONTROLLER_AXIS_LEFTX, 0); });
    script.when("the wall turned by the second pad", [&] { return aroundTheFort() != fort; });
    press(second, SDL_CONTROLLER_BUTTON_START, "Start");
    script.when("the options", optionsShown, [&] { sound = soundLabel(); });
    press(second, SDL_CONTROLLER_BUTTON_X, "X");
    script.when("the sound switched", [&] { return soundLabel() != sound; });
    press(second, SDL_CONTROLLER_BUTTON_B, "B");
    script.when("the options closed", [] { return !optionsShown(); });
    press(second, SDL_CONTROLLER_BUTTON_BACK, "Back alone");
    script.after("the game going on", 300, [] {
        if (!isGame() || isMenu())
            throw std::runtime_error("Back alone ended the game");
    });
    script.after("Back held", 100, [&] { second->button(SDL_CONTROLLER_BUTTON_BACK, true); });
    press(second, SDL_CONTROLLER_BUTTON_START, "Start with Back held");
    script.after("Back let go", 100, [&] { second->button(SDL_CONTROLLER_BUTTON_BACK, false); });
    script.when("the menu with the score",
                [] { return isMenu() && cursorAt(105) && lit(117, 30, 230, 37) > 0; });
    press(second, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down");
    press(second, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down");
    script.when("the cursor on QUIT", [] { return cursorAt(125); });
    press(second, SDL_CONTROLLER_BUTTON_A, "A on QUIT");

    testing::internal::CaptureStdout();
    std::string failure;
    try {
        Main();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::string out = testing::internal::GetCapturedStdout();
    window.script = [] {};
    EXPECT_EQ(chdir(home), 0);
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(script.done());
    EXPECT_NE(out.find("Where walls are only as strong as the hands that built them."),
              std::string::npos)
        << out;
}
