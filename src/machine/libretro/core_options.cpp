// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/core_options.h"

#include <cstring>

#include "machine/libretro/retro_backend.h"

namespace machine::libretro {
namespace {

constexpr const char* kRateKey = "zarvok_frame_rate";
constexpr const char* kRecordKey = "zarvok_record_runs";
constexpr const char* kSoundKey = "zarvok_sound";

// The first value of each is its default.
const retro_variable kVariables[] = {
    {kRateKey, "Frame rate; 60|70.086"},
    {kRecordKey, "Keep the runs in the save folder; enabled|disabled"},
    // The names the window's --sound and the exporter's take.
    {kSoundKey, "PC speaker's sound (speaker: as the small speaker in a PC case); square|speaker"},
    {nullptr, nullptr},
};

const char* value(const Frontend& frontend, const char* key) {
    retro_variable variable = {key, nullptr};
    if (!frontend.ask(RETRO_ENVIRONMENT_GET_VARIABLE, &variable))
        return nullptr;
    return variable.value;
}

} // namespace

void declareOptions(const Frontend& frontend) {
    frontend.ask(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(kVariables));
}

CoreOptions readOptions(const Frontend& frontend) {
    const char* rate = value(frontend, kRateKey);
    const char* record = value(frontend, kRecordKey);
    const char* named = value(frontend, kSoundKey);
    SpeakerSound sound = SpeakerSound::Square;
    if (named)
        speakerSoundOfName(named, sound);
    return {rate && std::strcmp(rate, "70.086") == 0 ? kRateVga : kRate60,
            !record || std::strcmp(record, "disabled") != 0, sound};
}

bool optionsChanged(const Frontend& frontend) {
    bool changed = false;
    return frontend.ask(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &changed) && changed;
}

} // namespace machine::libretro
