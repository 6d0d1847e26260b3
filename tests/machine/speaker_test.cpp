// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The speaker rendered from its timeline: the square wave, and the same through the small
// speaker of a PC case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/speaker.h"

namespace {

using machine::Speaker;
using machine::SpeakerSound;

constexpr double kPi = 3.14159265358979323846;

constexpr SpeakerSound kSounds[] = {SpeakerSound::Square, SpeakerSound::Case};

const char* nameOf(SpeakerSound sound) {
    return machine::speakerSoundName(sound);
}

std::vector<float> render(Speaker& speaker, size_t n) {
    std::vector<float> s(n);
    speaker.render(s.data(), s.size());
    return s;
}

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += double{v} * v;
    return std::sqrt(sum / s.size());
}

// The game's warble: each frequency from low to high and back, `times` over, 20 us apart, then
// off. The level's buzz is warble(31, 100, 200); a landing warble(11, 200, 250).
int64_t warble(Speaker& speaker, int64_t t, int times, unsigned low, unsigned high) {
    for (int n = 0; n < times; ++n) {
        for (unsigned f = low; f <= high; ++f)
            speaker.change(t += 20, f);
        for (unsigned f = high; f >= low; --f)
            speaker.change(t += 20, f);
    }
    speaker.change(t += 20, 0);
    return t;
}

// The lag, in samples, at which the wave in [from, to) first comes back to itself: the first
// peak of its autocorrelation that reaches nine tenths of the wave's power.
size_t period(const std::vector<float>& s, size_t from, size_t to) {
    double power = 0;
    for (size_t i = from; i < to; ++i)
        power += double{s[i]} * s[i];
    for (size_t lag = 2; lag < (to - from) / 2; ++lag) {
        auto at = [&](size_t l) {
            double c = 0;
            for (size_t i = from; i + l < to; ++i)
                c += double{s[i]} * s[i + l];
            return c / power * (to - from) / (to - from - l);
        };
        if (at(lag) > 0.9 && at(lag) >= at(lag - 1) && at(lag) >= at(lag + 1))
            return lag;
    }
    return 0;
}

// The power of `s` in [lo, hi) hertz, summed over lines 10 Hz apart (Goertzel).
double bandPower(const std::vector<float>& s, int rate, double lo, double hi) {
    double sum = 0;
    for (double f = lo; f < hi; f += 10) {
        double c = 2 * std::cos(2 * kPi * f / rate), s1 = 0, s2 = 0;
        for (float v : s) {
            double s0 = v + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        sum += s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    return sum;
}

double decibels(double powerRatio) {
    return 10 * std::log10(powerRatio);
}

// Where a sound is heard: from its first to its last sample above a hundredth of its peak.
struct Span {
    size_t first = 0, last = 0;
};

Span heard(const std::vector<float>& s) {
    Span span;
    float floor = peak(s) / 100;
    bool any = false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > floor) {
            span.first = any ? span.first : i;
            span.last = i;
            any = true;
        }
    return span;
}

// The largest step from one sample to the next in [from, to).
float largestStep(const std::vector<float>& s, size_t from, size_t to) {
    float step = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

class EachSound : public ::testing::TestWithParam<SpeakerSound> {};

TEST_P(EachSound, ToneHasItsPitchAndSilenceIsSilent) {
    Speaker speaker(48000, GetParam());
    speaker.change(100000, 440);
    speaker.change(600000, 0);
    std::vector<float> s = render(speaker, 48000);
    EXPECT_EQ(peak(s, 0, 4800), 0.0f);
    EXPECT_EQ(period(s, 9600, 28800), 109u) << "48000 / 440";
    // The square's stop has faded out in 2 ms; the case rings on for a little more, and then
    // is silent exactly.
    size_t quiet = GetParam() == SpeakerSound::Square ? 200 : 48 * 25;
    EXPECT_EQ(peak(s, 28800 + quiet), 0.0f);
    EXPECT_TRUE(speaker.silent());
}

TEST_P(EachSound, StartsAndStopsWithoutClicksAndStaysModest) {
    Speaker speaker(48000, GetParam());
    speaker.change(0, 1000);
    speaker.change(100000, 0);
    std::vector<float> s = render(speaker, 9600);
    float top = peak(s, 1);
    EXPECT_LT(top, GetParam() == SpeakerSound::Square ? 0.3f : 0.8f);
    EXPECT_LT(std::fabs(s[0]), top * 0.1f) << "the start ramps up";
    EXPECT_LT(std::fabs(s[4801]), top) << "the stop ramps down";
    EXPECT_GT(std::fabs(s[4801]), 0.0f);
}

// Across a change of 1 Hz the wave goes on as the old tone's would have, as the pitch has only
// just begun to tell.
TEST_P(EachSound, PhaseRunsOnAcrossAChange) {
    Speaker changed(48000, GetParam()), held(48000, GetParam());
    changed.change(0, 300);
    held.change(0, 300);
    changed.change(52000, 301); // 0.6 of a cycle: in the low half, edges 16 samples either side
    std::vector<float> a = render(changed, 4800), b = render(held, 4800);
    for (size_t i = 2490; i < 2510; ++i)
        EXPECT_LT(std::fabs(a[i] - b[i]), peak(b) / 50) << "no jump at the change, sample " << i;
}

TEST_P(EachSound, SkippingLeavesItWhereRenderingWould) {
    // Tones and silences of every length, a sweep among them; skipped to points in a tone, in a
    // fade-out and in a long silence, and rendered on from there, sample for sample the same.
    auto timeline = [](Speaker& speaker) {
        speaker.change(1000, 440);
        speaker.change(51000, 0);
        int64_t t = 300000;
        for (int f = 200; f <= 900; f += 3)
            speaker.change(t += 20, static_cast<unsigned>(f));
        speaker.change(t += 20, 0);
        speaker.change(2500000, 1234);
        speaker.change(2500007, 0);
        speaker.change(4000000, 97);
    };
    for (size_t at : {size_t{100}, size_t{2400}, size_t{2500}, size_t{2600}, size_t{14500},
                      size_t{100000}, size_t{120001}, size_t{190000}}) {
        Speaker rendered(48000, GetParam()), skipped(48000, GetParam());
        timeline(rendered);
        timeline(skipped);
        render(rendered, at);
        skipped.skip(at);
        EXPECT_EQ(render(rendered, 48000), render(skipped, 48000)) << "skipped to sample " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EachSound, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return nameOf(info.param); });

TEST(Speaker, ChangesOfTwentyMicrosecondsKeepTheirLength) {
    // A landing warble: 1122 changes 20 us apart, then off.
    Speaker speaker(48000);
    warble(speaker, 0, 11, 200, 250);
    std::vector<float> s = render(speaker, 4800);
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01f)
            last = i;
    EXPECT_NEAR(last / 48.0, 22.5 + 2, 1.0) << "22.5 ms and the 2 ms ramp";
}

// A held tone through the case keeps its pitch, at the rates the window, the page and the
// exporter render at: only its colour changes.
TEST(SpeakerCase, TonesKeepTheirPitch) {
    for (int rate : {44100, 48000})
        for (unsigned hz : {150u, 440u, 1000u}) {
            Speaker square(rate), cased(rate, SpeakerSound::Case);
            for (Speaker* speaker : {&square, &cased}) {
                speaker->change(0, hz);
                speaker->change(300000, 0);
            }
            size_t from = static_cast<size_t>(rate) / 20, to = static_cast<size_t>(rate) / 4;
            std::vector<float> a = render(square, to), b = render(cased, to);
            EXPECT_NEAR(period(b, from, to), rate / static_cast<double>(hz), 1.0)
                << hz << " Hz at " << rate;
            EXPECT_EQ(period(b, from, to), period(a, from, to)) << hz << " Hz at " << rate;
        }
}

// The level's buzz, the game's lowest sound, through the case against the square wave: the same
// start and length, its fundamental and its highest harmonics rolled off while the middle
// passes, about as loud, and no click where it starts or ends.
TEST(SpeakerCase, TheLevelsBuzzIsRolledOffAtBothEndsAndKeepsItsTimes) {
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        Speaker square(rate), cased(rate, SpeakerSound::Case);
        warble(square, 10000, 31, 100, 200);
        warble(cased, 10000, 31, 100, 200);
        size_t n = static_cast<size_t>(rate) / 5;
        std::vector<float> a = render(square, n), b = render(cased, n);
        double perMilli = rate / 1000.0;

        Span sa = heard(a), sb = heard(b);
        EXPECT_NEAR(sa.first / perMilli, 10, 0.1);
        EXPECT_NEAR(sb.first / perMilli, sa.first / perMilli, 0.2) << "the same start";
        EXPECT_NEAR(sa.last / perMilli, 10 + 125.26 + 2, 0.5) << "6262 changes and the ramp";
        EXPECT_GE(sb.last, sa.last - perMilli) << "as long";
        EXPECT_LE(sb.last, sa.last + 5 * perMilli) << "the case rings on for a few ms at most";

        auto ratio = [&](double lo, double hi) {
            return decibels(bandPower(b, rate, lo, hi) / bandPower(a, rate, lo, hi));
        };
        double fundamental = ratio(100, 200), middle = ratio(500, 2000);
        double high = ratio(8000, 12000), highest = ratio(12000, 16000);
        EXPECT_GT(middle, -2);
        EXPECT_LT(middle, 8);
        EXPECT_LT(fundamental, middle - 12) << "the cone hardly moves at 100-200 Hz";
        EXPECT_LT(high, middle - 15) << "nor follows at 8-12 kHz";
        EXPECT_LT(highest, high - 6) << "and less the higher";

        EXPECT_NEAR(decibels(rms(b) * rms(b) / (rms(a) * rms(a))), 0, 3) << "about as loud";

        float top = peak(b);
        auto milli = static_cast<size_t>(perMilli);
        EXPECT_LT(largestStep(b, sb.first - 1, sb.first + milli), top / 20) << "its first ms";
        EXPECT_LT(largestStep(b, sb.last + 1 - milli, sb.last + 2), top / 20) << "its last ms";
        EXPECT_LT(top, 0.8f);
    }
}

// The game's other sounds are about as loud through the case as in the square wave.
TEST(SpeakerCase, TheGamesSoundsKeepTheirLoudness) {
    struct Sound {
        const char* name;
        int times;
        unsigned low, high;
    };
    for (const Sound& sound :
         {Sound{"landing", 11, 200, 250}, Sound{"the tally's last", 16, 261, 311}}) {
        Speaker square(48000), cased(48000, SpeakerSound::Case);
        warble(square, 1000, sound.times, sound.low, sound.high);
        warble(cased, 1000, sound.times, sound.low, sound.high);
        std::vector<float> a = render(square, 4800), b = render(cased, 4800);
        EXPECT_NEAR(decibels(rms(b) * rms(b) / (rms(a) * rms(a))), 0, 3) << sound.name;
    }
}

// The player switches the sound while the speaker is silent: from then on it is as if it had
// been chosen from the start.
TEST(SpeakerCase, ASwitchInSilenceSoundsAsTheChoiceFromTheStart) {
    Speaker chosen(48000, SpeakerSound::Case), switched(48000);
    for (Speaker* speaker : {&chosen, &switched}) {
        speaker->change(1000, 300);
        speaker->change(20000, 0);
        warble(*speaker, 100000, 3, 200, 250);
    }
    std::vector<float> a = render(chosen, 2400), b = render(switched, 2400);
    EXPECT_NE(a, b) << "the first tone sounds as each chose";
    switched.setSound(SpeakerSound::Case);
    EXPECT_EQ(render(chosen, 4800), render(switched, 4800));
    EXPECT_EQ(switched.sound(), SpeakerSound::Case);
}

TEST(SpeakerSoundNames, AreTheOnesThePlayerTypes) {
    SpeakerSound sound = SpeakerSound::Square;
    EXPECT_TRUE(machine::speakerSoundOfName("speaker", sound));
    EXPECT_EQ(sound, SpeakerSound::Case);
    EXPECT_TRUE(machine::speakerSoundOfName("square", sound));
    EXPECT_EQ(sound, SpeakerSound::Square);
    for (const char* wrong : {"", "Speaker", "square ", "case", "cone"})
        EXPECT_FALSE(machine::speakerSoundOfName(wrong, sound)) << wrong;
    EXPECT_EQ(sound, SpeakerSound::Square);
}

} // namespace
