// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "export/clip.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace exporter {
namespace {

struct Kind {
    const char* extension;
    const char* container;
    const char* video;
    const char* audio; // null: no sound
    int fps;
};

// FFmpeg's defaults for VP9 encode about ten times slower than real time on a small machine:
// the real-time settings keep a clip's export well ahead of its play.
const Kind kKinds[] = {
    {".webm", "webm", "libvpx-vp9", "libopus", 70},
    {".mp4", "mp4", "libx264", "aac", 70},
    {".gif", "gif", "gif", nullptr, 50},
};

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

const char* clipKinds() {
    return ".webm (VP9, Opus), .mp4 (H.264, AAC) or .gif";
}

struct Clip::State {
    const Kind* kind = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* convert = nullptr;
    int64_t frames = 0;
    int64_t samples = 0;
    std::vector<float> pending; // samples not yet a whole encoder frame
    int64_t gifFlags = 0;       // the GIF encoder's own choice of how it saves space
    uint32_t lastPalette[256] = {};
    int64_t still = 0;    // GIF: frames since the last one encoded
    int64_t lastSent = 0; // GIF: the last frame encoded
    bool headerWritten = false;
    bool failed = false;
    int error = 0; // what FFmpeg said when it failed, if it said

    ~State() {
        if (format && headerWritten)
            av_write_trailer(format);
        if (format && !(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&frame);
        av_frame_free(&sound);
        av_packet_free(&packet);
        sws_freeContext(convert);
    }

    // Sends a frame (null: the end) and writes every packet the encoder gives back.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* f) {
        int r = avcodec_send_frame(codec, f);
        if (r < 0)
            return said(r);
        while (true) {
            r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return said(r);
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            r = av_interleaved_write_frame(format, packet);
            if (r < 0)
                return said(r);
        }
    }

    // Keeps why something failed; false.
    bool said(int code) {
        if (!error)
            error = code;
        return false;
    }

    bool sendSound(const float* data, int count) {
        if (av_frame_make_writable(sound) < 0)
            return false;
        sound->nb_samples = count;
        std::memcpy(sound->data[0], data, count * sizeof(float));
        sound->pts = samples;
        samples += count;
        return encode(audio, audioStream, sound);
    }

    bool paletted() const { return kind->audio == nullptr; }
    bool openVideo(std::string& error);
    bool openSound(std::string& error);
    bool openFile(const std::string& file, std::string& error);
};

// The video encoder, its stream, and the frame the pictures are converted into.
bool Clip::State::openVideo(std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kind->video);
    if (!codec) {
        error = std::string("FFmpeg has no ") + kind->video + " encoder";
        return false;
    }
    AVCodecContext* v = video = avcodec_alloc_context3(codec);
    v->width = kWidth;
    v->height = kHeight;
    v->time_base = {1, kind->fps};
    v->framerate = {kind->fps, 1};
    v->pix_fmt = paletted() ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    if (std::strcmp(kind->video, "libvpx-vp9") == 0) {
        av_opt_set(v->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(v->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(v->priv_data, "row-mt", 1, 0);
        av_opt_set_int(v->priv_data, "crf", 30, 0);
        v->bit_rate = 0;
        v->gop_size = 4 * kind->fps;
    } else if (std::strcmp(kind->video, "libx264") == 0) {
        av_opt_set(v->priv_data, "preset", "veryfast", 0);
        av_opt_set(v->priv_data, "tune", "animation", 0);
        av_opt_set_int(v->priv_data, "crf", 20, 0);
        v->gop_size = 4 * kind->fps;
    }
    if (paletted())
        av_opt_get_int(v->priv_data, "gifflags", 0, &gifFlags);
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(v, codec, nullptr);
    if (r < 0) {
        error = std::string("cannot start the ") + kind->video + " encoder: " + errorText(r);
        return false;
    }
    videoStream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(videoStream->codecpar, v);
    videoStream->time_base = v->time_base;
    videoStream->avg_frame_rate = v->framerate;

    frame = av_frame_alloc();
    frame->format = v->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    packet = av_packet_alloc();
    if (av_frame_get_buffer(frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    if (!paletted())
        convert = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight,
                                 AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    return true;
}

// The sound encoder (mono at kSampleRate), its stream, and the frame of samples it takes.
bool Clip::State::openSound(std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kind->audio);
    if (!codec) {
        error = std::string("FFmpeg has no ") + kind->audio + " encoder";
        return false;
    }
    AVCodecContext* a = audio = avcodec_alloc_context3(codec);
    a->sample_rate = kSampleRate;
    av_channel_layout_default(&a->ch_layout, 1);
    // Mono: the planar and the packed layouts are the same.
    a->sample_fmt = AV_SAMPLE_FMT_FLT;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP)
            a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->bit_rate = 96000;
    a->time_base = {1, kSampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(a, codec, nullptr);
    if (r < 0) {
        error = std::string("cannot start the ") + kind->audio + " encoder: " + errorText(r);
        return false;
    }
    audioStream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(audioStream->codecpar, a);
    audioStream->time_base = a->time_base;
    sound = av_frame_alloc();
    sound->format = a->sample_fmt;
    av_channel_layout_copy(&sound->ch_layout, &a->ch_layout);
    sound->sample_rate = kSampleRate;
    sound->nb_samples = a->frame_size > 0 ? a->frame_size : 1024;
    if (av_frame_get_buffer(sound, 0) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

// The file, and the container's header in it.
bool Clip::State::openFile(const std::string& file, std::string& error) {
    if (!(format->oformat->flags & AVFMT_NOFILE)) {
        // Always a file: a name is never read as another of FFmpeg's protocols.
        int r = avio_open(&format->pb, ("file:" + file).c_str(), AVIO_FLAG_WRITE);
        if (r < 0) {
            error = "cannot write it: " + errorText(r);
            return false;
        }
    }
    int r = avformat_write_header(format, nullptr);
    if (r < 0) {
        error = "cannot write it: " + errorText(r);
        return false;
    }
    headerWritten = true;
    return true;
}

bool Clip::knownKind(const std::string& path) {
    for (const Kind& k : kKinds)
        if (endsWith(path, k.extension))
            return true;
    return false;
}

bool Clip::open(const std::string& path, const std::string& file, std::string& error) {
    s_ = std::make_unique<State>();
    for (const Kind& k : kKinds)
        if (endsWith(path, k.extension))
            s_->kind = &k;
    if (!s_->kind) {
        error = std::string("a clip is ") + clipKinds();
        return false;
    }
    if (avformat_alloc_output_context2(&s_->format, nullptr, s_->kind->container, nullptr) < 0) {
        error = "FFmpeg has no container for it";
        return false;
    }
    return s_->openVideo(error) && (!s_->kind->audio || s_->openSound(error)) &&
           s_->openFile(file, error);
}

Clip::Clip() = default;
Clip::~Clip() = default;

int Clip::framesPerSecond() const {
    return s_->kind->fps;
}
bool Clip::hasSound() const {
    return s_->kind->audio != nullptr;
}
bool Clip::paletted() const {
    return s_->paletted();
}

// A video has a frame for every 1/70 s: one that did not change is sent again, unconverted.
bool Clip::addFrame(const uint32_t* pixels, bool changed) {
    State& s = *s_;
    if (s.failed)
        return false;
    if (changed || s.frames == 0) {
        if (av_frame_make_writable(s.frame) < 0)
            return !(s.failed = true);
        const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(pixels)};
        const int pitch[1] = {kWidth * 4};
        sws_scale(s.convert, source, pitch, 0, kHeight, s.frame->data, s.frame->linesize);
    }
    s.frame->pts = s.frames++;
    return !(s.failed = !s.encode(s.video, s.videoStream, s.frame));
}

// A GIF frame lasts until the next one: a frame like the one before only lengthens it.
bool Clip::addFrame(const uint8_t* indices, const uint32_t* palette, bool changed) {
    State& s = *s_;
    if (s.failed)
        return false;
    // A GIF's delay stops at 655.35 s: a longer still is shown again, whole, every minute.
    bool again = !changed && s.still + 1 >= kLongestGifStill;
    if (!changed && s.frames > 0 && !again) {
        ++s.frames;
        ++s.still;
        return true;
    }
    s.still = 0;
    if (av_frame_make_writable(s.frame) < 0)
        return !(s.failed = true);
    // Each colour once: FFmpeg 5.1's GIF encoder maps an entry that repeats an earlier colour to
    // entry 0 (a fade gives many entries one colour), so the picture gets a palette of its own.
    uint8_t map[256];
    uint32_t* colours = reinterpret_cast<uint32_t*>(s.frame->data[1]);
    int count = 0;
    for (int i = 0; i < 256; ++i) {
        int j = 0;
        while (j < count && colours[j] != palette[i])
            ++j;
        if (j == count)
            colours[count++] = palette[i];
        map[i] = static_cast<uint8_t>(j);
    }
    std::fill(colours + count, colours + 256, colours[count - 1]); // used by no pixel
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = s.frame->data[0] + y * s.frame->linesize[0];
        for (int x = 0; x < kWidth; ++x)
            row[x] = map[indices[y * kWidth + x]];
    }
    // The encoder writes only the part of a frame whose indices changed: when the colours
    // changed (a fade), the whole frame must go.
    bool newColours =
        s.frames == 0 || again || std::memcmp(colours, s.lastPalette, sizeof s.lastPalette);
    std::memcpy(s.lastPalette, colours, sizeof s.lastPalette);
    av_opt_set_int(s.video->priv_data, "gifflags", newColours ? 0 : s.gifFlags, 0);
    s.lastSent = s.frames;
    s.frame->pts = s.frames++;
    return !(s.failed = !s.encode(s.video, s.videoStream, s.frame));
}

bool Clip::addSamples(const float* samples, size_t count) {
    State& s = *s_;
    if (!s.audio || s.failed)
        return !s.failed;
    s.pending.insert(s.pending.end(), samples, samples + count);
    size_t frame = static_cast<size_t>(s.sound->nb_samples), done = 0;
    while (s.pending.size() - done >= frame) {
        if (!s.sendSound(s.pending.data() + done, static_cast<int>(frame)))
            return !(s.failed = true);
        done += frame;
    }
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(done));
    return true;
}

bool Clip::finish(std::string& error) {
    State& s = *s_;
    // The sound ends with the encoder's last whole frame (20 ms at most are left out, at the
    // very end): a padded last frame would make the clip longer than its pictures.
    s.pending.clear();
    if (!s.failed)
        s.failed = !s.encode(s.video, s.videoStream, nullptr) ||
                   (s.audio && !s.encode(s.audio, s.audioStream, nullptr));
    // The last GIF frame lasts to the end of the clip (the muxer would give it the delay of the
    // one before).
    if (paletted() && s.frames > 0)
        av_opt_set_int(s.format->priv_data, "final_delay",
                       (s.frames - s.lastSent) * 100 / s.kind->fps, 0);
    int r = s.headerWritten ? av_write_trailer(s.format) : 0;
    s.headerWritten = false;
    if (r < 0)
        s.said(r);
    if (!s.failed && r >= 0 && s.format->pb) {
        avio_flush(s.format->pb);
        if (s.format->pb->error < 0)
            s.said(s.format->pb->error);
        r = avio_closep(&s.format->pb);
        if (r < 0)
            s.said(r);
    }
    if (s.failed || r < 0 || s.error) {
        error = "cannot write it: " +
                (s.error ? errorText(s.error) : std::string("the encoder failed"));
        return false;
    }
    return true;
}

} // namespace exporter
