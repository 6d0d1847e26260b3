// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The web speaker's feed: the timeline rendered up to the clock and sent to the page, nothing
// while silent, a stop's fade sent in full. Runs natively; the page is a recorder here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/speaker.h"
#include "machine/web/audio.h"
#include "machine/web/page.h"

namespace {

std::vector<std::vector<float>> sent;

float peak(const std::vector<float>& samples, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(samples[i]));
    return p;
}

constexpr int kRate = 48000;
constexpr size_t kPerMilli = kRate / 1000;

class WebAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        sent.clear();
        audio.start(kRate, 0);
    }
    machine::web::Audio audio;
};

} // namespace

extern "C" void zarvok_page_play(const float* samples, int frames) {
    sent.emplace_back(samples, samples + frames);
}

TEST_F(WebAudio, SilenceSendsNothing) {
    audio.feed(10000);
    audio.feed(50000);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(audio.sounding());
}

TEST_F(WebAudio, ATonePlaysFromItsStampUpToTheClock) {
    audio.feed(10000);
    audio.change(12000, 1000);
    EXPECT_TRUE(audio.sounding());
    audio.feed(20000);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<float>& s = sent[0];
    ASSERT_EQ(s.size(), 10 * kPerMilli); // 10 ms, from the last feed to the clock
    EXPECT_EQ(peak(s, 0, 2 * kPerMilli), 0.0f) << "nothing before the stamp";
    EXPECT_GT(peak(s, 5 * kPerMilli, s.size()), 0.15f) << "the tone at full volume";
}

TEST_F(WebAudio, AStopFadesOutThenNothingIsSent) {
    audio.change(1000, 1000);
    audio.feed(10000);
    audio.change(15000, 0);
    audio.feed(20000);
    EXPECT_GT(peak(sent.back(), 0, 5 * kPerMilli), 0.15f);
    EXPECT_EQ(sent.back().back(), 0.0f) << "faded out within 5 ms";
    audio.feed(30000); // a silent stretch is sent once, and shows the fade is over
    EXPECT_FALSE(audio.sounding());
    size_t count = sent.size();
    audio.feed(40000);
    EXPECT_EQ(sent.size(), count);
}

TEST_F(WebAudio, ALongWaitSendsNoMoreThanTheWorkletKeeps) {
    audio.change(1000, 1000);
    audio.feed(2000000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 100 * kPerMilli);
}

// What the page is sent is the shared renderer's, sample for sample, in either sound; the
// page's switch changes it from the next feed on.
TEST_F(WebAudio, SendsTheSpeakersSamplesInTheSoundChosen) {
    audio.choose(machine::SpeakerSound::Case);
    machine::Speaker alone(kRate, machine::SpeakerSound::Case);
    auto both = [&](int64_t at, unsigned hz) {
        audio.change(at, hz);
        alone.change(at, hz);
    };
    int64_t t = 5000;
    for (int n = 0; n < 31; ++n) { // the level's buzz
        for (unsigned f = 100; f <= 200; ++f)
            both(t += 20, f);
        for (unsigned f = 200; f >= 100; --f)
            both(t += 20, f);
    }
    both(t += 20, 0);
    for (int64_t now = 4000; now <= 200000; now += 4000)
        audio.feed(now);
    EXPECT_FALSE(audio.sounding()) << "the case's ringing has died away";
    std::vector<float> fed;
    for (const std::vector<float>& chunk : sent)
        fed.insert(fed.end(), chunk.begin(), chunk.end());
    ASSERT_GE(fed.size(), 140 * kPerMilli) << "the buzz and its fade";
    std::vector<float> rendered(fed.size()); // from the start of the timeline, as the page's
    alone.render(rendered.data(), rendered.size());
    EXPECT_EQ(fed, rendered);
    EXPECT_GT(peak(fed, 0, fed.size()), 0.3f) << "louder at its peaks than the square's 0.18";

    // Switched back, the next tone is the square wave's.
    sent.clear();
    audio.choose(machine::SpeakerSound::Square);
    audio.change(210000, 150);
    audio.change(260000, 0);
    audio.feed(300000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(peak(sent[0], 0, sent[0].size()), 0.18f, 0.001f);
}
