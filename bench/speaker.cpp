// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What rendering the speaker costs, in the square wave and through the small speaker of a PC
// case, at the window's 48000 samples a second: the level's buzz (a change every 20 us), a held
// tone, and a second of silence after a tone (skipped at once once it is silent).
// usage: bench_speaker [Google Benchmark's options]
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/speaker.h"

namespace {

using machine::Speaker;
using machine::SpeakerSound;

constexpr int kRate = 48000;

SpeakerSound soundOf(const benchmark::State& state) {
    return state.range(0) ? SpeakerSound::Case : SpeakerSound::Square;
}

// The level's buzz: 6262 changes 20 us apart, then off; 150 ms rendered.
void Buzz(benchmark::State& state) {
    std::vector<float> out(kRate * 150 / 1000);
    for (auto _ : state) {
        Speaker speaker(kRate, soundOf(state));
        int64_t t = 0;
        for (int n = 0; n < 31; ++n) {
            for (unsigned f = 100; f <= 200; ++f)
                speaker.change(t += 20, f);
            for (unsigned f = 200; f >= 100; --f)
                speaker.change(t += 20, f);
        }
        speaker.change(t += 20, 0);
        speaker.render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

// One second of a held 440 Hz tone.
void Tone(benchmark::State& state) {
    std::vector<float> out(kRate);
    for (auto _ : state) {
        Speaker speaker(kRate, soundOf(state));
        speaker.change(0, 440);
        speaker.render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

// A short tone, then a second skipped as the libretro core skips silent frames.
void SkipAfterTone(benchmark::State& state) {
    for (auto _ : state) {
        Speaker speaker(kRate, soundOf(state));
        speaker.change(0, 440);
        speaker.change(10000, 0);
        speaker.skip(kRate);
        benchmark::DoNotOptimize(speaker.position());
    }
    state.SetItemsProcessed(state.iterations() * kRate);
}

BENCHMARK(Buzz)->ArgName("case")->Arg(0)->Arg(1);
BENCHMARK(Tone)->ArgName("case")->Arg(0)->Arg(1);
BENCHMARK(SkipAfterTone)->ArgName("case")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
