// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/pages.h"

#include <cinttypes>
#include <cstdio>

#include "board/http/api.h"
#include "board/http/headers.h"
#include "board/http/html.h"
#include "board/http/request_reading.h"
#include "board/http/responses.h"
#include "board/http/stylesheet.h"
#include "machine/results/results.h"

namespace board::http {
namespace {

using html::Markup;
using machine::results::Difficulty;
using machine::results::Ending;

// What the page handlers share. The service and the board answers are references and must outlive
// the routes; the options are a copy.
struct Pages {
    BoardService& service;
    BoardAnswers& boards;
    PageOptions options;
};

// Every page: the board's name linking to its boards, the game's page where it is served, the
// page's own part, and what makes the board's numbers worth believing.
const char kFrame[] = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{title}} - Zarvok board</title>
<link rel="stylesheet" href="/board.css">
{{{icon}}}</head>
<body>
<header><a class="home" href="/boards">Zarvok board</a>{{{play}}}</header>
<main>
{{{main}}}</main>
<footer>Every game on this board was played again by the board itself from its run's recording:
what it shows is what the replay showed.</footer>
</body>
</html>
)html";

// Puts a finished body into the frame and sets the status, the type and the security headers. The
// title is escaped here, while `main` goes in as it stands, so whatever is in it must have been
// written through Markup's escaping calls.
void page(const PageOptions& options, httplib::Response& res, int status, const std::string& title,
          Markup& main) {
    res.status = status;
    setBody(
        res,
        html::fill(kFrame, {{"title", title}},
                   {{"main", main.str()},
                    {"icon", options.game ? "<link rel=\"icon\" href=\"/icon-192.png\">\n" : ""},
                    {"play", options.game ? "<a class=\"play\" href=\"/\">Play</a>" : ""}}),
        "text/html; charset=utf-8");
    securityHeaders(res, Kind::Page);
}

// The message is expected to start in lower case and without a full stop, as the API words it: "no
// such run" is shown as "No such run." An empty one is left alone, and so is a first character
// outside a to z.
void problem(const PageOptions& options, httplib::Response& res, int status,
             const std::string& message) {
    std::string said = message;
    if (!said.empty() && said[0] >= 'a' && said[0] <= 'z')
        said[0] = static_cast<char>(said[0] - 'a' + 'A');
    // Any status but 404 and 503 gets the last title.
    const char* title = status == 404 ? "Not here" : status == 503 ? "Not now" : "Not a page";
    Markup main;
    main << "<h1>" << title << "</h1>\n<p class=\"problem\">";
    main.text(said) << ".</p>\n";
    page(options, res, status, title, main);
}

// A request the board cannot answer with its page: the same status and words as the API's.
template <typename T> bool refused(const Pages& p, httplib::Response& res, const Answer<T>& a) {
    // True means that the answer has been written and the caller must return without touching it.
    // Call it before reading the answer's value, which the callers here use only when there is no
    // problem.
    if (a.problem == Problem::None)
        return false;
    int status = statusOf(a.problem);
    problem(p.options, res, status, a.message);
    // A busy board asks the client back after 2 seconds, any other problem with status 503 after
    // 5.
    if (status == 503)
        res.set_header("Retry-After", a.problem == Problem::Busy ? "2" : "5");
    return true;
}

// On false the refusal is already in `res`, and `number` must not be used. The upper limit in the
// message is the one given to pageAsked, so the two agree.
bool pageNumber(const Pages& p, const httplib::Request& req, httplib::Response& res, int& number) {
    if (pageAsked(req, p.service.options().lastPage, number))
        return true;
    // An Answer made only to carry the problem, so that a bad page number is shown in the same way
    // as a refusal from the service.
    Answer<int> a;
    a.problem = Problem::BadRequest;
    a.message = "a page is a number from 1 to " + std::to_string(p.service.options().lastPage);
    return !refused(p, res, a);
}

const char* difficultyName(int difficulty) {
    return machine::results::difficultyName(static_cast<Difficulty>(difficulty));
}

const char* endingText(int ending) {
    return machine::results::endingName(static_cast<Ending>(ending));
}

// "easy", as the paths have it.
std::string difficultyPath(int difficulty) {
    std::string name = difficultyName(difficulty);
    // Adds the distance between the cases to every character without testing it, so it holds only
    // for names made wholly of the capitals A to Z: 'E' (69) becomes 'e' (101).
    for (char& c : name)
        c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Must keep the shape of the "/boards/{difficulty}/{period}" route in addPages, as the tabs and
// the pager link through it.
std::string boardPath(int difficulty, Period period) {
    return "/boards/" + difficultyPath(difficulty) + "/" + periodName(period);
}

const char* periodTitle(Period period) {
    switch (period) {
    case Period::All:
        return "All time";
    case Period::Month:
        return "This month";
    case Period::Week:
        return "This week";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new period is left out.
    return "";
}

// A date as people read it, and as machines do in its attribute.
void date(Markup& m, UnixMillis at) {
    // The visible text is cut out by position: ten characters of date, one skipped, five of hours
    // and minutes. "2026-03-09T14:05:00Z" shows as "2026-03-09 14:05", so a change in isoDate's
    // layout must be followed here.
    std::string iso = isoDate(at);
    m << "<time datetime=\"";
    m.text(iso) << "\">";
    m.text(iso.substr(0, 10) + " " + iso.substr(11, 5)) << "</time>";
}

// m:ss of a time on the run's clock.
void length(Markup& m, int64_t micros) {
    // Parts of a second are dropped, and minutes are not carried into hours: 3725000000
    // microseconds are 3725 seconds, shown as 62:05.
    int64_t seconds = micros / 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64, seconds / 60, seconds % 60);
    m.text(text);
}

void playerLink(Markup& m, const std::string& name) {
    m << "<a href=\"/players/";
    m.text(name) << "\">";
    m.text(name) << "</a>";
}

// `words` goes in as markup, so it must be a literal and never something a player wrote.
void runLink(Markup& m, int64_t id, const char* words) {
    m << "<a href=\"";
    m.text(runPagePath(id)) << "\">" << words << "</a>";
}

// Links to the pages before and after this one.
void pager(Markup& m, const std::string& path, int page, bool more) {
    // A list that fits on one page gets no pager at all.
    if (page == 1 && !more)
        return;
    m << "<nav class=\"pager\" aria-label=\"Pages\">";
    if (page > 1) {
        m << "<a rel=\"prev\" href=\"";
        // The first page is linked by its bare path, so it keeps one address. On page 2 with more
        // to come, "Earlier" leads to the path itself and "Further" to "?page=3".
        m.text(page == 2 ? path : path + "?page=" + std::to_string(page - 1)) << "\">Earlier</a>";
    }
    m << "<span>Page ";
    m.number(page) << "</span>";
    if (more) {
        m << "<a rel=\"next\" href=\"";
        m.text(path + "?page=" + std::to_string(page + 1)) << "\">Further</a>";
    }
    m << "</nav>\n";
}

void tab(Markup& m, const std::string& path, const char* words, bool current) {
    m << "<a href=\"";
    // Both branches close the href's quote; the current tab's also marks it for screen readers.
    m.text(path) << (current ? "\" aria-current=\"page\">" : "\">") << words << "</a>";
}

// Writes a board's page from an answer already fetched; boardPage hands it to BoardAnswers as the
// maker of the HTML.
void boardHtml(const Pages& p, const Answer<BoardPage>& a, httplib::Response& res) {
    if (refused(p, res, a))
        return;
    const BoardPage& b = a.value;
    Markup m;
    m << "<h1>" << difficultyName(b.difficulty) << " <span>" << periodTitle(b.period)
      << "</span></h1>\n<nav class=\"tabs\" aria-label=\"Difficulty\">";
    // The difficulty tabs keep the period being looked at, and the period tabs below keep the
    // difficulty, so a reader changes one at a time. Both lead to the first page.
    for (int d = 0; d < machine::results::kDifficulties; ++d)
        tab(m, boardPath(d, b.period), difficultyName(d), d == b.difficulty);
    m << "</nav>\n<nav class=\"tabs\" aria-label=\"Period\">";
    for (Period period : {Period::All, Period::Month, Period::Week})
        tab(m, boardPath(b.difficulty, period), periodTitle(period), period == b.period);
    m << "</nav>\n";
    // "All time" has no beginning to name, so the line is for the month and the week only.
    if (b.period != Period::All) {
        m << "<p class=\"since\">Since ";
        date(m, b.since);
        m << " UTC</p>\n";
    }
    // An empty first page means that nobody has played yet; an empty later one, that the reader
    // went past the end.
    if (b.entries.empty()) {
        m << "<p class=\"empty\">No game on this board" << (b.page == 1 ? " yet" : " this far down")
          << ".</p>\n";
    } else {
        m << "<table class=\"board\">\n<thead><tr><th>#</th><th>Player</th><th>Score</th>"
             "<th>Level</th><th class=\"more\">Rings</th><th class=\"more\">Length</th>"
             "<th class=\"more\">Date</th><th>Run</th></tr></thead>\n<tbody>\n";
        // Ranks carry on from the page's first one: with firstRank 51, the third row is 53. Equal
        // scores still get different numbers.
        int rank = b.firstRank;
        for (const BoardEntry& e : b.entries) {
            m << "<tr><td>";
            m.number(rank++) << "</td><td>";
            playerLink(m, e.player);
            m << "</td><td class=\"score\">";
            m.number(e.game.score) << "</td><td>";
            m.number(e.game.levelReached) << "</td><td class=\"more\">";
            m.number(e.game.rings) << "</td><td class=\"more\">";
            length(m, e.game.endedMicros - e.game.startedMicros);
            m << "</td><td class=\"more\">";
            date(m, e.playedAt);
            m << "</td><td>";
            runLink(m, e.runId, "Run");
            m << "</td></tr>\n";
        }
        m << "</tbody>\n</table>\n";
    }
    // Written for an empty page too, so that a reader who went too far has a link back.
    pager(m, boardPath(b.difficulty, b.period), b.page, b.more);
    page(p.options, res, 200,
         std::string(difficultyName(b.difficulty)) + ", " + periodTitle(b.period), m);
}

void boardPage(const Pages& p, const httplib::Request& req, httplib::Response& res,
               const Captures& c) {
    int number;
    // When the number is refused, the answer is already made and nothing more is done. Otherwise
    // c[0] and c[1] are the route's difficulty and period, passed on as text. The callback borrows
    // `p`, which the route keeps alive.
    if (pageNumber(p, req, res, number))
        p.boards.answer(
            "html", c[0], c[1], number, res,
            [&p](const Answer<BoardPage>& a, httplib::Response& made) { boardHtml(p, a, made); });
}

// The run's best game, for a line that stands for the run.
const StoredGame* bestOf(const Run& r) {
    // Null for a run without games, which callers must allow for. Among equal scores the earliest
    // game stays: of 300, 500, 500 the second is chosen. The pointer leads into r.games and lives
    // no longer than the run.
    const StoredGame* best = nullptr;
    for (const StoredGame& g : r.games)
        if (!best || g.score > best->score)
            best = &g;
    return best;
}

// Asks the service directly, where a board's page goes through BoardAnswers. The page number is
// checked first, so a bad one costs no lookup.
void playerPage(const Pages& p, const httplib::Request& req, httplib::Response& res,
                const Captures& c) {
    int number;
    if (!pageNumber(p, req, res, number))
        return;
    Answer<PlayerPage> a = p.service.player(c[0], number);
    if (refused(p, res, a))
        return;
    const PlayerPage& pp = a.value;
    Markup m;
    m << "<h1>";
    // The name shown comes from the service's answer, not from the address asked for; the pager's
    // links use it too.
    m.text(pp.player.name) << "</h1>\n<p class=\"since\">On the board since ";
    date(m, pp.player.since);
    m << " UTC.</p>\n";
    if (pp.runs.empty()) {
        m << "<p class=\"empty\">No run on the board" << (pp.page == 1 ? "" : " this far down")
          << ".</p>\n";
    } else {
        m << "<table class=\"runs\">\n<thead><tr><th>Date</th><th>Games</th><th>Best</th>"
             "<th class=\"more\">Length</th><th>Run</th></tr></thead>\n<tbody>\n";
        for (const Run& r : pp.runs) {
            m << "<tr><td>";
            date(m, r.uploadedAt);
            m << "</td><td>";
            m.number(static_cast<long long>(r.games.size())) << "</td><td class=\"score\">";
            // A run without games leaves this cell empty.
            if (const StoredGame* best = bestOf(r)) {
                // The best is by score alone, across difficulties, so the difficulty is named
                // beside it.
                m.number(best->score)
                    << " <small>" << difficultyName(best->difficulty) << "</small>";
            }
            m << "</td><td class=\"more\">";
            length(m, r.lengthMicros);
            m << "</td><td>";
            runLink(m, r.id, "Run");
            m << "</td></tr>\n";
        }
        m << "</tbody>\n</table>\n";
    }
    pager(m, "/players/" + pp.player.name, pp.page, pp.more);
    page(p.options, res, 200, pp.player.name, m);
}

void runPage(const Pages& p, httplib::Response& res, const Captures& c) {
    int64_t id;
    Answer<Run> a;
    // An id that cannot be read is answered as a run that is not found, through the same refusal
    // as the service's own problems. `id` is used only after a successful reading.
    if (readRunId(c[0], id)) {
        a = p.service.run(id);
    } else {
        a.problem = Problem::NotFound;
        a.message = "no such run";
    }
    if (refused(p, res, a))
        return;
    const Run& r = a.value;
    std::string title = "Run " + std::to_string(r.id);
    Markup m;
    m << "<h1>";
    m.text(title) << "</h1>\n<p>By ";
    playerLink(m, r.player);
    m << ", uploaded ";
    date(m, r.uploadedAt);
    m << " UTC: ";
    length(m, r.lengthMicros);
    m << " of play recorded by version ";
    m.text(r.version) << ".</p>\n<p class=\"actions\">";
    // The watch link leads to "/", which is the game's page only where the game is served;
    // elsewhere "/" redirects to the boards.
    if (p.options.game) {
        m << "<a class=\"button\" href=\"";
        m.text(watchPath(r.id)) << "\">Watch</a>";
    }
    m << "<a class=\"button\" href=\"/api/runs/";
    m.number(r.id) << "/recording\" download>Download</a> <small>";
    m.number(static_cast<long long>(r.recordingBytes)) << " bytes</small></p>\n";
    m << "<table class=\"games\">\n<thead><tr><th>Game</th><th>Difficulty</th><th>Score</th>"
         "<th>Level</th><th class=\"more\">Rings</th><th class=\"more\">From</th>"
         "<th>Length</th><th class=\"more\">Ending</th></tr></thead>\n<tbody>\n";
    for (const StoredGame& g : r.games) {
        m << "<tr><td>";
        m.number(g.number) << "</td><td>" << difficultyName(g.difficulty)
                           << "</td><td class=\"score\">";
        m.number(g.score) << "</td><td>";
        m.number(g.levelReached) << "</td><td class=\"more\">";
        m.number(g.rings) << "</td><td class=\"more\">";
        // Where the game begins on the run's clock, so a viewer can find it in the recording; the
        // next cell is the time between start and end. A game from 65 to 200 seconds shows 1:05
        // and 2:15.
        length(m, g.startedMicros);
        m << "</td><td>";
        length(m, g.endedMicros - g.startedMicros);
        m << "</td><td class=\"more\">" << endingText(g.ending) << "</td></tr>\n";
    }
    m << "</tbody>\n</table>\n";
    page(p.options, res, 200, title, m);
}

// A temporary redirect, so browsers do not hold on to the target for good and it can be changed
// later.
void redirect(httplib::Response& res, const char* to) {
    res.set_redirect(to, 302);
    securityHeaders(res, Kind::Page);
}

} // namespace

// The way in for code outside this file, which has the options but no Pages.
void problemPage(httplib::Response& res, int status, const std::string& message,
                 PageOptions options) {
    problem(options, res, status, message);
}

// Must match the "/runs/{id}" route below.
std::string runPagePath(int64_t id) {
    return "/runs/" + std::to_string(id);
}

std::string watchPath(int64_t id) {
    return "/?run=" + std::to_string(id);
}

// Call it while setting up the router. The service and the board answers are not copied and must
// live as long as the routes can be called.
void addPages(Router& router, BoardService& service, BoardAnswers& boards, PageOptions options) {
    // Shared by the handlers that capture it, so it outlives this call and goes when the last of
    // them does.
    auto pages = std::make_shared<Pages>(Pages{service, boards, options});
    router.get("/boards", [](const httplib::Request&, httplib::Response& res, const Captures&) {
        redirect(res, "/boards/easy/all");
    });
    router.get("/boards/{difficulty}/{period}",
               [pages](const httplib::Request& req, httplib::Response& res, const Captures& c) {
                   boardPage(*pages, req, res, c);
               });
    router.get("/players/{name}", [pages](const httplib::Request& req, httplib::Response& res,
                                          const Captures& c) { playerPage(*pages, req, res, c); });
    router.get("/runs/{id}", [pages](const httplib::Request&, httplib::Response& res,
                                     const Captures& c) { runPage(*pages, res, c); });
    // Needs nothing from Pages, so it captures nothing. Browsers may keep the stylesheet for an
    // hour, so a changed one can take that long to be seen.
    router.get("/board.css", [](const httplib::Request&, httplib::Response& res, const Captures&) {
        res.set_content(kStylesheet, "text/css; charset=utf-8");
        res.set_header("Cache-Control", "max-age=3600");
        securityHeaders(res, Kind::Page);
    });
    // Without the game's page, the board is what the site is.
    if (!options.game)
        router.get("/", [](const httplib::Request&, httplib::Response& res, const Captures&) {
            // Reaches the easy board in two steps, through "/boards", so that the default board is
            // named in one place.
            redirect(res, "/boards");
        });
}

} // namespace board::http
