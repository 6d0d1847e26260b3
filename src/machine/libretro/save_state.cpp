// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/save_state.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
#include "machine/picture/crc32.h"
#include "machine/recording/recording_bytes.h"
#include "machine/recording/recording_reader.h"
#include "machine/version.h"

namespace machine::libretro {
namespace {

constexpr uint8_t kMagic[8] = {'Z', 'V', 'K', 'S', 'T', 'A', 'T', 'E'};
constexpr uint16_t kFormat = 1;
// The most keys the pad can hold at once, and the most controls that hold one key.
constexpr size_t kMostHeldKeys = 2 * static_cast<size_t>(PadControl::Count);
constexpr int kMostHolders = static_cast<int>(PadControl::Count);
// A repeat is due within the typematic delay of the save, or was due in its last frame.
constexpr int64_t kRepeatSlack = 1000000;

using recording::putFixed;

// The bytes of a state, front to back; a read past the end or a value out of range marks it bad.
class Cursor {
  public:
    Cursor(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    const uint8_t* here() const { return p_; }
    void skip(size_t n) {
        if (n > left()) {
            ok_ = false;
            n = left();
        }
        p_ += n;
    }
    uint64_t fixed(int bytes) {
        if (static_cast<size_t>(bytes) > left()) {
            ok_ = false;
            p_ = end_;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t{*p_++} << (8 * i);
        return v;
    }
    // A value of `bytes` bytes, two's complement when lo is negative, that must lie in lo..hi.
    int64_t within(int bytes, int64_t lo, int64_t hi) {
        uint64_t raw = fixed(bytes);
        int64_t v = static_cast<int64_t>(raw);
        if (lo < 0 && bytes < 8 && (raw >> (8 * bytes - 1)) & 1)
            v -= int64_t{1} << (8 * bytes);
        if (v < lo || v > hi)
            ok_ = false;
        return v;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
};

// The rest of the frontend's buffer, megabytes of it, compared a block at a time.
bool allZero(const uint8_t* data, size_t size) {
    static const uint8_t zeros[4096] = {};
    for (size_t at = 0; at < size; at += sizeof zeros)
        if (std::memcmp(data + at, zeros, std::min(sizeof zeros, size - at)) != 0)
            return false;
    return true;
}

bool refuse(std::string& problem, std::string why) {
    problem = std::move(why);
    return false;
}

void encodeBody(std::vector<uint8_t>& out, const InputState& input,
                const Controls::State& controls) {
    putFixed(out, input.keys.size(), 1);
    for (const InputState::Keystroke& k : input.keys) {
        putFixed(out, static_cast<uint64_t>(k.count), 1);
        putFixed(out, k.bytes[0], 1);
        putFixed(out, k.count == 2 ? k.bytes[1] : 0, 1);
    }
    putFixed(out, static_cast<uint64_t>(input.scanWaiting), 2);
    putFixed(out, input.held, 1);
    putFixed(out, static_cast<uint64_t>(input.mouseX), 2);
    putFixed(out, static_cast<uint64_t>(input.mouseY), 2);
    putFixed(out, static_cast<uint64_t>(input.mouseButtons), 1);
    putFixed(out, static_cast<uint64_t>(input.mickeysX), 4);
    putFixed(out, static_cast<uint64_t>(input.mickeysY), 4);
    putFixed(out, controls.pad, 4);
    putFixed(out, static_cast<uint64_t>(controls.mouseButtons), 1);
    putFixed(out, controls.held.holders.size(), 1);
    for (const auto& [key, count] : controls.held.holders) {
        putFixed(out, static_cast<uint64_t>(key), 2);
        putFixed(out, static_cast<uint64_t>(count), 1);
    }
    putFixed(out, static_cast<uint64_t>(controls.held.repeating), 2);
    putFixed(out, static_cast<uint64_t>(controls.held.due), 8);
}

bool decodeInput(Cursor& c, InputState& input) {
    size_t keys = static_cast<size_t>(c.within(1, 0, kKeyBufferKeystrokes));
    for (size_t i = 0; i < keys && c.ok(); ++i) {
        InputState::Keystroke k;
        k.count = static_cast<int>(c.within(1, 1, 2));
        k.bytes[0] = static_cast<uint8_t>(c.fixed(1));
        k.bytes[1] = static_cast<uint8_t>(c.within(1, 0, k.count == 2 ? 255 : 0));
        input.keys.push_back(k);
    }
    input.scanWaiting = static_cast<int>(c.within(2, -1, 255));
    input.held = static_cast<uint8_t>(c.within(1, 0, 63));
    input.mouseX = static_cast<int>(c.within(2, 0, 639));
    input.mouseY = static_cast<int>(c.within(2, 0, 199));
    input.mouseButtons = static_cast<int>(c.within(1, 0, 3));
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    input.mickeysX = static_cast<int>(c.within(4, lo, hi));
    input.mickeysY = static_cast<int>(c.within(4, lo, hi));
    return c.ok();
}

bool decodeControls(Cursor& c, Controls::State& controls) {
    controls.pad = static_cast<PadControls>(
        c.within(4, 0, (int64_t{1} << static_cast<int>(PadControl::Count)) - 1));
    controls.mouseButtons = static_cast<int>(c.within(1, 0, 3));
    size_t held = static_cast<size_t>(c.within(1, 0, kMostHeldKeys));
    for (size_t i = 0; i < held && c.ok(); ++i) {
        int key = static_cast<int>(c.fixed(2));
        int count = static_cast<int>(c.within(1, 1, kMostHolders));
        if (!knownKey(key) || !controls.held.holders.emplace(key, count).second)
            return false;
    }
    controls.held.repeating = static_cast<int>(c.fixed(2));
    controls.held.due = static_cast<int64_t>(c.fixed(8));
    if (!c.ok())
        return false;
    int repeating = controls.held.repeating;
    return repeating == 0 || (controls.held.holders.count(repeating) && !isModifier(repeating));
}

// The recording's last record must be its end, from outside, at the moment of the save.
bool findEnd(SaveState& state, std::string& problem, int64_t longestRun) {
    recording::Records records(state.recording);
    recording::Record r, last;
    bool any = false;
    while (records.next(r)) {
        last = r;
        any = true;
    }
    if (!state.recording.ended || !any || last.kind != recording::Kind::End)
        return refuse(problem, "its recording does not end");
    if (last.value[1] != 0)
        return refuse(problem, "its recording is of a run that had ended");
    state.endCall = last.call;
    state.endAt = last.at;
    if (state.endAt > longestRun)
        return refuse(problem, "its run is longer than a save state holds");
    return true;
}

} // namespace

std::vector<uint8_t> encodeState(const InputState& input, const Controls::State& controls,
                                 const std::vector<uint8_t>& recording) {
    std::vector<uint8_t> body;
    encodeBody(body, input, controls);
    putFixed(body, recording.size(), 4);
    body.insert(body.end(), recording.begin(), recording.end());

    std::string version = programVersion();
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    putFixed(out, kFormat, 2);
    putFixed(out, version.size(), 1);
    out.insert(out.end(), version.begin(), version.end());
    putFixed(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    putFixed(out, crc32(out.data(), out.size()), 4);
    return out;
}

bool decodeState(const uint8_t* data, size_t size, SaveState& state, std::string& problem,
                 int64_t longestRun) {
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return refuse(problem, "not a save state of Zarvok");
    Cursor c(data, size);
    c.skip(sizeof kMagic);
    uint64_t format = c.fixed(2);
    if (c.ok() && format != kFormat)
        return refuse(problem, "a save state of format " + std::to_string(format) +
                                   ", this core reads format " + std::to_string(kFormat));
    size_t versionBytes = c.fixed(1);
    std::string version(reinterpret_cast<const char*>(c.here()), std::min(versionBytes, c.left()));
    c.skip(versionBytes);
    size_t bodyBytes = c.fixed(4);
    if (!c.ok() || bodyBytes > c.left() || c.left() - bodyBytes < 4)
        return refuse(problem, "cut short");
    size_t crcAt = static_cast<size_t>(c.here() - data) + bodyBytes;
    Cursor tail(data + crcAt, 4);
    if (tail.fixed(4) != crc32(data, crcAt))
        return refuse(problem, "damaged (its checksum is wrong)");
    if (!allZero(data + crcAt + 4, size - crcAt - 4))
        return refuse(problem, "damaged (bytes after its end)");
    if (version != programVersion())
        return refuse(problem,
                      "saved by Zarvok " + version + ", this core is Zarvok " + programVersion());

    Cursor body(c.here(), bodyBytes);
    if (!decodeInput(body, state.input) || !decodeControls(body, state.controls))
        return refuse(problem, "damaged (the keyboard, pad or mouse)");
    size_t recordingBytes = body.fixed(4);
    if (!body.ok() || recordingBytes != body.left())
        return refuse(problem, "damaged (the recording's length)");
    recording::Problem why;
    if (!recording::parse(body.here(), recordingBytes, state.recording, why))
        return refuse(problem, "its recording: " + why.what + " (byte " +
                                   std::to_string(why.offset) + " of it)");
    if (!findEnd(state, problem, longestRun))
        return false;
    int64_t due = state.controls.held.due;
    if (state.controls.held.repeating &&
        (due < state.endAt - kRepeatSlack || due > state.endAt + kRepeatSlack))
        return refuse(problem, "damaged (a repeat out of its time)");
    return true;
}

} // namespace machine::libretro
