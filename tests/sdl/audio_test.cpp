// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The speaker on a sound device: SDL's disk driver records what would have been played.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "field/wall_parts.h"
#include "sdl_fixture.h"

namespace {

// What the backend asks of the device: 32-bit float samples, one channel, 48000 a second.
constexpr double kRate = 48000;

std::vector<float> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class Env {
  public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~Env() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Where the speaker sounded in what the device played, and at what pitch.
struct Heard {
    bool any = false;
    size_t first = 0, last = 0; // samples
    double pitch = 0;           // from the sign changes of the square wave
    double length() const { return (last - first + 1) / kRate; }
};

Heard listen(const std::vector<float>& samples) {
    Heard heard;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > 1e-4f) {
            if (!heard.any)
                heard.first = i;
            heard.last = i;
            heard.any = true;
        }
    }
    std::vector<size_t> crossings;
    for (size_t i = heard.first + 1; heard.any && i <= heard.last; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            crossings.push_back(i);
    if (crossings.size() >= 4) {
        double cycles = (crossings.size() - 1) / 2.0;
        heard.pitch = cycles / ((crossings.back() - crossings.front()) / kRate);
    }
    return heard;
}

// The samples SDL's disk driver wrote into a file of the test's own.
class DiskAudioTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        char pattern[] = "/tmp/zarvok-audio-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path = pattern;
        driver = std::make_unique<Env>("SDL_AUDIODRIVER", "disk");
        file = std::make_unique<Env>("SDL_DISKAUDIOFILE", path);
    }
    void TearDown() override {
        SdlTest::TearDown();
        driver.reset();
        file.reset();
        std::remove(path.c_str());
    }
    std::vector<float> played() {
        backend.reset();
        return readSamples(path);
    }

    std::string path;
    std::unique_ptr<Env> driver, file;
};

// The landing of a segment, as the game plays it; returns the seconds its calls took.
double landing() {
    auto start = std::chrono::steady_clock::now();
    warble(11, 200, 250);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST_F(DiskAudioTest, TheLandingWarbleSoundsFor22MsBetween200And250Hz) {
    open();
    dos::delay(100);
    double calls = landing(); // seconds the game's calls took
    dos::delay(100);
    Heard heard = listen(played());

    ASSERT_TRUE(heard.any) << "nothing was played";
    // 1122 changes of 20 us, and the short fade of the stop. A machine too busy to make the
    // calls in that time stretches the sweep to the time they took, and the lead and the fade.
    EXPECT_GT(heard.length(), 0.020);
    EXPECT_LT(heard.length(), std::max(0.028, calls + 0.008)) << "the calls took " << calls << " s";
    EXPECT_GE(heard.pitch, 200.0);
    EXPECT_LE(heard.pitch, 250.0);
}

TEST_F(DiskAudioTest, TheDeviceSleepsThroughSilenceAndWakesWholeForTheNextTone) {
    open();
    EXPECT_FALSE(backend->audio().isOpen()) << "a device opened before anything sounded";
    landing();
    EXPECT_TRUE(backend->audio().isOpen());
    dos::delay(1300);
    EXPECT_FALSE(backend->audio().isOpen()) << "the device stayed open through the silence";

    double calls = landing();
    EXPECT_TRUE(backend->audio().isOpen());
    dos::delay(100);
    EXPECT_GE(backend->audio().heardAt(), 0);
    // The driver starts its file afresh when the device opens again: it holds the second
    // landing, whole, from its first cycle.
    Heard heard = listen(played());
    ASSERT_TRUE(heard.any) << "nothing was played after the silence";
    EXPECT_GT(heard.length(), 0.020);
    EXPECT_LT(heard.length(), std::max(0.028, calls + 0.008)) << "the calls took " << calls << " s";
    EXPECT_GE(heard.pitch, 200.0);
    EXPECT_LE(heard.pitch, 250.0);
}
