// The speaker on a sound device: SDL's disk driver records what would have been played.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

} // namespace

TEST_F(SdlTest, TheLandingWarbleSoundsFor22MsBetween200And250Hz) {
    char path[] = "/tmp/zarvok-audio-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    double calls = 0; // seconds the game's calls took
    {
        Env driver("SDL_AUDIODRIVER", "disk");
        Env file("SDL_DISKAUDIOFILE", path);
        open();
        dos::delay(100);
        auto start = std::chrono::steady_clock::now();
        warble(11, 200, 250); // the landing of a segment, as the game plays it
        calls = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        dos::delay(100);
        backend.reset();
    }
    std::vector<float> samples = readSamples(path);
    std::remove(path);

    size_t first = 0, last = 0;
    bool any = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > 1e-4f) {
            if (!any)
                first = i;
            last = i;
            any = true;
        }
    }
    ASSERT_TRUE(any) << "nothing was played in " << samples.size() << " samples";
    double length = (last - first + 1) / kRate;
    // 1122 changes of 20 us, and the short fade of the stop. A machine too busy to make the
    // calls in that time stretches the sweep to the time they took, and the lead and the fade.
    EXPECT_GT(length, 0.020);
    EXPECT_LT(length, std::max(0.028, calls + 0.008)) << "the calls took " << calls << " s";

    // The pitch from the sign changes of the square wave.
    std::vector<size_t> crossings;
    for (size_t i = first + 1; i <= last; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            crossings.push_back(i);
    ASSERT_GE(crossings.size(), 4u);
    double cycles = (crossings.size() - 1) / 2.0;
    double pitch = cycles / ((crossings.back() - crossings.front()) / kRate);
    EXPECT_GE(pitch, 200.0);
    EXPECT_LE(pitch, 250.0);
}
