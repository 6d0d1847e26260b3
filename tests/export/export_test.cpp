// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-export on a recording of a scripted run, its clips read back by FFmpeg's own tools:
// 960x720, as long as the run to a frame, the sound loud where the run's tones were and quiet
// where there were none, and a GIF whose every frame is the picture shown at its time, in the
// palette's exact colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "machine/controls/keys.h"
#include "machine/picture/crc32.h"
#include "machine/recording/recording_reader.h"
#include "machine/recording/recording_writer.h"
#include "recording_fixture.h"
#include "recording_records.h"

namespace {

namespace key = machine::key;
using machine::Headless;

std::string output(const std::string& command) {
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return text;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, p)) > 0)
        text.append(block, n);
    pclose(p);
    return text;
}

// One field of `ffprobe -of flat` output, or "".
std::string field(const std::string& probe, const std::string& name) {
    std::smatch m;
    std::regex line("(^|\n)" + std::regex_replace(name, std::regex("\\."), "\\.") +
                    "=\"?([^\"\n]*)\"?");
    return std::regex_search(probe, m, line) ? m[2].str() : "";
}

class Export : public RecordingTest {
  protected:
    // The title cut short, an AVERAGE game turned with Shift, landings with their warbles,
    // Ctrl+End and QUIT: about 20 s.
    void recordRun() {
        std::vector<uint8_t> bytes;
        live = record(
            [](Headless& s) {
                s.tap(at(1), key::Space);
                s.tap(at(2.5), key::Down);
                s.tap(at(2.7), key::Down);
                s.tap(at(2.9), key::Enter); // AVERAGE
                s.tap(at(3.1), key::P);
                s.press(at(6), key::LeftShift);
                s.release(at(7), key::LeftShift);
                s.press(at(14), key::LeftCtrl);
                s.tap(at(14.1), key::End);
                s.release(at(14.2), key::LeftCtrl);
                s.tap(at(17), key::Q);
            },
            bytes);
        ASSERT_EQ(live.status, 0);
        std::ofstream("run.zrec", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // Makes the clip; returns how many frames it has, as the exporter says.
    int64_t exportClip(const std::string& clip, int fps) {
        std::string said =
            output(std::string(ZARVOK_EXPORT_PROGRAM) + " run.zrec " + clip + " 2>&1");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(said, m, std::regex("(\\d+) frames, "))) << said;
        EXPECT_EQ(said.find(" @ 0x"), std::string::npos) << "an encoder's banner: " << said;
        int64_t frames = m.empty() ? 0 : std::stoll(m[1].str());
        EXPECT_EQ(frames, live.end * fps / 1000000)
            << "the clip ends with the last frame that ends within the run";
        return frames;
    }

    Run live;
};

struct VideoCase {
    const char* extension;
    const char* video;
    const char* audio;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.extension;
}

class ExportVideo : public Export, public ::testing::WithParamInterface<VideoCase> {};

// Whether the speaker sounds throughout [from, to), and whether it is silent from a little before
// to a little after.
bool soundsThroughout(const std::vector<std::pair<int64_t, unsigned>>& tones, int64_t from,
                      int64_t to) {
    unsigned hz = 0;
    for (const auto& [at, tone] : tones) {
        if (at >= to)
            break;
        if (at > from && tone == 0)
            return false;
        hz = tone;
    }
    return hz != 0;
}
bool silentAround(const std::vector<std::pair<int64_t, unsigned>>& tones, int64_t from,
                  int64_t to) {
    unsigned hz = 0;
    for (const auto& [at, tone] : tones) {
        if (at >= to + 20000)
            break;
        if (at > from - 20000 && tone != 0)
            return false;
        hz = tone;
    }
    return hz == 0;
}

// The picture shown at `t`: the last one presented at or before it.
uint32_t shownAt(const RecordingTest::Run& run, int64_t t) {
    uint32_t picture = 0;
    for (const auto& [at, checksum] : run.frames)
        if (at <= t)
            picture = checksum;
    return picture;
}

} // namespace

TEST_P(ExportVideo, IsAsLongAsTheRunAndLoudWhereItsTonesWere) {
    const VideoCase& c = GetParam();
    recordRun();
    std::string clip = std::string("run") + c.extension;
    int64_t frames = exportClip(clip, 70);
    std::string probe =
        output("ffprobe -v error -count_frames -show_streams -show_format -of flat " + clip);
    EXPECT_EQ(field(probe, "streams.stream.0.codec_name"), c.video) << probe;
    EXPECT_EQ(field(probe, "streams.stream.0.width"), "960");
    EXPECT_EQ(field(probe, "streams.stream.0.height"), "720");
    EXPECT_EQ(field(probe, "streams.stream.0.r_frame_rate"), "70/1");
    EXPECT_EQ(field(probe, "streams.stream.0.nb_read_frames"), std::to_string(frames));
    EXPECT_NEAR(std::stod(field(probe, "format.duration")), live.end / 1e6, 1.0 / 70)
        << "as long as the run, within a frame";
    EXPECT_EQ(field(probe, "streams.stream.1.codec_name"), c.audio);
    EXPECT_EQ(field(probe, "streams.stream.1.sample_rate"), "48000");
    EXPECT_EQ(field(probe, "streams.stream.1.channels"), "1");

    // The sound, decoded, block by block of 10 ms against the run's speaker timeline.
    std::string raw = output("ffmpeg -v error -i " + clip + " -f f32le -ac 1 -ar 48000 -");
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    EXPECT_NEAR(samples.size() / 48000.0, live.end / 1e6, 0.03);
    int on = 0, loud = 0, off = 0, quiet = 0;
    for (size_t b = 0; (b + 1) * 480 <= samples.size(); ++b) {
        double sum = 0;
        for (size_t i = b * 480; i < (b + 1) * 480; ++i)
            sum += samples[i] * samples[i];
        double rms = std::sqrt(sum / 480);
        int64_t from = static_cast<int64_t>(b) * 10000, to = from + 10000;
        if (soundsThroughout(live.tones, from - 3000, to + 3000)) {
            ++on;
            loud += rms > 0.05;
        } else if (silentAround(live.tones, from, to)) {
            ++off;
            quiet += rms < 0.01;
        }
    }
    EXPECT_GT(on, 15) << "the run has tones: the level's opening buzz, the landings";
    std::printf("[ %d blocks of sound, %d loud; %d of silence, %d quiet ]\n", on, loud, off, quiet);
    EXPECT_GT(off, 1000);
    EXPECT_GE(loud, on * 95 / 100) << "loud where the tones were: " << loud << " of " << on;
    EXPECT_GE(quiet, off * 99 / 100) << "quiet where none were: " << quiet << " of " << off;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportVideo,
                         ::testing::Values(VideoCase{".webm", "vp9", "opus"},
                                           VideoCase{".mp4", "h264", "aac"}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) {
                             return std::string(info.param.extension + 1);
                         });

namespace {

constexpr double kPi = 3.14159265358979323846;

// The power of `samples` (48000 a second) in [lo, hi) hertz, lines 10 Hz apart (Goertzel).
double bandPower(const std::vector<float>& samples, size_t from, size_t to, double lo, double hi) {
    double sum = 0;
    for (double f = lo; f < hi; f += 10) {
        double c = 2 * std::cos(2 * kPi * f / 48000), s1 = 0, s2 = 0;
        for (size_t i = from; i < to; ++i) {
            double s0 = samples[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        sum += s1 * s1 + s2 * s2 - c * s1 * s2;
    }
    return sum;
}

} // namespace

// --sound speaker makes the clip's speaker the small speaker of a PC case: the level's buzz, at
// 100 to 200 Hz, is heard by its harmonics, where the square wave's fundamental is three times
// its third harmonic (nine times its power); a bad name is refused.
TEST_F(Export, TheSoundIsTheOneAskedFor) {
    recordRun();
    ASSERT_FALSE(live.tones.empty());
    int64_t buzz = live.tones.front().first; // the level's first flash
    ASSERT_EQ(live.tones.front().second, 100u);
    std::string said = output(std::string(ZARVOK_EXPORT_PROGRAM) +
                              " --sound speaker run.zrec speaker.mp4 2>&1; echo status $?");
    EXPECT_NE(said.find("status 0"), std::string::npos) << said;
    std::string raw = output("ffmpeg -v error -i speaker.mp4 -f f32le -ac 1 -ar 48000 -");
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    size_t from = static_cast<size_t>((buzz + 10000) * 48 / 1000), to = from + 48 * 100;
    ASSERT_LT(to, samples.size());
    double ratio = bandPower(samples, from, to, 100, 200) / bandPower(samples, from, to, 300, 600);
    std::printf("[ the buzz's fundamental against its third harmonic: %.2f ]\n", ratio);
    EXPECT_LT(ratio, 1);

    said = output(std::string(ZARVOK_EXPORT_PROGRAM) +
                  " --sound loud run.zrec loud.webm 2>&1; echo status $?");
    EXPECT_EQ(said.rfind("zarvok-export: the value of --sound, 'loud', is not a sound: it must be "
                         "square or speaker\nusage: zarvok-export ",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("status 2"), std::string::npos);
    EXPECT_FALSE(std::ifstream("loud.webm").good());
}

// Each GIF frame, decoded, is the picture the run showed at its time: every game pixel a block
// of 3 columns and 3 or 4 rows of its exact palette colour.
TEST_F(Export, GifFramesAreThePicturesShownInTheirExactColours) {
    recordRun();
    int64_t frames = exportClip("run.gif", 50);
    std::string probe = output("ffprobe -v error -show_streams -show_format -of flat run.gif");
    EXPECT_EQ(field(probe, "streams.stream.0.codec_name"), "gif") << probe;
    EXPECT_EQ(field(probe, "streams.stream.0.width"), "960");
    EXPECT_EQ(field(probe, "streams.stream.0.height"), "720");
    EXPECT_EQ(field(probe, "streams.stream.1.codec_name"), "") << "no sound";
    EXPECT_NEAR(std::stod(field(probe, "format.duration")), live.end / 1e6, 1.0 / 50);

    // One decoded frame every 2/100 s: the GIF's delays are whole hundredths.
    std::string raw = output("ffmpeg -v error -i run.gif -vf fps=50 -f rawvideo -pix_fmt rgb24 -");
    const size_t frameBytes = 960 * 720 * 3;
    ASSERT_EQ(raw.size() % frameBytes, 0u);
    EXPECT_EQ(static_cast<int64_t>(raw.size() / frameBytes), frames);
    int exact = 0, checked = 0;
    for (size_t k = 0; k < raw.size() / frameBytes; k += 5) {
        const auto* f = reinterpret_cast<const uint8_t*>(raw.data()) + k * frameBytes;
        std::vector<uint8_t> picture(320 * 200 * 3);
        bool blocks = true;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 960; ++x) {
                uint8_t* p = &picture[((y * 200 / 720) * 320 + x / 3) * 3];
                const uint8_t* q = f + (y * 960 + x) * 3;
                if (x % 3 == 0 && (y == 0 || (y - 1) * 200 / 720 != y * 200 / 720))
                    std::memcpy(p, q, 3);
                else
                    blocks = blocks && std::memcmp(p, q, 3) == 0;
            }
        ++checked;
        exact += blocks && machine::crc32(picture.data(), picture.size()) ==
                               shownAt(live, static_cast<int64_t>(k) * 20000);
    }
    EXPECT_EQ(exact, checked) << "frames that are the shown picture, block for block";
}

// A recording it cannot play, or a clip it cannot make: one line, status 2, no clip.
TEST_F(Export, RefusesWithOneLineAndWritesNothing) {
    recordRun();
    std::ofstream("bad.zrec") << "ZVKREC\r\n a note"; // " a" is version 0x6120
    struct Case {
        const char* recording;
        const char* clip;
        const char* says;
    } cases[] = {
        {"bad.zrec", "out.webm",
         "zarvok-export: cannot play bad.zrec: recording format version 24864, this program "
         "plays version 1 (byte 8)\n"},
        {"none.zrec", "out.webm",
         "zarvok-export: cannot play none.zrec: cannot open it: No such file or directory "
         "(byte 0)\n"},
        {"run.zrec", "out.avi",
         "zarvok-export: cannot make out.avi: a clip is .webm (VP9, Opus), .mp4 (H.264, AAC) "
         "or .gif\n"},
    };
    for (const Case& c : cases) {
        std::string command = std::string(ZARVOK_EXPORT_PROGRAM) + " " + c.recording + " " +
                              c.clip + " 2>&1; echo status $?";
        EXPECT_EQ(output(command), std::string(c.says) + "status 2\n");
        EXPECT_FALSE(std::ifstream(c.clip).good()) << c.clip << " was written";
    }
}

namespace {

bool partLeft() {
    return output("ls -A | grep '\\.part$'") != "";
}

// What a terminal shows of the exporter's standard error: the progress bar, which a slow export
// (a loaded machine) draws after a second, is drawn over and wiped with carriage returns.
std::string shown(const std::string& said) {
    std::string lines;
    size_t start = 0;
    while (start < said.size()) {
        size_t end = said.find('\n', start);
        if (end == std::string::npos)
            end = said.size();
        std::string line = said.substr(start, end - start);
        size_t wiped = line.rfind('\r');
        lines += (wiped == std::string::npos ? line : line.substr(wiped + 1)) + "\n";
        start = end + 1;
    }
    return lines;
}

} // namespace

// An existing clip is kept unless -y is given; a clip that cannot be written whole (a file-size
// limit standing for a full disk) says why and leaves nothing, nor does an interrupted export.
TEST_F(Export, NeverLeavesABrokenClipNorReplacesOneUnasked) {
    recordRun();
    const std::string program = ZARVOK_EXPORT_PROGRAM;
    std::ofstream("kept.gif") << "mine";
    EXPECT_EQ(output(program + " run.zrec kept.gif 2>&1; echo status $?"),
              "zarvok-export: cannot make kept.gif: a file of that name is there already (-y "
              "replaces it)\nstatus 2\n");
    EXPECT_EQ(output("cat kept.gif"), "mine");
    std::string said = output(program + " -y run.zrec kept.gif 2>&1; echo status $?");
    EXPECT_NE(said.find("frames, "), std::string::npos) << said;
    EXPECT_NE(said.find("status 0"), std::string::npos) << said;
    EXPECT_EQ(output("head -c 3 kept.gif"), "GIF");

    said = output("(ulimit -f 64; exec " + program + " run.zrec limited.gif) 2>&1; echo status $?");
    EXPECT_EQ(shown(said),
              "zarvok-export: cannot make limited.gif: cannot write it: File too large\n"
              "status 1\n");
    EXPECT_FALSE(std::ifstream("limited.gif").good());

    said = output(program + " run.zrec stopped.webm 2>/dev/null & sleep 1; kill -TERM $!; wait $!; "
                            "echo status $?");
    EXPECT_EQ(said, "status 143\n"); // as Ctrl+C's SIGINT, which a background job ignores
    EXPECT_FALSE(std::ifstream("stopped.webm").good());
    EXPECT_FALSE(partLeft()) << output("ls -A");
}

// A recording that goes out of step makes a clip as far as it holds true, and says where.
TEST_F(Export, AClipStopsWhereItsRecordingStopsBeingTrue) {
    recordRun();
    // AVERAGE chosen with a key the menu does not know: the run goes elsewhere from there.
    machine::recording::Recording recording;
    machine::recording::Problem problem;
    std::ifstream in("run.zrec", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(machine::recording::parse(bytes, recording, problem)) << problem.what;
    std::vector<uint8_t> changed;
    machine::recording::Writer writer(recording.header, [&changed](const uint8_t* d, size_t n) {
        changed.insert(changed.end(), d, d + n);
        return true;
    });
    int64_t departs = -1;
    for (machine::recording::Record r : allRecords(recording)) {
        if (departs < 0 && r.kind == machine::recording::Kind::Key && r.at > at(2.8)) {
            departs = r.at;
            r.value[0] = 'x';
        }
        writer.add(r);
    }
    writer.flush();
    ASSERT_GT(departs, 0);
    std::ofstream("astray.zrec", std::ios::binary)
        .write(reinterpret_cast<const char*>(changed.data()), changed.size());

    std::string said =
        output(std::string(ZARVOK_EXPORT_PROGRAM) + " astray.zrec astray.gif 2>&1; echo status $?");
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(said, m,
                          std::regex("zarvok-export: astray.gif stops at ([0-9.]+) s, where its "
                                     "recording stops being true\n")))
        << said;
    double stops = std::stod(m[1].str());
    EXPECT_GE(stops, departs / 1e6 - 0.1);
    EXPECT_LT(stops, live.end / 1e6 - 1);
    EXPECT_NE(said.find("status 3\n"), std::string::npos) << said;
    std::string probe = output("ffprobe -v error -show_format -of flat astray.gif");
    EXPECT_NEAR(std::stod(field(probe, "format.duration")), stops, 1.0 / 50);
}

// A GIF frame lasts at most 655.35 s: a picture shown longer (the menu left alone for twelve
// minutes) goes on in more frames, and the clip is as long as the run, also when the run ends
// during the still (ended from outside at 700 s: the last frame lasts to the end).
TEST_F(Export, AGifShowsALongStillForAllItsTime) {
    std::vector<uint8_t> bytes;
    live = record(
        [](Headless& s) {
            s.tap(at(1), key::Space);
            s.tap(at(720), key::Q);
        },
        bytes);
    ASSERT_EQ(live.status, 0);
    std::ofstream("idle.zrec", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string said =
        output(std::string(ZARVOK_EXPORT_PROGRAM) + " idle.zrec idle.gif 2>&1; echo status $?");
    EXPECT_NE(said.find("status 0\n"), std::string::npos) << said;
    std::string probe = output("ffprobe -v error -show_format -of flat idle.gif");
    EXPECT_NEAR(std::stod(field(probe, "format.duration")), live.end / 1e6, 1.0 / 50) << said;

    machine::recording::Recording recording;
    machine::recording::Problem problem;
    ASSERT_TRUE(machine::recording::parse(bytes, recording, problem)) << problem.what;
    std::vector<uint8_t> cut;
    machine::recording::Writer writer(recording.header, [&cut](const uint8_t* d, size_t n) {
        cut.insert(cut.end(), d, d + n);
        return true;
    });
    machine::recording::Record last;
    for (const machine::recording::Record& r : allRecords(recording))
        if (r.at < at(700))
            writer.add(last = r);
    machine::recording::Record end;
    end.kind = machine::recording::Kind::End;
    end.call = last.call + 1;
    end.at = at(700);
    writer.add(end);
    writer.flush();
    std::ofstream("cut.zrec", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), cut.size());
    said = output(std::string(ZARVOK_EXPORT_PROGRAM) + " cut.zrec cut.gif 2>&1; echo status $?");
    EXPECT_NE(said.find("status 0\n"), std::string::npos) << said;
    probe = output("ffprobe -v error -show_format -of flat cut.gif");
    EXPECT_NEAR(std::stod(field(probe, "format.duration")), 700, 1.0 / 50) << said;
}
