// Without a sound device the game plays silent: nothing is said, and every sound still takes
// the time it takes with a device, so the game's pace is the same.
#include <chrono>
#include <cstdlib>

#include "field/wall_parts.h"
#include "sdl_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class NoAudioDevice : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (const char* driver = std::getenv("SDL_AUDIODRIVER"))
            saved = driver;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    void TearDown() override {
        SdlTest::TearDown();
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
    }
    std::string saved;
};

} // namespace

TEST_F(NoAudioDevice, TheGameRunsSilentAtItsOwnPace) {
    testing::internal::CaptureStderr();
    open();
    ASSERT_NE(window(), nullptr);

    // The landing warble: 1122 changes of 20 us each, held back to real time.
    auto start = Clock::now();
    warble(11, 200, 250);
    double warble = secondsSince(start);
    // The calls may run 4 ms ahead of the sound they make.
    EXPECT_GE(warble, 0.0224 - 0.0041);

    long before = dos::clock();
    dos::delay(1000);
    EXPECT_GE(dos::clock() - before, 18) << "the clock runs on";

    backend.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
