// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The speaker on a sound device: SDL's disk driver records what would have been played.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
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

// The window's backend, with the speaker's timeline as the program asks for it.
class LoggingBackend : public machine::SdlBackend {
  public:
    using SdlBackend::SdlBackend;
    void speaker(int64_t at, unsigned hz) override {
        asked.push_back({at, hz});
        SdlBackend::speaker(at, hz);
    }
    struct Change {
        int64_t at;
        unsigned hz;
    };
    std::vector<Change> asked;
};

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
    void openLogged(machine::PortOptions options = {}) {
        auto logging = std::make_unique<LoggingBackend>(options);
        log = logging.get();
        backend = std::move(logging);
        machine::install(backend.get(), machine::Settings{});
        dos::setVideoMode(0x13);
        settle();
    }
    std::vector<float> played() {
        backend.reset();
        log = nullptr;
        return readSamples(path);
    }

    std::string path;
    std::unique_ptr<Env> driver, file;
    LoggingBackend* log = nullptr;
};

// The landing of a segment, as the game plays it; returns the seconds its calls took.
double landing() {
    auto start = std::chrono::steady_clock::now();
    warble(11, 200, 250);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the program asked of the speaker for a landing, from `first` in the log on, checked
// exactly: the sweep's 1122 tones in order and then the stop, each change at least 20 us after
// the one before on the timeline (more only where the calls fell behind real time), and the
// whole no further ahead of the clock than the 4 ms the calls may lead. Returns the timeline's
// span in seconds.
double expectLandingAsked(const std::vector<LoggingBackend::Change>& asked, size_t first,
                          double calls) {
    std::vector<unsigned> tones, expected;
    for (int n = 0; n < 11; ++n) {
        for (unsigned f = 200; f <= 250; ++f)
            expected.push_back(f);
        for (unsigned f = 250; f >= 200; --f)
            expected.push_back(f);
    }
    expected.push_back(0);
    for (size_t i = first; i < asked.size(); ++i)
        tones.push_back(asked[i].hz);
    EXPECT_EQ(tones, expected);
    if (tones != expected)
        return 0;
    int64_t shortest = INT64_MAX;
    for (size_t i = first + 1; i < asked.size(); ++i)
        shortest = std::min(shortest, asked[i].at - asked[i - 1].at);
    EXPECT_EQ(shortest, 20) << "a change came sooner than 20 us after the one before";
    double span = (asked.back().at - asked[first].at) / 1e6;
    EXPECT_GE(span, 1122 * 20e-6);
    EXPECT_LE(span, calls + 0.004) << "the calls took " << calls << " s";
    return span;
}

// What the device played, against the timeline asked for: a fault, or empty. A sound thread
// that a loaded machine holds up for a while loses that much of the sweep when the renderer
// catches up with the clock (and a loaded machine stretches the timeline itself, where the calls
// fall behind), and the renderer lets a sounding tone drift by a few ms. These bounds hold
// through that, and still catch a sound lost or cut to a click, a stop never played, or another
// pitch: at least 8 ms of the sweep's 22 or more, at most 10 ms beyond its timeline.
std::string deviceFault(const Heard& heard, double span) {
    std::string length = std::to_string(heard.length() * 1000) + " ms";
    if (!heard.any)
        return "nothing was played";
    if (heard.length() < 0.008)
        return "only " + length + " of the sweep was played";
    if (heard.length() > span + 0.010)
        return length + " was played for a sweep of " + std::to_string(span * 1000) + " ms";
    if (heard.pitch < 195 || heard.pitch > 255)
        return "the sweep was played at " + std::to_string(heard.pitch) + " Hz";
    return "";
}

} // namespace

// The program's part is checked exactly; the device's, measured through the real clock, is
// measured again once before it counts as a fault.
TEST_F(DiskAudioTest, TheLandingWarbleSoundsFor22MsBetween200And250Hz) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        openLogged();
        dos::delay(100);
        double calls = landing(); // seconds the game's calls took
        dos::delay(100);
        double span = expectLandingAsked(log->asked, 0, calls);
        std::string fault = deviceFault(listen(played()), span);
        if (fault.empty())
            return;
        std::printf("attempt %d: %s\n", attempt, fault.c_str());
        if (attempt == 2)
            ADD_FAILURE() << fault << ", twice";
    }
}

TEST_F(DiskAudioTest, TheDeviceSleepsThroughSilenceAndWakesWholeForTheNextTone) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        openLogged();
        EXPECT_FALSE(backend->audio().isOpen()) << "a device opened before anything sounded";
        landing();
        EXPECT_TRUE(backend->audio().isOpen());
        dos::delay(1300);
        EXPECT_FALSE(backend->audio().isOpen()) << "the device stayed open through the silence";

        size_t first = log->asked.size();
        double calls = landing();
        EXPECT_TRUE(backend->audio().isOpen());
        dos::delay(100);
        bool handedOver = backend->audio().heardAt() >= 0;
        double span = expectLandingAsked(log->asked, first, calls);
        // The driver starts its file afresh when the device opens again: it holds the second
        // landing from its first cycle; a device that woke late would lose its start.
        std::string fault = deviceFault(listen(played()), span);
        if (!handedOver)
            fault = "the device handed over no sound within 100 ms of the sweep";
        if (fault.empty())
            return;
        std::printf("attempt %d: %s\n", attempt, fault.c_str());
        if (attempt == 2)
            ADD_FAILURE() << fault << ", twice";
    }
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The amplitude of `hz` in samples [from, to) of what the device played (Goertzel).
double amplitude(const std::vector<float>& s, size_t from, size_t to, double hz) {
    double c = 2 * std::cos(2 * kPi * hz / kRate), s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / (to - from);
}

} // namespace

// --sound speaker reaches the device: a low tone is heard mostly by its harmonics, as the small
// speaker of a PC case hardly moves at its fundamental, where the square wave's fundamental is
// three times its third harmonic.
TEST_F(DiskAudioTest, TheSoundChosenIsTheOneThatIsPlayed) {
    for (machine::SpeakerSound sound :
         {machine::SpeakerSound::Square, machine::SpeakerSound::Case}) {
        machine::PortOptions options;
        options.sound = sound;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            openLogged(options);
            dos::delay(50);
            dos::sound(150);
            dos::delay(300);
            dos::nosound();
            dos::delay(100);
            std::vector<float> samples = played();
            Heard heard = listen(samples);
            std::string fault;
            if (!heard.any || heard.length() < 0.1) {
                fault = "only " + std::to_string(heard.length() * 1000) + " ms was played";
            } else {
                size_t margin = (heard.last - heard.first) / 5;
                size_t from = heard.first + margin, to = heard.last - margin;
                double ratio =
                    amplitude(samples, from, to, 150) / amplitude(samples, from, to, 450);
                bool right = sound == machine::SpeakerSound::Square ? ratio > 2.5 : ratio < 1;
                if (!right)
                    fault = std::string(machine::speakerSoundName(sound)) +
                            ": 150 Hz against 450 Hz is " + std::to_string(ratio);
            }
            if (fault.empty())
                break;
            std::printf("attempt %d: %s\n", attempt, fault.c_str());
            if (attempt == 2)
                ADD_FAILURE() << fault << ", twice";
        }
    }
}
