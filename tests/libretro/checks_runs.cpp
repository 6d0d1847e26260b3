// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core's runs: what it shows and plays, frame by frame, against the headless machine; its
// save states; an hour of frames; the checksums that builds for other systems must match.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "checks.h"
#include "machine/picture/crc32.h"
#include "twin.h"

namespace {

uint32_t crcOf(const std::vector<int16_t>& sound, size_t from = 0) {
    from = std::min(from, sound.size());
    return machine::crc32(reinterpret_cast<const uint8_t*>(sound.data() + from),
                          (sound.size() - from) * 2);
}

bool anySound(const std::vector<int16_t>& sound, size_t from = 0) {
    return std::any_of(sound.begin() + static_cast<long>(std::min(from, sound.size())), sound.end(),
                       [](int16_t s) { return s != 0; });
}

std::string at(const std::string& what, int frame) {
    return what + " of frame " + std::to_string(frame);
}

// The core's pictures and sound against the headless machine's, the sound rendered by the
// window's renderer from the same timeline, in the sound the core's option chose.
void sameAsHeadless(const char* rate, int rateMilli, int frames,
                    machine::SpeakerSound sound = machine::SpeakerSound::Square) {
    Session session = Session::playing();
    TwinRun twin = runTwin(session, frames, rateMilli, sound);
    frontend.rate = rate;
    frontend.speakerSound = machine::speakerSoundName(sound);
    startCore();
    std::vector<uint32_t> pictures = runFrames(session, 1, frames + 1);
    stopCore();
    for (int n = 0; n < frames; ++n)
        expect(pictures[n] == twin.pictures[n],
               at("at " + std::string(rate) + " frames a second, the picture", n + 1) +
                   " is not the headless machine's");
    expect(frontend.sound.size() == twin.sound.size(), "the sound has " +
                                                           std::to_string(frontend.sound.size()) +
                                                           " samples, the headless "
                                                           "machine's " +
                                                           std::to_string(twin.sound.size()));
    auto first = std::mismatch(frontend.sound.begin(), frontend.sound.end(), twin.sound.begin());
    expect(first.first == frontend.sound.end(),
           "the sound parts from the headless machine's at sample " +
               std::to_string((first.first - frontend.sound.begin()) / 2));
    // The session shows more than one picture and makes sounds, so the comparison can fail.
    expect(std::count(twin.pictures.begin(), twin.pictures.end(), twin.pictures.back()) <
               frames / 2,
           "the session's pictures hardly change");
    expect(anySound(twin.sound), "the session makes no sound");
}

} // namespace

void checkSameAsHeadless() {
    sameAsHeadless("60", 60000, 1500);
    frontend = [] {
        TestFrontend f;
        f.core = frontend.core;
        return f;
    }();
    sameAsHeadless("70.086", 70086, 1600);
    frontend = [] {
        TestFrontend f;
        f.core = frontend.core;
        return f;
    }();
    sameAsHeadless("60", 60000, 1500, machine::SpeakerSound::Case);
}

void checkBuiltInDataFiles(const std::string& scratch) {
    // Run where files of the data files' names hold other bytes, the core shows what the
    // headless machine shows with the build's own: it reads those built into it.
    namespace fs = std::filesystem;
    Session session = Session::playing();
    const int frames = 400; // the title, the menu and the start of a game
    TwinRun twin = runTwin(session, frames, 60000);
    const fs::path build = fs::current_path();
    const fs::path elsewhere = fs::absolute(scratch);
    const char* const names[] = {"Data1.dat", "epic2.sbm", "epic4.sbm"};
    for (const char* name : names)
        std::ofstream(elsewhere / name, std::ios::binary) << std::string(31840, '\x25');
    fs::current_path(elsewhere);
    startCore();
    std::vector<uint32_t> pictures = runFrames(session, 1, frames + 1);
    stopCore();
    fs::current_path(build);
    for (const char* name : names)
        fs::remove(elsewhere / name);
    for (int n = 0; n < frames; ++n)
        expect(pictures[n] == twin.pictures[n],
               at("run beside other data files, the picture", n + 1) +
                   " is not the headless machine's");
}

namespace {

// In the title, the pad's button repeating in the menu, after the mouse, in the level's buzz (the
// speaker sounding), in the options, a key held, the pad held, a mouse button held, in a game
// with the sound on.
const int kSaves[] = {60, 190, 216, 263, 440, 620, 680, 765, 1000};
const int kRunOn = 200;

struct SavedRun {
    std::vector<uint32_t> pictures;           // of each frame, from 1
    std::vector<std::vector<uint8_t>> states; // saved at kSaves
};

// Save states taken all through a session, each loaded and run on: the same pictures and sound
// as the run had from there, its speaker sounding as `speaker` (the core's option). Leaves the
// core started.
SavedRun statesGoOnAsTheRunWent(const Session& session, const char* speaker) {
    frontend.speakerSound = speaker;
    startCore();
    SavedRun run;
    std::vector<uint32_t>& pictures = run.pictures;
    std::vector<std::vector<uint8_t>>& states = run.states;
    pictures.assign(1, 0);
    std::vector<size_t> soundAt(1, 0);
    int last = kSaves[std::size(kSaves) - 1] + kRunOn;
    for (int n = 1; n <= last; ++n) {
        frontend.frame(session.at(n));
        pictures.push_back(frontend.pictureCrc());
        soundAt.push_back(frontend.sound.size());
        if (std::find(std::begin(kSaves), std::end(kSaves), n) != std::end(kSaves)) {
            states.push_back(saveState());
            expect(!states.back().empty(), at("a save state", n));
        }
    }
    std::vector<int16_t> sound = frontend.sound;
    bool heard = false;
    for (size_t i = 0; i < std::size(kSaves); ++i) {
        int n = kSaves[i];
        expect(frontend.core.unserialize(states[i].data(), states[i].size()),
               at("the save state", n) + " is not loaded");
        // Paused, a frontend shows its last picture again: now the loaded moment's.
        expect(frontend.shownAgainCrc() == pictures[n],
               at("loaded, the picture shown again while paused", n) +
                   " is not the state's moment's");
        frontend.sound.clear();
        std::vector<uint32_t> again = runFrames(session, n + 1, n + 1 + kRunOn);
        for (int k = 0; k < kRunOn; ++k)
            expect(again[k] == pictures[n + 1 + k],
                   at("loaded at frame " + std::to_string(n) + ", the picture", n + 1 + k) +
                       " differs from the run's");
        std::vector<int16_t> then(sound.begin() + static_cast<long>(soundAt[n]),
                                  sound.begin() + static_cast<long>(soundAt[n + kRunOn]));
        expect(frontend.sound == then, "loaded at frame " + std::to_string(n) +
                                           ", the sound differs from the run's (" + speaker + ")");
        heard |= anySound(then);
    }
    expect(heard, "no sound after any of the saves: the sound was not compared");
    return run;
}

} // namespace

void checkStates() {
    Session session = Session::playing();
    statesGoOnAsTheRunWent(session, "speaker");
    stopCore();
    SavedRun run = statesGoOnAsTheRunWent(session, "square");
    const std::vector<uint32_t>& pictures = run.pictures;
    const std::vector<std::vector<uint8_t>>& states = run.states;

    // A key typed while the title fades in waits in the key buffer: saved there, it is there
    // when the state is loaded.
    Session early;
    early.type(8, RETROK_SPACE, ' ');
    stopCore();
    startCore();
    runFrames(early, 1, 10);
    std::vector<uint8_t> typed = saveState();
    std::vector<uint32_t> then = runFrames(early, 10, 200);
    expect(frontend.core.unserialize(typed.data(), typed.size()), "the state with a key typed");
    expect(runFrames(early, 10, 200) == then, "loaded, the key typed before the save is lost");

    // A state loaded into the core started afresh: the same run on.
    stopCore();
    startCore();
    runFrames(session, 1, 10);
    size_t i = std::size(kSaves) - 1;
    expect(frontend.core.unserialize(states[i].data(), states[i].size()),
           "a state is not loaded into a core started again");
    std::vector<uint32_t> again = runFrames(session, kSaves[i] + 1, kSaves[i] + 1 + kRunOn);
    expect(std::equal(again.begin(), again.end(), pictures.begin() + kSaves[i] + 1),
           "loaded into a core started again, the run differs");

    // The other frame rate: the state holds the machine's time, not a count of frames.
    frontend.rate = "70.086";
    frontend.optionsChanged = true;
    frontend.frame({});
    expect(frontend.core.unserialize(states[i].data(), states[i].size()),
           "a state saved at 60 frames a second is not loaded at 70.086");
    runFrames(session, 1, 100);
    stopCore();
}

void checkHour() {
    for (auto [rate, milli] : {std::pair{"60", 60000}, std::pair{"70.086", 70086}}) {
        frontend = [] {
            TestFrontend f;
            f.core = frontend.core;
            return f;
        }();
        frontend.rate = rate;
        frontend.keepSound = false;
        startCore();
        int64_t frames = (int64_t{3600} * milli + 999) / 1000;
        for (int64_t n = 0; n < frames; ++n)
            frontend.frame({});
        stopCore();
        int64_t perFrame = 48000 * 1000 / milli + 1;
        int64_t off = static_cast<int64_t>(frontend.soundFrames) - int64_t{48000} * 3600;
        expect(off >= -perFrame && off <= perFrame,
               std::to_string(frames) + " frames at " + rate + " a second gave " +
                   std::to_string(frontend.soundFrames) + " samples, " + std::to_string(off) +
                   " from an hour's");
        std::printf("  an hour at %s frames a second: %lld frames, %llu samples\n", rate,
                    static_cast<long long>(frames),
                    static_cast<unsigned long long>(frontend.soundFrames));
    }
}

void printChecksums() {
    Session session = Session::playing();
    startCore();
    std::vector<uint32_t> pictures = runFrames(session, 1, 1001);
    std::vector<uint8_t> state = saveState();
    std::vector<uint32_t> after = runFrames(session, 1001, 1101);
    expect(frontend.core.unserialize(state.data(), state.size()), "the state is not loaded");
    std::vector<uint32_t> again = runFrames(session, 1001, 1101);
    stopCore();
    expect(after == again, "loaded, the run differs");
    uint32_t crc = 0;
    for (uint32_t p : pictures)
        crc = machine::crc32(reinterpret_cast<const uint8_t*>(&p), 4, crc);
    std::printf("pictures %08x\nsound %08x\n", crc, crcOf(frontend.sound));
}
