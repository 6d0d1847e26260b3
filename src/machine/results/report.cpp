// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/results/report.h"

#include <cinttypes>
#include <cstdio>

namespace machine::results {
namespace {

// m:ss.s of a time on the run's clock.
std::string clockText(int64_t micros) {
    char text[32];
    int64_t tenths = micros / 100000;
    std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ".%" PRId64, tenths / 600,
                  tenths / 10 % 60, tenths % 10);
    return text;
}

// Milliseconds, as programs read times.
std::string millis(int64_t micros) {
    return std::to_string(micros / 1000);
}

} // namespace

const char* recordingStateName(RecordingState state) {
    switch (state) {
    case RecordingState::Whole:
        return "whole";
    case RecordingState::Cut:
        return "cut";
    case RecordingState::OutOfStep:
        return "out of step";
    case RecordingState::Damaged:
        return "damaged";
    default:
        return "other data files";
    }
}

std::string reportText(const Report& r) {
    std::string out = "recording: ";
    switch (r.state) {
    case RecordingState::Whole:
        out += "whole";
        break;
    case RecordingState::Cut:
        out += "cut after byte " + std::to_string(r.byte);
        break;
    case RecordingState::OutOfStep:
        out += "out of step at byte " + std::to_string(r.byte);
        break;
    case RecordingState::Damaged:
        out += "damaged at byte " + std::to_string(r.byte);
        break;
    case RecordingState::OtherDataFiles:
        out += "made with other data files";
        break;
    }
    if (!r.version.empty())
        out += ", recorded by version " + r.version;
    out += ", " + clockText(r.length) + " long\n";
    if (!r.note.empty())
        out += "  " + r.note + "\n";
    if (r.games.empty())
        out += "no game\n";
    int n = 0;
    for (const Game& g : r.games)
        out += "game " + std::to_string(++n) + ": " + difficultyName(g.difficulty) + ", score " +
               std::to_string(g.score) + ", level " + std::to_string(g.levelReached) + ", " +
               std::to_string(g.rings) + (g.rings == 1 ? " ring" : " rings") + ", " +
               clockText(g.startedAt) + " to " + clockText(g.endedAt) + " (" +
               clockText(g.length()) + "), " + endingName(g.ending) + "\n";
    return out;
}

std::string reportJson(const Report& r) {
    std::string out = "{\"version\": " + jsonString(r.version) +
                      ", \"recording\": {\"state\": " + jsonString(recordingStateName(r.state));
    if (r.state != RecordingState::Whole)
        out += ", \"byte\": " + std::to_string(r.byte);
    if (!r.note.empty())
        out += ", \"note\": " + jsonString(r.note);
    out += "}, \"status\": " + std::to_string(r.status) + ", \"length_ms\": " + millis(r.length) +
           ", \"games\": [";
    for (size_t i = 0; i < r.games.size(); ++i)
        out += (i ? ", " : "") + gameJson(r.games[i]);
    return out + "]}\n";
}

std::string gameJson(const Game& g) {
    return "{\"difficulty\": " + jsonString(difficultyName(g.difficulty)) +
           ", \"starting_level\": " + std::to_string(startingLevel(g.difficulty)) +
           ", \"level_reached\": " + std::to_string(g.levelReached) +
           ", \"score\": " + std::to_string(g.score) + ", \"rings\": " + std::to_string(g.rings) +
           ", \"start_ms\": " + millis(g.startedAt) + ", \"end_ms\": " + millis(g.endedAt) +
           ", \"length_ms\": " + millis(g.length()) +
           ", \"ending\": " + jsonString(endingName(g.ending)) + "}";
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace machine::results
