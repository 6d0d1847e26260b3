// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/best_text.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <ctime>

namespace machine::sdl {
namespace {

// Turns tables, games and times into text: coloured lines for the window, plain text for a
// terminal. Both tables take their lengths and dates from the same helpers, so these are worked
// out alike in either. Dates are shifted by a ZoneOffset function and then broken down as UTC, so
// a caller can pass another zone than the player's. The window's table is lined up with spaces
// alone, so its parts have to keep to their widths.
constexpr uint32_t kTitle = 0xFFFF55, kHeading = 0x55FFFF, kQuiet = 0xAAAAAA, kEntry = 0xFFFFFF,
                   kThisRun = 0xFFFF55;
// A column of the window's table: " 1  12340 10    4:12 2027-01-04".
constexpr size_t kColumn = 31;
constexpr const char* kGap = "    ";

// Fills up with spaces on the right and never cuts: longer text keeps its length and pushes what
// follows it to the right.
std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string entryColumn(size_t place, const runs::Entry& e, ZoneOffset zone) {
    char line[80];
    // The widths add up to kColumn: 2 + 6 + 2 + 7, 10 for the date and four spaces between make
    // 31. A change here needs the same change there and in the heading line.
    std::snprintf(line, sizeof line, "%2zu %6u %2d %7s %s", place, e.game.score,
                  e.game.levelReached, lengthText(e.game.length()).c_str(),
                  dateText(e.date, zone, false).c_str());
    return padded(line, kColumn);
}

// The lines of two difficulties side by side.
void addPair(std::vector<TextLine>& lines, const runs::Table& table, results::Difficulty left,
             results::Difficulty right, const std::string& run, ZoneOffset zone) {
    lines.push_back({{padded(results::difficultyName(left), kColumn) + kGap, kHeading},
                     {results::difficultyName(right), kHeading}});
    std::string heads = padded(" #  SCORE LV    TIME DATE", kColumn);
    lines.push_back({{heads + kGap + heads, kQuiet}});
    const std::vector<runs::Entry>&a = table.of(left), &b = table.of(right);
    // At least one row, so that two empty difficulties still get a line saying so. With three
    // entries against none there are three rows, and the empty side is blank after its first.
    size_t rows = std::max<size_t>({a.size(), b.size(), 1});
    for (size_t i = 0; i < rows; ++i) {
        TextLine line;
        for (const std::vector<runs::Entry>* side : {&a, &b}) {
            if (side == &b)
                line.push_back({kGap, kEntry});
            if (i < side->size())
                line.push_back({entryColumn(i + 1, (*side)[i], zone),
                                (*side)[i].run == run ? kThisRun : kEntry});
            else
                line.push_back({padded(i == 0 ? "    NO GAME YET" : "", kColumn), kQuiet});
        }
        lines.push_back(line);
    }
}

} // namespace

int64_t localOffset(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    const std::tm* got = std::localtime(&t);
    if (!got)
        return 0;
    std::tm local = *got; // gmtime may use the same storage
    got = std::gmtime(&t);
    if (!got)
        return 0;
    std::tm utc = *got;
    // The two are at most a day or so apart, so different years mean that New Year lies between
    // them, where tm_yday would jump by a whole year. With a zone two hours ahead, 23:30 UTC on 31
    // December is 01:30 on 1 January: 86400 - 22 * 3600 = 7200.
    int64_t days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                : local.tm_yday - utc.tm_yday;
    return days * 86400 + (local.tm_hour - utc.tm_hour) * 3600 + (local.tm_min - utc.tm_min) * 60 +
           (local.tm_sec - utc.tm_sec);
}

std::string placeName(int place) {
    // The tens digit is looked at first, since 11, 12 and 13 take "th" whatever they end in, and
    // so does 111. Otherwise the last digit decides: 21st, 102nd.
    const char* suffix = place % 100 / 10 == 1 ? "th"
                         : place % 10 == 1     ? "st"
                         : place % 10 == 2     ? "nd"
                         : place % 10 == 3     ? "rd"
                                               : "th";
    return std::to_string(place) + suffix;
}

std::string lengthText(int64_t micros) {
    // Parts of a second are dropped and a negative length counts as 0: 252900000 gives 4:12.
    int64_t s = std::max<int64_t>(0, micros / 1000000);
    char text[40];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, s / 3600,
                      s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64, s / 60, s % 60);
    return text;
}

std::string dateText(int64_t seconds, ZoneOffset zone, bool withTime) {
    // With the offset added beforehand, gmtime gives the wall clock of the zone without knowing of
    // any zone itself.
    std::time_t t = static_cast<std::time_t>(seconds + zone(seconds));
    const std::tm* d = std::gmtime(&t);
    char text[40];
    if (!d || std::strftime(text, sizeof text, withTime ? "%Y-%m-%d %H:%M" : "%Y-%m-%d", d) == 0)
        return "?";
    return text;
}

std::string noticeText(const results::Game& game, int place) {
    std::string text = std::string("NEW BEST ON ") + results::difficultyName(game.difficulty) +
                       ": " + std::to_string(game.score) + ", " + placeName(place);
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<TextLine> tableLines(const runs::Table& table, const std::string& run,
                                 const std::string& footer, ZoneOffset zone) {
    using results::Difficulty;
    std::vector<TextLine> lines;
    lines.push_back({{"BEST RUNS", kTitle}});
    lines.push_back({});
    addPair(lines, table, Difficulty::Easy, Difficulty::Average, run, zone);
    lines.push_back({});
    addPair(lines, table, Difficulty::Hard, Difficulty::Insane, run, zone);
    if (!footer.empty()) {
        lines.push_back({});
        lines.push_back({{footer, kQuiet}});
    }
    return lines;
}

std::string tableText(const runs::Table& table, ZoneOffset zone) {
    std::string out;
    // Relies on the difficulties being numbered from 0 without gaps.
    for (int d = 0; d < results::kDifficulties; ++d) {
        auto difficulty = static_cast<results::Difficulty>(d);
        out += std::string(results::difficultyName(difficulty)) + "\n";
        const std::vector<runs::Entry>& entries = table.of(difficulty);
        if (entries.empty())
            out += "  no game yet\n";
        for (size_t i = 0; i < entries.size(); ++i) {
            const runs::Entry& e = entries[i];
            char line[256];
            std::snprintf(line, sizeof line, "%3zu. %7u  level %2d  %7s  %s  %s, game %d\n", i + 1,
                          e.game.score, e.game.levelReached, lengthText(e.game.length()).c_str(),
                          dateText(e.date, zone, true).c_str(), e.run.c_str(), e.gameOfRun + 1);
            out += line;
        }
    }
    return out;
}

} // namespace machine::sdl
