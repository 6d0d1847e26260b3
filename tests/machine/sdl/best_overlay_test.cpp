// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What the window says of the best runs, without a window: the notice's words, the table's lines
// for the window and for a terminal, the letters drawn into the overlay's picture, and when the
// notice and the table are shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "machine/runs/table.h"
#include "machine/sdl/best_overlay.h"
#include "machine/sdl/best_text.h"
#include "machine/sdl/port_font.h"
#include "machine/sdl/text_layer.h"

namespace {

using machine::results::Difficulty;
using machine::results::Ending;
using machine::results::Game;
namespace sdl = machine::sdl;
namespace runs = machine::runs;

// The date functions take the zone as a function from a moment to seconds east of UTC, so the
// expected dates hold whatever zone the test machine is set to.
int64_t utc(int64_t) {
    return 0;
}
// Eleven hours ahead, 39600 s, which is enough to carry an afternoon in UTC into the next day.
int64_t farEast(int64_t) {
    return 11 * 3600;
}

// Times inside a run are in microseconds: each game starts 30 s in, and `seconds` is scaled up, so
// 252 gives an end at 282000000.
Game game(Difficulty d, unsigned score, int level, int64_t seconds) {
    Game g;
    g.difficulty = d;
    g.score = score;
    g.levelReached = level;
    g.startedAt = 30000000;
    g.endedAt = g.startedAt + seconds * 1000000;
    g.ending = Ending::Lost;
    return g;
}

// Two runs: this one (an EASY game) and an older one (an EASY and an INSANE game).
runs::Table twoRuns() {
    const int64_t began = 1799070282; // 2027-01-04 13:44:42 UTC; its games begin 30 s in
    // The second run begins 69318 s after the first, at 2027-01-05 09:00:00 UTC. It is listed last
    // although its EASY score is the higher, so the tables below come out right only if entries
    // are ordered by score and not by their place here.
    std::vector<runs::Run> kept = {
        {"run-20270104-134442-0.zrec",
         began,
         {game(Difficulty::Easy, 12340, 3, 252), game(Difficulty::Insane, 950, 7, 61)}},
        {"run-20270105-090000-0.zrec", began + 69318, {game(Difficulty::Easy, 20110, 4, 3723)}}};
    return runs::makeTable(kept);
}

// Joins a line's spans and drops their colours, so that wording and column positions can be
// compared as one string; colours are checked apart.
std::string text(const sdl::TextLine& line) {
    std::string out;
    for (const sdl::Span& span : line)
        out += span.text;
    return out;
}

TEST(BestTextTest, NoticesPlacesLengthsAndDates) {
    // The places cover each ordinal ending, with 10 taking TH like 4. A score of 0 still makes a
    // notice, and 655350 does not fit in 16 bits.
    const struct {
        Difficulty difficulty;
        unsigned score;
        int place;
        const char* says;
    } notices[] = {
        {Difficulty::Average, 12340, 2, "NEW BEST ON AVERAGE: 12340, 2ND"},
        {Difficulty::Easy, 655350, 1, "NEW BEST ON EASY: 655350, 1ST"},
        {Difficulty::Hard, 70, 3, "NEW BEST ON HARD: 70, 3RD"},
        {Difficulty::Insane, 0, 4, "NEW BEST ON INSANE: 0, 4TH"},
        {Difficulty::Insane, 10, 10, "NEW BEST ON INSANE: 10, 10TH"},
    };
    for (const auto& n : notices)
        EXPECT_EQ(sdl::noticeText(game(n.difficulty, n.score, 1, 1), n.place), n.says);

    // Lengths are cut to whole seconds, not rounded: 59999999 us stays 0:59. The hours appear only
    // once there are some (3723 s is 3600 + 120 + 3, so 1:02:03), and a negative length reads as
    // zero.
    const struct {
        int64_t micros;
        const char* says;
    } lengths[] = {{0, "0:00"},           {59999999, "0:59"},      {252000000, "4:12"},
                   {3599000000, "59:59"}, {3723000000, "1:02:03"}, {-5, "0:00"}};
    for (const auto& l : lengths)
        EXPECT_EQ(sdl::lengthText(l.micros), l.says) << l.micros;

    // This moment is 30 s after the first run began, 13:45:12 UTC; the seconds are dropped. Eleven
    // hours on it is 00:45 of the next day.
    EXPECT_EQ(sdl::dateText(1799070312, utc, true), "2027-01-04 13:45");
    EXPECT_EQ(sdl::dateText(1799070312, utc, false), "2027-01-04");
    EXPECT_EQ(sdl::dateText(1799070312, farEast, true), "2027-01-05 00:45") << "the player's day";
}

TEST(BestTextTest, TheWindowsTableHasTwoColumnsAndMarksThisRun) {
    std::vector<sdl::TextLine> lines =
        sdl::tableLines(twoRuns(), "run-20270104-134442-0.zrec", "THIS RUN IS NOT KEPT", utc);
    // Each half is 31 characters wide with four between, so the right half starts at column 35.
    // Where one difficulty has fewer entries than its neighbour, its rows are filled with blanks
    // to keep the other in place.
    std::vector<std::string> want = {
        "BEST RUNS",
        "",
        "EASY                               AVERAGE",
        " #  SCORE LV    TIME DATE           #  SCORE LV    TIME DATE      ",
        " 1  20110  4 1:02:03 2027-01-05        NO GAME YET                ",
        " 2  12340  3    4:12 2027-01-04                                   ",
        "",
        "HARD                               INSANE",
        " #  SCORE LV    TIME DATE           #  SCORE LV    TIME DATE      ",
        "    NO GAME YET                     1    950  7    1:01 2027-01-04",
        "",
        "THIS RUN IS NOT KEPT",
    };
    // A wrong number of lines has to end the test here, because the loop and the colour checks
    // index `lines` directly.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(text(lines[i]), want[i]) << "line " << i;
    // This run's entries stand out; the older run's does not.
    EXPECT_NE(lines[5][0].colour, lines[4][0].colour);
    // The entry in the right half is a span of its own, the third on its line, so it can be marked
    // without colouring the left half.
    EXPECT_EQ(lines[9][2].colour, lines[5][0].colour);
    EXPECT_EQ(text(sdl::tableLines(runs::Table{}, "", "", utc).back()),
              "    NO GAME YET                        NO GAME YET                ")
        << "no footer, and an empty table says so";
}

TEST(BestTextTest, TheTerminalsTableNamesTheRuns) {
    // Here the difficulties stand one below another. The number after the file name is the game's
    // place within its run, counted from 1: the INSANE game is second in its run, hence game 2.
    EXPECT_EQ(
        sdl::tableText(twoRuns(), utc),
        "EASY\n"
        "  1.   20110  level  4  1:02:03  2027-01-05 09:00  run-20270105-090000-0.zrec, game 1\n"
        "  2.   12340  level  3     4:12  2027-01-04 13:45  run-20270104-134442-0.zrec, game 1\n"
        "AVERAGE\n"
        "  no game yet\n"
        "HARD\n"
        "  no game yet\n"
        "INSANE\n"
        "  1.     950  level  7     1:01  2027-01-04 13:45  run-20270104-134442-0.zrec, game 2\n");
}

TEST(TextLayerTest, LettersAreDrawnAtTheirScaleOnTheBox) {
    std::vector<sdl::TextLine> line = {{{"I-", 0x123456}}};
    EXPECT_EQ(sdl::layerWidth(line), 4 * sdl::kCellWidth) << "two letters and the margins";
    EXPECT_EQ(sdl::layerHeight(line), 3 * sdl::kCellHeight);
    // At scale 1 the layer is 24 by 27 pixels, so scale 3 needs exactly 72 by 81. The last
    // argument caps the scale, and 1 is the least given even when nothing fits.
    EXPECT_EQ(sdl::fittingScale(line, 72, 81, 5), 3);
    EXPECT_EQ(sdl::fittingScale(line, 71, 81, 5), 2) << "a pixel short of 3";
    EXPECT_EQ(sdl::fittingScale(line, 1000, 1000, 2), 2) << "no larger than asked";
    EXPECT_EQ(sdl::fittingScale(line, 10, 10, 4), 1) << "too small a window still gets the words";

    sdl::TextLayer layer = sdl::drawLayer(line, 2);
    ASSERT_EQ(layer.width, 48);
    ASSERT_EQ(layer.height, 54);
    // Pixels lie row by row. The stride of 48 is written in, so this holds only after the width
    // has been asserted above.
    auto at = [&layer](int x, int y) { return layer.pixels[static_cast<size_t>(y) * 48 + x]; };
    // A pixel has its alpha in the top byte, so ink is the span's colour made opaque. At scale 2
    // the frame is two pixels thick, which makes (2, 2) the first pixel of the box.
    const uint32_t ink = 0xFF123456, frame = at(0, 0), box = at(2, 2);
    EXPECT_EQ(frame >> 24, 0xFFu);
    EXPECT_EQ(at(47, 53), frame);
    EXPECT_EQ(at(1, 1), frame) << "a frame as wide as the letters' pixels";
    EXPECT_LT(box >> 24, 0xFFu) << "the box lets the picture through";
    EXPECT_GT(box >> 24, 0xC0u) << "but not much of it";
    // The I's top bar: pixels 1 to 3 of its cell (x 6..11 at scale 1), a pixel below the cell's
    // top (y 10); doubled.
    for (int x = 2 * (6 + 1); x < 2 * (6 + 4); ++x)
        for (int y = 2 * 10; y < 2 * 11; ++y)
            EXPECT_EQ(at(x, y), ink) << x << "," << y;
    EXPECT_EQ(at(2 * 6, 2 * 10), box) << "its corner is clear";
    // The dash: the middle row of the second cell (x 12..16, y 13).
    EXPECT_EQ(at(2 * 12, 2 * 13 + 1), ink);
    EXPECT_EQ(at(2 * 12, 2 * 12), box);
    // The spots tested above would not show a stray pixel elsewhere; counting all the ink does, as
    // the total must be 64.
    int inked = 0;
    for (uint32_t p : layer.pixels)
        inked += p == ink;
    EXPECT_EQ(inked, 4 * (11 + 5)) << "the I's 11 pixels and the dash's 5, each as 2x2";
}

TEST(TextLayerTest, EveryLetterAndDigitHasAGlyphOfItsOwn) {
    std::set<std::vector<uint8_t>> seen;
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:-/()!?'_=#+";
    for (char c : all) {
        // A glyph is kGlyphHeight bytes, one for each row, with its pixels in the low kGlyphWidth
        // bits; a higher bit set would lie outside the cell.
        const uint8_t* g = sdl::glyphOf(c);
        std::vector<uint8_t> rows(g, g + sdl::kGlyphHeight);
        EXPECT_TRUE(seen.insert(rows).second) << c << " looks like another";
        EXPECT_NE(rows, std::vector<uint8_t>(sdl::kGlyphHeight, 0)) << c;
        for (uint8_t row : rows)
            EXPECT_LT(row, 1 << sdl::kGlyphWidth) << c;
    }
    // These two compare pointers: a small letter shares its capital's glyph, and a character
    // without one gets the question mark's. The space is checked apart since it alone may be
    // blank.
    EXPECT_EQ(sdl::glyphOf('a'), sdl::glyphOf('A'));
    EXPECT_EQ(sdl::glyphOf('\x7f'), sdl::glyphOf('?'));
    EXPECT_EQ(std::vector<uint8_t>(sdl::glyphOf(' '), sdl::glyphOf(' ') + sdl::kGlyphHeight),
              std::vector<uint8_t>(sdl::kGlyphHeight, 0));
}

TEST(BestOverlayTest, TheNoticeForAFewSecondsTheTableWhileHeld) {
    using Showing = sdl::BestOverlay::Showing;
    runs::Table table = twoRuns();
    sdl::BestOverlay overlay;
    bool kept = true;
    // The overlay is given the table's address, so the table is declared first and outlives it.
    // The footer comes from a function that reads `kept` by reference, which lets the test change
    // it later.
    overlay.table(&table, "run-20270104-134442-0.zrec",
                  [&kept] { return std::string(kept ? "" : "THIS RUN IS NOT KEPT"); });
    EXPECT_EQ(overlay.showing(), Showing::Nothing);
    EXPECT_TRUE(overlay.lines().empty());
    EXPECT_EQ(overlay.due(), INT64_MAX) << "nothing to wake for";

    // Shown at 1000000 us and due at 6000000, a notice lasts five seconds; one microsecond earlier
    // expire() still leaves it.
    overlay.notice("NEW BEST ON EASY: 12340, 2ND", 1000000);
    EXPECT_EQ(overlay.showing(), Showing::Notice);
    ASSERT_EQ(overlay.lines().size(), 1u);
    EXPECT_EQ(text(overlay.lines()[0]), "NEW BEST ON EASY: 12340, 2ND");
    EXPECT_EQ(overlay.due(), 6000000);
    EXPECT_FALSE(overlay.expire(5999999));

    // Holding the table covers the notice without ending it or stopping its time.
    overlay.hold(true);
    EXPECT_EQ(overlay.showing(), Showing::Table);
    EXPECT_EQ(text(overlay.lines()[0]), "BEST RUNS");
    // The right half starts at column 35 and its date 21 characters further on, so 55 characters
    // stop just before the date.
    EXPECT_EQ(text(overlay.lines().back()).substr(0, 55),
              "    NO GAME YET                     1    950  7    1:01")
        << "no footer while the run is kept (the date is the player's zone's)";
    // No call tells the overlay of this change: the footer is asked for afresh when the lines are
    // built.
    kept = false; // its file could not be written any more
    EXPECT_EQ(text(overlay.lines().back()), "THIS RUN IS NOT KEPT");
    overlay.hold(false);
    EXPECT_EQ(overlay.showing(), Showing::Notice) << "back when F1 is let go, its time not up";

    EXPECT_TRUE(overlay.expire(6000000));
    EXPECT_EQ(overlay.showing(), Showing::Nothing);
    EXPECT_EQ(overlay.due(), INT64_MAX);
    EXPECT_FALSE(overlay.expire(7000000)) << "gone once";

    // A notice whose time runs out under the table changes nothing shown.
    overlay.notice("NEW BEST ON HARD: 70, 1ST", 8000000);
    overlay.hold(true);
    // The notice of 8000000 us is over now, yet expire() returns false, because its result says
    // whether what is shown has changed. Letting go then reveals nothing.
    EXPECT_FALSE(overlay.expire(13000000));
    overlay.hold(false);
    EXPECT_EQ(overlay.showing(), Showing::Nothing);

    sdl::BestOverlay none; // no table known: F1 shows an empty one
    none.hold(true);
    EXPECT_EQ(text(none.lines()[4]).substr(0, 15), "    NO GAME YET");
}

} // namespace
