// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/window_settings.h"

#include <cerrno>
#include <cstdlib>

namespace machine::sdl {
namespace {

// Converts the window's settings to and from the text of the settings file. parseSettings() starts
// from the defaults and goes line by line; a bad line does not stop the rest from being read, and
// the first fault found is the one reported. formatSettings() writes the same keys back, with the
// reader's limits on size and place spelled out in comment lines. Lines for the game's keys go
// through Bindings in both directions. A key added to one function has to be added to the other,
// or it is lost at the next write.
constexpr size_t kMaxLine = 200;

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isText(const std::string& line) {
    // Taken as unsigned so that bytes from 128 up, as in UTF-8 text, pass; where char is signed
    // they would be negative and count as control characters.
    for (unsigned char c : line)
        if ((c < 32 && c != '\t' && c != '\r') || c == 127)
            return false;
    return true;
}

bool readInt(const std::string& value, int lo, int hi, int& out) {
    // strtol() stops at once on an empty string, with end on the final zero, so it would pass as
    // the number 0 wherever the range includes 0.
    if (value.empty())
        return false;
    // strtol() sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < lo || v > hi)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

WindowSettings parseSettings(const std::string& text, std::string& problem) {
    WindowSettings s;
    problem.clear();
    auto note = [&problem](int line, const std::string& what) {
        if (problem.empty())
            problem = "line " + std::to_string(line) + ": " + what;
    };
    bool haveX = false, haveY = false;
    size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Moved on before any continue below, so a skipped line is not read twice. Without a final
        // newline it lands one past the end of the text, which ends the loop.
        at = end + 1;
        if (line.size() > kMaxLine) {
            note(number, "too long");
            continue;
        }
        if (!isText(line)) {
            note(number, "not text");
            continue;
        }
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            note(number, "no '=' in \"" + line + "\"");
            continue;
        }
        std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        if (Bindings::isLineKey(key)) {
            std::string wrong = s.controls.readLine(key, value);
            if (!wrong.empty())
                note(number, wrong + " (left out)");
            continue;
        }
        // haveX and haveY follow the last line for their key, so a bad second x undoes a good
        // first one. A failed readInt() leaves its field untouched.
        bool good = true;
        if (key == "width")
            good = readInt(value, kMinWidth, kMaxSide, s.width);
        else if (key == "height")
            good = readInt(value, kMinHeight, kMaxSide, s.height);
        else if (key == "x")
            good = haveX = readInt(value, -kMaxPlace, kMaxPlace, s.x);
        else if (key == "y")
            good = haveY = readInt(value, -kMaxPlace, kMaxPlace, s.y);
        else if (key == "fullscreen" && (value == "true" || value == "false"))
            s.fullscreen = value == "true";
        else if (key == "fullscreen")
            good = false;
        else if (key == "look")
            good = lookOfName(value, s.look);
        else if (key == "sound")
            good = speakerSoundOfName(value, s.sound);
        else if (key == "keep_runs" && (value == "true" || value == "false"))
            s.keepRuns = value == "true";
        else if (key == "keep_runs")
            good = false;
        else {
            note(number, "unknown key \"" + key + "\"");
            continue;
        }
        if (!good)
            note(number, key + " \"" + value + "\" is out of range");
    }
    // A size or a place is whole or not at all.
    if (s.width == 0 || s.height == 0)
        s.width = s.height = 0;
    // With x = 100 and y = 70000, y is beyond kMaxPlace and haveY is false, so the window counts
    // as not placed and x goes back to 0 as well.
    s.placed = haveX && haveY;
    if (!s.placed)
        s.x = s.y = 0;
    return s;
}

// Built from the settings alone, so unknown keys and the player's own comments do not survive a
// write. Lines must stay within kMaxLine, comments included, because parseSettings() checks the
// length before it looks for '#'.
std::string formatSettings(const WindowSettings& s) {
    auto range = [](int lo, int hi) {
        return " (" + std::to_string(lo) + " to " + std::to_string(hi) + ").\n";
    };
    std::string text = "# Zarvok's window as the player left it, and its speaker's sound; the "
                       "game's own options start afresh every run.\n";
    // The width alone tells, since parseSettings() and WindowKeeper::watch() set both sides to 0
    // when either is no good. Lines left out read back as that 0.
    if (s.width > 0) {
        text += "# The window's width in pixels when not fullscreen" + range(kMinWidth, kMaxSide);
        text += "width = " + std::to_string(s.width) + "\n";
        text += "# Its height in pixels when not fullscreen" + range(kMinHeight, kMaxSide);
        text += "height = " + std::to_string(s.height) + "\n";
    }
    if (s.placed) {
        text += "# Where its left edge was on the desktop" + range(-kMaxPlace, kMaxPlace);
        text += "x = " + std::to_string(s.x) + "\n";
        text += "# Where its top edge was on the desktop" + range(-kMaxPlace, kMaxPlace);
        text += "y = " + std::to_string(s.y) + "\n";
    }
    text += "# Whether it filled the screen (true or false).\n";
    text += std::string("fullscreen = ") + (s.fullscreen ? "true" : "false") + "\n";
    text += "# How the picture looks: sharp pixels, or as a VGA monitor showed it (sharp or "
            "vga).\n";
    text += std::string("look = ") + lookName(s.look) + "\n";
    text += "# How the PC speaker sounds: square (the raw square wave) or speaker (as the small "
            "speaker in a PC case played it).\n";
    text += std::string("sound = ") + speakerSoundName(s.sound) + "\n";
    text += "# Whether every run is kept in the runs folder, for the table of the best (true or "
            "false).\n";
    text += std::string("keep_runs = ") + (s.keepRuns ? "true" : "false") + "\n";
    text += s.controls.lines();
    return text;
}

} // namespace machine::sdl
