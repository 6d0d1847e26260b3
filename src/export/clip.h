// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A video clip written through FFmpeg's libraries, its container and codecs chosen by the file's
// extension: .webm (VP9 with real-time settings, Opus), .mp4 (H.264, AAC), .gif (the picture's
// own palette, no sound).
#include <cstdint>
#include <memory>
#include <string>

namespace exporter {

class Clip {
  public:
    static constexpr int kWidth = 960, kHeight = 720, kSampleRate = 48000;
    // A GIF frame's delay is whole hundredths up to 655.35 s: a still longer than a minute is
    // split into frames of a minute.
    static constexpr int64_t kLongestGifStill = 60 * 50;

    // Whether `path` names a kind of clip this makes (by its extension).
    static bool knownKind(const std::string& path);
    // Starts a clip of the kind `path` names, written into `file` (a file the caller made);
    // false with `error` set when the extension is unknown, a codec is missing or the file
    // cannot be written.
    bool open(const std::string& path, const std::string& file, std::string& error);
    Clip();
    ~Clip();

    // Frames a second (a GIF: 50, its delays being whole hundredths), and whether it has sound.
    int framesPerSecond() const;
    bool hasSound() const;
    // Whether frames come as palette indices (GIF) rather than colours.
    bool paletted() const;

    // The next frame: kWidth x kHeight pixels, 0xAARRGGBB each, or palette indices with 256
    // colours 0xAARRGGBB when paletted(). `changed`: it differs from the frame before.
    bool addFrame(const uint32_t* pixels, bool changed);
    bool addFrame(const uint8_t* indices, const uint32_t* palette, bool changed);
    // Mono samples, -1..1, at kSampleRate; any count.
    bool addSamples(const float* samples, size_t count);
    // Writes what the encoders hold back and closes the file.
    bool finish(std::string& error);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The extensions a clip may have, for the usage line.
const char* clipKinds();

} // namespace exporter
