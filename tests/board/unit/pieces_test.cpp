// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board's own pieces, each by its table of cases: names, secrets, the periods of the
// boards, what is read of a request, the pages' escaping, the verdict on a replay, the
// settings, the workers' frames and the limit on uploads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "board/config.h"
#include "board/http/html.h"
#include "board/http/rate_limit.h"
#include "board/http/request_reading.h"
#include "board/service/names.h"
#include "board/service/secrets.h"
#include "board/service/verdict.h"
#include "board/storage/storage.h"
#include "board/verify/frames.h"

namespace {

using namespace board;
using machine::results::Ending;
using machine::results::Game;
using machine::results::RecordingState;
using machine::results::Report;

// As the tables show, a name has one to twenty characters, begins with a letter or digit and goes
// on with letters, digits, hyphens or underscores. Twenty letters pass, twenty-one do not.
TEST(Names, OnlyShortNamesOfSafeCharacters) {
    for (const char* good : {"a", "Ada", "x_1", "9lives", "A-B", "abcdefghijklmnopqrst"})
        EXPECT_TRUE(validName(good)) << good;
    for (const char* bad : {"", "-a", "_a", "abcdefghijklmnopqrstu", "a b", "<b>", "a\"b", "a'b",
                            "a\nb", "a\x1b", "Zo\xc3\xab", "a/b", "a.b", "a%20"})
        EXPECT_FALSE(validName(bad)) << bad;
    // The length is given because a string made from the bare literal would end at the zero byte
    // and hold "a", a valid name.
    EXPECT_FALSE(validName(std::string("a\0b", 3)));
    EXPECT_EQ(nameKey("AdA_9-Z"), "ada_9-z");
}

TEST(Secrets, RandomAndOnlyTheirHashMatches) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string s = newSecret();
        ASSERT_EQ(s.size(), 32u);
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_TRUE(seen.insert(s).second);
    }
    std::string s = newSecret();
    std::vector<uint8_t> h = secretHash(s);
    EXPECT_EQ(h.size(), 32u);
    // Secret and hash are both 32 long, so the size check alone would not catch a hash that was
    // the secret's own bytes.
    EXPECT_EQ(std::string(h.begin(), h.end()).find(s), std::string::npos);
    EXPECT_TRUE(secretMatches(s, h));
    std::string other = s;
    // The last character becomes another hexadecimal digit, so the altered secret keeps its length
    // and alphabet and differs in one place.
    other[31] = other[31] == '0' ? '1' : '0';
    EXPECT_FALSE(secretMatches(other, h));
    EXPECT_FALSE(secretMatches("", h));
    EXPECT_FALSE(secretMatches(s, {}));
    EXPECT_NE(recordingHash("a"), recordingHash("b"));
}

TEST(Periods, MonthsAndWeeksBeginInUtc) {
    // Times are milliseconds since 1970 in UTC; month and week are where the month and the
    // Monday-based week holding `at` begin. For the last millisecond of Sunday, day 20821, the
    // month begins on day 20819 and the week on day 20815, in the December before.
    struct Case {
        const char* what;
        UnixMillis at, month, week;
    };
    constexpr int64_t day = 86400000;
    // 2027-01-04 is a Monday, three days after the first of its month; 2024-02-29 a Thursday;
    // 1970-01-01 a Thursday.
    const Case cases[] = {
        {"a Monday's first millisecond", 20822 * day, 20819 * day, 20822 * day},
        {"the Sunday's last before it", 20822 * day - 1, 20819 * day, 20815 * day},
        {"the leap day", 19782 * day + 5000, 19754 * day, 19779 * day},
        {"the first of March after it", 19783 * day, 19783 * day, 19779 * day},
        {"the epoch", 0, 0, -3 * day},
        {"before it", -1, -31 * day, -3 * day},
    };
    // The case at -1 needs a division that rounds down: -1 / 86400000 truncates to day 0, in
    // January 1970, but the month expected begins on day -31, the first of December 1969.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(periodStart(Period::All, c.at), 0);
        EXPECT_EQ(periodStart(Period::Month, c.at), c.month);
        EXPECT_EQ(periodStart(Period::Week, c.at), c.week);
    }
}

TEST(RequestReading, RoutesMatchSegmentBySegment) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
        std::vector<std::string> captures;
    };
    // A capture takes one whole segment and not an empty one, so a trailing or doubled slash is no
    // match. Text outside braces must agree to its last character.
    const Case cases[] = {
        {"/api/runs/{id}", "/api/runs/12", true, {"12"}},
        {"/api/runs/{id}", "/api/runs/", false, {}},
        {"/api/runs/{id}", "/api/runs/12/", false, {}},
        {"/api/runs/{id}", "/api/runs//12", false, {}},
        {"/api/runs/{id}/recording", "/api/runs/7/recording", true, {"7"}},
        {"/api/boards/{d}/{p}", "/api/boards/easy/all", true, {"easy", "all"}},
        {"/api/boards/{d}/{p}", "/api/boards/easy", false, {}},
        {"/api/boards", "/api/boards", true, {}},
        {"/api/boards", "/api/boardsX", false, {}},
        {"/api/boards", "api/boards", false, {}},
        {"/", "/", true, {}},
        {"/api/players/{n}", "/api/players/a\0b", true, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.path);
        std::vector<std::string> captures;
        EXPECT_EQ(http::matchRoute(c.pattern, c.path, captures), c.matches);
        // What a failed match leaves in captures is left open; they mean something after true.
        if (c.matches) {
            EXPECT_EQ(captures, c.captures);
        }
    }
}

TEST(RequestReading, NumbersAreDigitsInRange) {
    int page = 0;
    EXPECT_TRUE(http::readPage("", 100, page));
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(http::readPage("100", 100, page));
    EXPECT_EQ(page, 100);
    // 9999999999 does not fit a 32-bit int: it must be refused, not wrapped into the range.
    for (const char* bad : {"0", "101", "-1", "+1", "1.0", " 1", "1e2", "0x1", "9999999999"})
        EXPECT_FALSE(http::readPage(bad, 100, page)) << bad;
    int64_t id = 0;
    // The greatest id is 2^53, up to which a double holds every whole number exactly; one more is
    // refused. So are leading zeros, which would give one run several spellings.
    EXPECT_TRUE(http::readRunId("9007199254740992", id));
    EXPECT_EQ(id, int64_t{1} << 53);
    for (const char* bad : {"", "0", "01", "9007199254740993", "12345678901234567", "1a", "-3"})
        EXPECT_FALSE(http::readRunId(bad, id)) << bad;
    uint64_t length = 1;
    EXPECT_TRUE(http::readLength("0", length));
    EXPECT_EQ(length, 0u);
    // The last value, of nineteen digits, would fit in 64 bits: lengths are limited below what
    // their type can hold.
    for (const char* bad : {"", "-1", "1 ", "1,2", "1234567890123456789"})
        EXPECT_FALSE(http::readLength(bad, length)) << bad;
}

// The arguments are the peer's address, the forwarded header and the proxy's address. The header
// counts when the peer is the proxy; with no proxy set, or another peer, the peer's own address
// stands, since anyone can send such a header.
TEST(RequestReading, TheClientBehindTheTrustedProxyOnly) {
    EXPECT_EQ(http::clientAddress("1.2.3.4", "5.6.7.8", ""), "1.2.3.4");
    EXPECT_EQ(http::clientAddress("1.2.3.4", "5.6.7.8", "127.0.0.1"), "1.2.3.4");
    EXPECT_EQ(http::clientAddress("127.0.0.1", "5.6.7.8", "127.0.0.1"), "5.6.7.8");
    // What the client wrote itself comes first; the proxy's own finding last.
    EXPECT_EQ(http::clientAddress("127.0.0.1", "9.9.9.9, 5.6.7.8", "127.0.0.1"), "5.6.7.8");
    EXPECT_EQ(http::clientAddress("127.0.0.1", " 2001:db8::1 ", "127.0.0.1"), "2001:db8::1");
    // When the last entry is empty, too long or not written like an address, the answer falls back
    // to the peer, here the proxy itself.
    for (const std::string& bad : {std::string(), std::string("a, "), std::string("<script>"),
                                   std::string("1.2.3.4\r\nX: y"), std::string(60, '1')})
        EXPECT_EQ(http::clientAddress("127.0.0.1", bad, "127.0.0.1"), "127.0.0.1") << bad;
}

TEST(RequestReading, AnUploadsFormTakesItsPartsOnceAndNoLongerThanTheyMayBe) {
    http::UploadForm form(10);
    ASSERT_TRUE(form.part("recording"));
    EXPECT_TRUE(form.data("0123456789", 10));
    ASSERT_TRUE(form.part("name"));
    EXPECT_TRUE(form.data("Ada", 3));
    EXPECT_EQ(form.recording, "0123456789");
    EXPECT_EQ(form.name, "Ada");
    EXPECT_TRUE(form.hasRecording);
    EXPECT_FALSE(form.part("name"));
    EXPECT_EQ(form.problem(), http::UploadForm::Problem::Repeated);

    http::UploadForm big(10);
    ASSERT_TRUE(big.part("recording"));
    EXPECT_TRUE(big.data("01234", 5));
    // The limit holds for the sum over the calls: 5 bytes and then 6 make 11, over 10, though
    // neither piece is too large by itself.
    EXPECT_FALSE(big.data("012345", 6));
    EXPECT_EQ(big.problem(), http::UploadForm::Problem::TooLarge);

    http::UploadForm secret(10);
    ASSERT_TRUE(secret.part("secret"));
    // Fields beside the recording have their own limit, kLongestField, and one byte over it is
    // refused whatever the recording may hold.
    std::string long_(http::kLongestField + 1, 'f');
    EXPECT_FALSE(secret.data(long_.data(), long_.size()));
    EXPECT_EQ(secret.problem(), http::UploadForm::Problem::FieldTooLong);
    EXPECT_EQ(secret.problemPart(), "secret");

    http::UploadForm other(10);
    EXPECT_FALSE(other.part("Recording"));
    EXPECT_EQ(other.problem(), http::UploadForm::Problem::UnknownPart);
    EXPECT_FALSE(other.data("x", 1)); // no part begun
}

TEST(Html, EveryValueIsEscaped) {
    EXPECT_EQ(html::escape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // Double braces put in a value escaped, triple braces put in markup as it is, so text from
    // outside belongs in the first map. A name without a value leaves a visible mark instead of
    // vanishing.
    EXPECT_EQ(html::fill("<p title=\"{{t}}\">{{t}}</p>{{{list}}}{{missing}}",
                         {{"t", "<script>\"x\"</script>"}}, {{"list", "<li>1</li>"}}),
              "<p title=\"&lt;script&gt;&quot;x&quot;&lt;/script&gt;\">&lt;script&gt;&quot;x&quot;"
              "&lt;/script&gt;</p><li>1</li>{{?missing}}");
    EXPECT_EQ(html::fill("{{a}", {{"a", "1"}}), "{{a}");
    EXPECT_EQ(html::fill("{{{{a}}", {{"a", "1"}}, {}), "{{{{a}}"); // unclosed: left as it is
    html::Markup m;
    m << "<td class=\"x\">";
    // << appends its argument unescaped while text() escapes, so what a user wrote must go through
    // text().
    m.text("<b>\"Ada's\" & co</b>").number(-42) << "</td>";
    EXPECT_EQ(m.str(), "<td class=\"x\">&lt;b&gt;&quot;Ada&#39;s&quot; &amp; co&lt;/b&gt;-42</td>");
}

// A report that refusal() takes for version 1.0.0 as long as one game ended as Lost or Ended.
// Tests start from it and alter what they are about; apart from their ending, the games hold
// default values.
Report whole(std::vector<Ending> endings) {
    Report r;
    r.state = RecordingState::Whole;
    r.version = "1.0.0";
    r.status = 0;
    for (Ending e : endings) {
        Game g;
        g.ending = e;
        r.games.push_back(g);
    }
    return r;
}

TEST(Verdict, OnlyAWholeRunOfThisVersionWithAFinishedGame) {
    struct Case {
        const char* what;
        Report report;
        const char* says; // nullptr: taken
    };
    Report damaged = whole({Ending::Lost});
    damaged.state = RecordingState::Damaged;
    // The note carries a line break and a terminal's escape sequence. The refusal must spell them
    // out as \x0A and \x1B, so that they neither split the line nor act on a terminal.
    damaged.note = "damaged record: wrong checksum\n\x1b[2J";
    damaged.byte = 184;
    Report data = whole({Ending::Lost});
    data.state = RecordingState::OtherDataFiles;
    Report version = whole({Ending::Lost});
    version.version = "1.0.1";
    Report cut = whole({Ending::Lost});
    cut.state = RecordingState::Cut;
    Report astray = whole({Ending::Lost});
    astray.state = RecordingState::OutOfStep;
    const Case cases[] = {
        {"lost", whole({Ending::Lost}), nullptr},
        {"ended", whole({Ending::CutOff, Ending::Ended}), nullptr},
        {"only cut off", whole({Ending::CutOff}), "no finished game"},
        {"no game", whole({}), "no finished game"},
        {"damaged", damaged, "wrong checksum\\x0A\\x1B[2J (byte 184)"},
        {"other data files", data, "other data files"},
        {"another version", version,
         "version 1.0.1 of the game; this board vouches only for "
         "version 1.0.0"},
        {"cut", cut, "cut off"},
        {"out of step", astray, "out of step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> why = refusal(c.report, "1.0.0");
        if (!c.says) {
            // An empty result means the run is taken. The message after << is evaluated when the
            // check fails, and then there is a reason to read.
            EXPECT_FALSE(why) << *why;
            continue;
        }
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    }
}

TEST(Config, DefaultsThenTheFileThenTheCommandLine) {
    char path[] = "/tmp/zarvok-board-config.XXXXXX";
    // mkstemp writes the file's real name over the X's, so path must be a writable array and is
    // used from here on.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before readConfig opens it.
    std::ofstream(path) << "# a board\nport = 9000\n  workers=3  \n\nproxy = 127.0.0.1\n";
    Config c;
    std::string problem;
    // --port stands before --config and still wins, 9100 over 9000: precedence goes by source, not
    // by the order of the arguments.
    ASSERT_TRUE(readConfig({"--port", "9100", "--config", path, "--access-log", "off"}, c, problem))
        << problem;
    EXPECT_EQ(c.port, 9100); // the command line over the file
    EXPECT_EQ(c.workers, 3);
    EXPECT_EQ(c.proxy, "127.0.0.1");
    EXPECT_FALSE(c.accessLog);
    EXPECT_EQ(c.address, "127.0.0.1");
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    const Bad bad[] = {
        {{"--port", "65536"}, "not a value for port"},
        {{"--port", "-1"}, "not a value for port"},
        {{"--workers", "0"}, "not a value for workers"},
        {{"--max-upload", "999999999999"}, "not a value for max-upload"},
        {{"--colour", "red"}, "no setting colour"},
        {{"--port"}, "needs a value"},
        {{"serve"}, "not an option"},
        {{"--config", "/nonexistent/board.conf"}, "cannot read"},
    };
    for (const Bad& b : bad) {
        Config d;
        EXPECT_FALSE(readConfig(b.args, d, problem));
        EXPECT_NE(problem.find(b.says), std::string::npos) << problem;
    }
    std::ofstream(path) << "port 9000\n";
    EXPECT_FALSE(readConfig({"--config", path}, c, problem));
    EXPECT_NE(problem.find(":1: not a key = value line"), std::string::npos) << problem;
    unlink(path);
}

TEST(Frames, AReportGoesWholeAndNonsenseIsRefused) {
    Report r = whole({Ending::Lost, Ending::CutOff});
    r.games[0].difficulty = machine::results::Difficulty::Insane;
    // The largest 16-bit score, and below it times beyond 32 bits, so that a field narrowed on its
    // way through the frame shows.
    r.games[0].score = 65535;
    r.games[0].levelReached = 11;
    r.games[0].rings = 4;
    r.games[0].startedAt = 1234567;
    r.games[0].endedAt = 98765432109;
    // The byte 0xFF occurs in no valid UTF-8, which JSON text must be. The report must still
    // encode and decode; what becomes of the note is not compared.
    r.note = "bad \xff bytes";
    r.length = 98765432999;
    Report back;
    ASSERT_TRUE(verify::decodeReport(verify::encodeReport(r), back));
    EXPECT_EQ(back.games.size(), 2u);
    EXPECT_EQ(back.games[0].difficulty, machine::results::Difficulty::Insane);
    EXPECT_EQ(back.games[0].score, 65535u);
    EXPECT_EQ(back.games[0].endedAt, 98765432109);
    EXPECT_EQ(back.games[1].ending, Ending::CutOff);
    EXPECT_EQ(back.length, r.length);
    for (const char* bad :
         {"", "[]", "{}", "{\"state\": 9}", "nonsense",
          "{\"state\":0,\"byte\":0,\"note\":\"\",\"version\":\"\",\"status\":0,\"length\":0,"
          "\"games\":[{\"difficulty\":4,\"level\":1,\"score\":0,\"rings\":0,\"start\":0,"
          "\"end\":0,\"ending\":0}]}"})
        EXPECT_FALSE(verify::decodeReport(bad, back)) << bad;

    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    std::string text;
    ASSERT_EQ(verify::writeFrame(pipes[1], "hello", -1), verify::FrameResult::Done);
    EXPECT_EQ(verify::readFrame(pipes[0], text, 5, -1), verify::FrameResult::Done);
    EXPECT_EQ(text, "hello");
    // A deadline is a point on the monotonic clock, here 50 ms ahead, not a span. The -1 of the
    // other calls sets none.
    int64_t soon = verify::monotonicMillis() + 50;
    EXPECT_EQ(verify::readFrame(pipes[0], text, 5, soon), verify::FrameResult::TimedOut);
    ASSERT_EQ(verify::writeFrame(pipes[1], "toolong", -1), verify::FrameResult::Done);
    EXPECT_EQ(verify::readFrame(pipes[0], text, 5, -1), verify::FrameResult::TooLong);
    close(pipes[0]);
    ASSERT_EQ(pipe(pipes), 0);
    ASSERT_EQ(verify::writeFrame(pipes[1], "hel", -1), verify::FrameResult::Done);
    // With the write end closed, the second read finds the end of the stream instead of waiting
    // without a deadline. The frame already in the pipe is delivered first.
    close(pipes[1]);
    EXPECT_EQ(verify::readFrame(pipes[0], text, 5, -1), verify::FrameResult::Done);
    EXPECT_EQ(verify::readFrame(pipes[0], text, 5, -1), verify::FrameResult::Closed);
    close(pipes[0]);
}

TEST(RateLimit, SoManyAMinuteFromEachAddress) {
    http::RateLimit limit(3);
    int retry = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limit.allow("a", 1000 + i, retry));
    EXPECT_FALSE(limit.allow("a", 20000, retry));
    // Counted from the first request at 1000 ms, the minute ends at 61000, 41 s after 20000. A
    // minute of the clock would end at 60000 and give 40.
    EXPECT_EQ(retry, 41);
    EXPECT_TRUE(limit.allow("b", 20000, retry)); // another address has its own minute
    EXPECT_TRUE(limit.allow("a", 61000, retry)); // a new minute
}

} // namespace
