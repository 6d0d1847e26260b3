// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/headless/headless.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "machine/machine.h"
#include "machine/os/files.h"
#include "machine/picture/png.h"
#include "machine/speaker.h"

namespace machine {

void Headless::at(int64_t when, std::function<void()> action) {
    script_.emplace(when, std::move(action));
    updateQuiet();
}

void Headless::press(int64_t when, int key) {
    at(when, [key] { keyDown(key); });
}
void Headless::release(int64_t when, int key) {
    at(when, [key] { keyUp(key); });
}
void Headless::tap(int64_t when, int key) {
    press(when, key);
    release(when + 20000, key);
}
void Headless::motion(int64_t when, int dx, int dy) {
    at(when, [dx, dy] { mouseMove(dx, dy); });
}
void Headless::buttons(int64_t when, int b) {
    at(when, [b] { mouseButtons(b); });
}

void Headless::watch(int64_t when, std::function<bool()> look) {
    watches_.emplace(when, std::move(look));
    updateQuiet();
}

void Headless::pump() {
    while (!script_.empty() && script_.begin()->first <= clock_.now) {
        auto action = std::move(script_.begin()->second);
        script_.erase(script_.begin());
        action();
    }
    updateQuiet();
}

void Headless::waitUntil(int64_t until) {
    // Input wakes a waiting program, as it would a real one.
    if (!script_.empty() && script_.begin()->first < until)
        until = script_.begin()->first;
    while (!watches_.empty() && watches_.begin()->first <= until) {
        clock_.now = std::max(clock_.now, watches_.begin()->first);
        if (clock_.now > timeLimit)
            throw TimeLimit{};
        auto look = std::move(watches_.begin()->second);
        watches_.erase(watches_.begin());
        if (look()) {
            until = clock_.now;
            break;
        }
    }
    if (until > clock_.now)
        clock_.now = until;
    if (clock_.now > timeLimit)
        throw TimeLimit{};
    pump();
}

Headless::VirtualClock* Headless::virtualClock() {
    updateQuiet();
    return &clock_;
}

void Headless::updateQuiet() {
    int64_t next = script_.empty() ? INT64_MAX : script_.begin()->first;
    if (!watches_.empty())
        next = std::min(next, watches_.begin()->first);
    clock_.quietUntil = std::min(next, timeLimit == INT64_MAX ? INT64_MAX : timeLimit + 1);
}

void Headless::present(const uint8_t* pixels, const uint8_t (*)[3]) {
    ++presents;
    if (keep.frames)
        shown.assign(pixels, pixels + 64000);
    if (onPresent)
        onPresent();
}

void Headless::exitProgram(int status) {
    throw ProgramExit{ending(status)};
}

bool Headless::saveScreen(const std::string& path) const {
    return writePng(path, frameBuffer(), palette());
}

bool Headless::renderWav(const std::string& path, int rate, int64_t until,
                         SpeakerSound sound) const {
    if (!keep.tones)
        return false;
    if (until < 0)
        until = tones.empty() ? 0 : tones.back().at + 10000;
    Speaker speaker(rate, sound);
    for (const Tone& t : tones)
        speaker.change(t.at, t.hz);
    std::vector<float> samples(static_cast<size_t>(until * rate / 1000000));
    speaker.render(samples.data(), samples.size());

    FILE* f = os::openStream(path, "wb");
    if (!f)
        return false;
    auto put = [f](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            std::fputc((v >> (8 * i)) & 0xFF, f);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put(36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    std::fwrite("data", 1, 4, f);
    put(dataBytes, 4);
    for (float s : samples)
        put(static_cast<uint16_t>(static_cast<int16_t>(s * 32767)), 2);
    return std::fclose(f) == 0;
}

} // namespace machine
