// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/entries.h"

#include "board/storage/storage.h"
#include <algorithm>

namespace board {
namespace {

constexpr int64_t kDayMillis = 86400000;

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The day of the month (1..31) of day `days` since 1970-01-01, in the proleptic Gregorian
// calendar (eras of 400 years, each 146097 days, counted from 0000-03-01).
int64_t dayOfMonth(int64_t days) {
    int64_t z = days + 719468;
    int64_t era = floorDiv(z, 146097);
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    return dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
}

} // namespace

UnixMillis periodStart(Period period, UnixMillis at) {
    int64_t day = floorDiv(at, kDayMillis);
    switch (period) {
    case Period::Month:
        return (day - dayOfMonth(day) + 1) * kDayMillis;
    case Period::Week:
        // 1970-01-01 was a Thursday, three days after a Monday.
        return (day - (day + 3 - floorDiv(day + 3, 7) * 7)) * kDayMillis;
    default:
        return 0;
    }
}

std::vector<BoardEntered> boardsEntered(const std::vector<StoredGame>& games, UnixMillis playedAt) {
    constexpr int kCutOff = 2;
    std::vector<BoardEntered> entered;
    for (const StoredGame& game : games)
        if (game.ending != kCutOff)
            for (Period period : {Period::All, Period::Month, Period::Week})
                entered.push_back(
                    {{game.difficulty, period, periodStart(period, playedAt)}, &game});
    std::stable_sort(
        entered.begin(), entered.end(), [](const BoardEntered& a, const BoardEntered& b) {
            return a.key.difficulty != b.key.difficulty ? a.key.difficulty < b.key.difficulty
                                                        : a.key.period < b.key.period;
        });
    return entered;
}

} // namespace board
