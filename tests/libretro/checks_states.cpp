// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Save states that are not the core's (cut short, a byte changed, of another version, foreign
// bytes, made up to pass every check the bytes can be given) are refused with a line in the log,
// and the run goes on exactly as it would have; and recordings as the core's content.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "checks.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/picture/crc32.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/recording/recording.h"
#include "machine/recording/recording_reader.h"
#include "machine/recording/recording_writer.h"
#include "machine/version.h"
#include "shell/entry.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t get(const Bytes& in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t{in[at + i]} << (8 * i);
    return v;
}

// A state as the core's documentation lays it out (src/machine/libretro/save_state.h), with a
// right checksum: `body` whole, or the usual body of nothing pressed and `recording`.
Bytes state(const Bytes& body, const std::string& version = machine::programVersion(),
            int format = 1) {
    Bytes out = {'Z', 'V', 'K', 'S', 'T', 'A', 'T', 'E'};
    put(out, static_cast<uint64_t>(format), 2);
    put(out, version.size(), 1);
    out.insert(out.end(), version.begin(), version.end());
    put(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    put(out, machine::crc32(out.data(), out.size()), 4);
    return out;
}

Bytes bodyOf(const Bytes& recording, uint8_t keys = 0, int mouseX = 320) {
    Bytes b;
    put(b, keys, 1);
    for (int i = 0; i < keys; ++i)
        put(b, 0x001b01, 3); // Esc
    put(b, 0xFFFF, 2);       // no scan code waiting
    put(b, 0, 1);
    put(b, static_cast<uint64_t>(mouseX), 2);
    put(b, 100, 2);
    // The mouse buttons, its counters, the pad, the buttons passed on, no key held, none
    // repeating and when.
    for (int bytes : {1, 4, 4, 4, 1, 1, 2, 8})
        put(b, 0, bytes);
    put(b, recording.size(), 4);
    b.insert(b.end(), recording.begin(), recording.end());
    return b;
}

// The recording of a good state, which the body ends with.
Bytes recordingOf(const Bytes& good) {
    size_t versionBytes = good[10];
    size_t body = 11 + versionBytes + 4;
    size_t length = get(good, 11 + versionBytes, 4);
    size_t recording = body + length;
    for (size_t at = body; at + 4 <= body + length; ++at)
        if (get(good, at, 4) + at + 4 == recording && good[at + 4] == 'Z')
            return Bytes(good.begin() + static_cast<long>(at + 4),
                         good.begin() + static_cast<long>(recording));
    throw Failure{"no recording found in the good state"};
}

// A recording of the core's data files with these records, written as the program writes one.
Bytes recordingWith(const std::vector<machine::recording::Record>& records, const Bytes& good) {
    Bytes real = recordingOf(good);
    Bytes out;
    machine::recording::Header header;
    header.program = machine::programVersion();
    // The data files as the good state's recording has them.
    size_t entries = 13 + header.program.size();
    for (int i = 0; i < machine::recording::kDataFiles; ++i) {
        size_t at = entries + 13 * static_cast<size_t>(i);
        header.files[i].present = real[at] == 1;
        header.files[i].size = get(real, at + 1, 8);
        header.files[i].crc = static_cast<uint32_t>(get(real, at + 9, 4));
    }
    machine::recording::Writer writer(header, [&](const uint8_t* d, size_t n) {
        out.insert(out.end(), d, d + n);
        return true;
    });
    for (const auto& r : records)
        writer.add(r);
    writer.flush();
    return out;
}

machine::recording::Record record(machine::recording::Kind kind, uint64_t call, int64_t at,
                                  int64_t v0 = 0, int64_t v1 = 0) {
    machine::recording::Record r;
    r.kind = kind;
    r.call = call;
    r.at = at;
    r.value[0] = v0;
    r.value[1] = v1;
    return r;
}

// A recording played by the program of this build without a window, as zarvok-export plays
// one: it must come to its end in step, with the data files of the build directory.
bool playsNatively(const Bytes& bytes) {
    machine::recording::Recording recording;
    machine::recording::Problem problem;
    if (!machine::recording::openBytes(bytes, recording, problem))
        return false;
    machine::Player player(std::move(recording));
    machine::Headless screen;
    screen.keep = machine::Headless::kKeepNothing;
    machine::install(&screen);
    machine::play(&player);
    return machine::runToEnd(Main).status == 0 && player.stoppedAt() < 0;
}

// The good state's recording with its end moved `later` microseconds on: the program has left
// the call it was in long before that moment.
Bytes endingLater(const Bytes& good, int64_t later) {
    Bytes real = recordingOf(good);
    machine::recording::Recording recording;
    machine::recording::Problem problem;
    if (!machine::recording::parse(real, recording, problem))
        throw Failure{"the good state's recording does not parse"};
    std::vector<machine::recording::Record> records;
    machine::recording::Records all(recording);
    machine::recording::Record r;
    while (all.next(r))
        records.push_back(r);
    records.back().at += later;
    return recordingWith(records, good);
}

struct Bad {
    std::string what;
    Bytes bytes;
};

std::vector<Bad> badStates(const Bytes& good) {
    using machine::recording::Kind;
    // The state's own bytes, before the zeros that fill the frontend's buffer.
    size_t end = 11 + good[10] + 4 + get(good, 11 + good[10], 4) + 4;
    Bytes content(good.begin(), good.begin() + static_cast<long>(end));
    std::vector<Bad> bad;
    bad.push_back({"no bytes", {}});
    for (size_t cut : {size_t{4}, size_t{12}, size_t{30}, end / 2, end - 1})
        bad.push_back({"cut to " + std::to_string(cut) + " bytes",
                       Bytes(content.begin(), content.begin() + static_cast<long>(cut))});
    for (size_t at : {size_t{0}, size_t{9}, size_t{12}, size_t{20}, size_t{40}, end / 2, end - 8,
                      end - 1, end + 100}) {
        Bytes flipped = good;
        flipped[at] ^= 0x10;
        bad.push_back({"byte " + std::to_string(at) + " changed", flipped});
    }
    Bytes real = recordingOf(good);
    Bytes body = bodyOf(real);
    bad.push_back({"saved by another version", state(body, "0.9.0")});
    bad.push_back({"of another format", state(body, machine::programVersion(), 2)});
    bad.push_back({"sixteen keys in the buffer", state(bodyOf(real, 16))});
    bad.push_back({"the mouse off the screen", state(bodyOf(real, 0, 640))});
    bad.push_back({"a body longer than it says", [&] {
                       Bytes b = body;
                       b.push_back(0);
                       return state(b);
                   }()});
    bad.push_back({"a recording alone", real});
    Bytes noise(good.size());
    std::mt19937 random(7);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    bad.push_back({"noise", noise});
    bad.push_back({"zeros", Bytes(good.size(), 0)});
    bad.push_back({"a PNG picture",
                   {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}});
    // Bytes that pass every check but the playing again: the program meets other answers.
    bad.push_back({"a recording that ended by itself",
                   state(bodyOf(recordingWith({record(Kind::End, 40, 5000, 0, 1)}, good)))});
    bad.push_back({"a recording out of step with the program",
                   state(bodyOf(recordingWith(
                       {record(Kind::Key, 2, 100, 'q'), record(Kind::End, 40, 5000)}, good)))});
    bad.push_back({"a recording that ends far beyond its time",
                   state(bodyOf(recordingWith({record(Kind::End, 1000000, 5000)}, good)))});
    bad.push_back({"a recording whose end comes long after its last call",
                   state(bodyOf(endingLater(good, 30000000)))});
    bad.push_back({"a run longer than a state holds",
                   state(bodyOf(endingLater(good, int64_t{13} * 3600 * 1000000)))});
    return bad;
}

} // namespace

void checkBadStates() {
    Session session = Session::playing();
    startCore();
    runFrames(session, 1, 620);
    Bytes good = saveState();
    expect(!good.empty(), "no good state to start from");
    std::vector<uint32_t> control = runFrames(session, 620, 700);
    for (const Bad& b : badStates(good)) {
        expect(frontend.core.unserialize(good.data(), good.size()), "the good state is refused");
        size_t before = frontend.logged();
        if (frontend.core.unserialize(b.bytes.data(), b.bytes.size()))
            throw Failure{"a state " + b.what + " was loaded"};
        expect(frontend.logged() > before, "a state " + b.what + " was refused without a word");
        expect(runFrames(session, 620, 700) == control,
               "after a state " + b.what + " was refused, the run differs");
    }
    stopCore();
}

void checkRecordings(const std::string& scratch) {
    // Each live run kept in the save folder's runs, when asked: played as content, it shows the
    // same frames, and then the program ends.
    Session session = Session::playing();
    frontend.recordRuns = "enabled";
    frontend.saveDirectory = scratch;
    for (const std::string& name : keptRuns(scratch))
        std::remove((runsFolder(scratch) + "/" + name).c_str());
    startCore();
    std::vector<uint32_t> live = runFrames(session, 1, 700);
    stopCore();
    std::vector<std::string> kept = keptRuns(scratch);
    expect(kept.size() == 1, "the run was not kept in " + runsFolder(scratch));
    std::string path = runsFolder(scratch) + "/" + kept[0];
    std::ifstream file(path, std::ios::binary);
    expect(file.good(), "the kept run cannot be read: " + path);
    Bytes recording{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    expect(playsNatively(recording),
           "the core's recording does not play on the headless machine "
           "with the data files of the build (as zarvok-export plays it)");

    frontend.recordRuns = "disabled";
    frontend.connect();
    frontend.core.init();
    retro_game_info content{path.c_str(), recording.data(), recording.size(), nullptr};
    expect(frontend.core.load_game(&content), "the recording is not loaded as content");
    std::vector<uint32_t> played = runFrames(session, 1, 700);
    for (size_t n = 0; n < live.size(); ++n)
        expect(played[n] == live[n],
               "played, frame " + std::to_string(n + 1) + " differs from the live run's");
    for (int n = 0; n < 5 && !frontend.shutdownAsked; ++n)
        frontend.frame({});
    expect(frontend.shutdownAsked, "the playback's end did not ask to close the core");
    // A recording has no save states: none is made, and none is loaded into it.
    frontend.core.reset();
    runFrames(session, 1, 50);
    size_t before = frontend.logged();
    Bytes state(frontend.core.serialize_size());
    expect(!frontend.core.serialize(state.data(), state.size()), "a state of a playback");
    expect(frontend.logged() > before, "no word about the state of a playback");
    stopCore();

    // A damaged recording is no content.
    recording[recording.size() / 2] ^= 0x40;
    frontend.connect();
    frontend.core.init();
    before = frontend.logged();
    content = {path.c_str(), recording.data(), recording.size(), nullptr};
    expect(!frontend.core.load_game(&content), "a damaged recording was loaded");
    expect(frontend.logged() > before, "a damaged recording was refused without a word");
    frontend.core.deinit();
}
