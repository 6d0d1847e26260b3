// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the libretro core's retro_unserialize, with the input as the save state a frontend
// hands it, on a core that has run a third of a second (linked in whole, called as a frontend calls
// it). The first byte chooses how: 0, the rest as it stands; otherwise the rest is a state's body
// framed with the core's header and a right checksum, so that the fuzzer gets past the
// checksum to the keys, the mouse and the recording, played again. Each state must be loaded,
// or refused with a line in the log; either way the core must run on and show its picture, and
// its own state must load again.
#include <libretro.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/picture/crc32.h"
#include "machine/version.h"
#include "workdir.h"

namespace {

int logged = 0;
int pictures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "unserialize fuzz: %s\n", what);
        std::abort();
    }
}

void RETRO_CALLCONV logLine(retro_log_level, const char*, ...) {
    ++logged;
}

bool RETRO_CALLCONV environment(unsigned command, void* data) {
    switch (command) {
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = logLine;
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
    case RETRO_ENVIRONMENT_SHUTDOWN:
        return true;
    default:
        return false;
    }
}

void RETRO_CALLCONV video(const void*, unsigned width, unsigned height, size_t) {
    check(width == 320 && height == 200, "a picture not of 320x200");
    ++pictures;
}
size_t RETRO_CALLCONV audio(const int16_t*, size_t frames) {
    return frames;
}
void RETRO_CALLCONV poll() {}
int16_t RETRO_CALLCONV input(unsigned, unsigned, unsigned, unsigned) {
    return 0;
}

std::vector<uint8_t> ownState;

void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A state of this core's version around `body` (src/machine/libretro/save_state.h).
std::vector<uint8_t> framed(const uint8_t* body, size_t size) {
    std::string version = machine::programVersion();
    std::vector<uint8_t> out = {'Z', 'V', 'K', 'S', 'T', 'A', 'T', 'E'};
    put(out, 1, 2);
    put(out, version.size(), 1);
    out.insert(out.end(), version.begin(), version.end());
    put(out, size, 4);
    out.insert(out.end(), body, body + size);
    put(out, machine::crc32(out.data(), out.size()), 4);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(false);
    retro_set_environment(environment);
    retro_set_video_refresh(video);
    retro_set_audio_sample_batch(audio);
    retro_set_input_poll(poll);
    retro_set_input_state(input);
    retro_init();
    check(retro_load_game(nullptr), "the core does not load");
    for (int n = 0; n < 20; ++n)
        retro_run();
    ownState.resize(retro_serialize_size());
    check(retro_serialize(ownState.data(), ownState.size()), "the core's own state is not made");
    // Its own bytes are enough to load it (the rest of the buffer is zeros): the header, the
    // body its length gives, the checksum.
    size_t version = ownState[10];
    size_t body = ownState[11 + version] | ownState[12 + version] << 8 |
                  ownState[13 + version] << 16 | size_t{ownState[14 + version]} << 24;
    ownState.resize(11 + version + 4 + body + 4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(retro_unserialize(ownState.data(), ownState.size()), "the core's own state is refused");
    std::vector<uint8_t> state = size > 0 && data[0] != 0 ? framed(data + 1, size - 1)
                                                          : std::vector<uint8_t>(data, data + size);
    int before = logged;
    if (!retro_unserialize(state.empty() ? nullptr : state.data(), state.size()))
        check(logged > before, "a state refused without a line in the log");
    int shown = pictures;
    retro_run();
    check(pictures == shown + 1, "no picture after the state");
    return 0;
}
