// How the program ends: no display, a signal, the window's close button. Each case runs in a
// child process of its own.
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include <chrono>

#include "sdl_fixture.h"
#include "x11_window.h"

namespace {

[[noreturn]] void runGame(const char* display, const char* driver) {
    if (display)
        setenv("DISPLAY", display, 1);
    else
        unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (driver)
        setenv("SDL_VIDEODRIVER", driver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    machine::SdlBackend backend{machine::PortOptions{}};
    machine::install(&backend);
    dos::setVideoMode(0x13);
    std::fprintf(stderr, "window open\n");
    std::exit(42);
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// The child runs this program afresh up to the statement, so the backend's signal watcher
// thread is its own and not lost in a fork.
class Process : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Process, NoDisplayGivesOneLineAndStatus1) {
    EXPECT_EXIT(runGame(nullptr, nullptr), ::testing::ExitedWithCode(1),
                ::testing::Eq(std::string(
                    "zarvok: cannot open a window: no display (DISPLAY/WAYLAND_DISPLAY unset)\n")));
}

TEST_F(Process, AnUnreachableDisplayGivesOneLineAndStatus1) {
    EXPECT_EXIT(runGame(":1017", nullptr), ::testing::ExitedWithCode(1),
                ::testing::MatchesRegex("zarvok: cannot open a window: [^\n]+\n"));
}

TEST_F(Process, AChosenVideoDriverIsHonoured) {
    EXPECT_EXIT(runGame(nullptr, "offscreen"), ::testing::ExitedWithCode(42), "window open");
}

struct SignalCase {
    int signal;
    int status;
};

class Signals : public Process, public ::testing::WithParamInterface<SignalCase> {};

// Mid-tone, inside a long wait: the program ends at once with 128 + the signal.
TEST_P(Signals, EndTheProgramPromptly) {
    auto start = Clock::now();
    EXPECT_EXIT(
        {
            machine::SdlBackend backend{machine::PortOptions{}};
            machine::install(&backend);
            dos::setVideoMode(0x13);
            dos::sound(440);
            kill(getpid(), GetParam().signal);
            dos::delay(60000);
            std::exit(42);
        },
        ::testing::ExitedWithCode(GetParam().status), "");
    EXPECT_LT(secondsSince(start), 20.0) << "the signal waited for the end of the delay";
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, Signals,
                         ::testing::Values(SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}));

TEST_F(Process, CloseButtonEndsTheProgramWithStatus0) {
    auto start = Clock::now();
    EXPECT_EXIT(
        {
            machine::SdlBackend backend{machine::PortOptions{}};
            machine::install(&backend);
            dos::setVideoMode(0x13);
            dos::delay(50);
            sendCloseRequest(backend.window());
            dos::delay(60000);
            std::exit(42);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_LT(secondsSince(start), 20.0);
}

TEST_F(Process, CloseButtonEndsABusyPollingLoop) {
    EXPECT_EXIT(
        {
            machine::SdlBackend backend{machine::PortOptions{}};
            machine::install(&backend);
            dos::setVideoMode(0x13);
            dos::delay(50);
            sendCloseRequest(backend.window());
            for (int i = 0; i < 1000000000; ++i) // the game's menu loop: poll, poll, poll
                dos::kbhit();
            std::exit(42);
        },
        ::testing::ExitedWithCode(0), "");
}
