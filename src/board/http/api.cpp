// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/api.h"

#include <ctime>

#include "board/http/headers.h"
#include "board/http/pages.h"
#include "board/http/request_reading.h"
#include "board/http/responses.h"
#include "machine/results/results.h"

namespace board::http {
namespace {

using machine::results::Difficulty;
using machine::results::Ending;

// Answers the API's GET routes with JSON, or with a run's raw recording. The handlers share one
// shape: read the page or run id from the request, ask BoardService, let answered turn a problem
// into an error response, and otherwise build the body from the value. A helper that reports
// failure has already written the response, so its caller must return at once. Boards go through
// BoardAnswers instead, which calls boardJson only when it has no kept answer to give.
const char* difficultyText(int difficulty) {
    return machine::results::difficultyName(static_cast<Difficulty>(difficulty));
}

// Times as `zarvok --results --json` gives them: whole milliseconds of the run's clock.
int64_t millis(int64_t micros) {
    return micros / 1000;
}

// The length is taken in microseconds and then cut to milliseconds, so it can differ by one from
// end_ms less start_ms: a game from 1999 to 3000 microseconds gives start_ms 1 and end_ms 3, but
// length_ms 1.
nlohmann::json gameJson(const StoredGame& g) {
    return {
        {"number", g.number},
        {"difficulty", difficultyText(g.difficulty)},
        {"starting_level", machine::results::startingLevel(static_cast<Difficulty>(g.difficulty))},
        {"level_reached", g.levelReached},
        {"score", g.score},
        {"rings", g.rings},
        {"start_ms", millis(g.startedMicros)},
        {"end_ms", millis(g.endedMicros)},
        {"length_ms", millis(g.endedMicros - g.startedMicros)},
        {"ending", machine::results::endingName(static_cast<Ending>(g.ending))}};
}

// True means the response now holds the problem and a.value must not be used. Both problems that
// map to 503 go through comeBack, with 2 for Busy and 5 for Unavailable; the rest become plain
// errors.
template <typename T> bool answered(httplib::Response& res, const Answer<T>& a) {
    if (a.problem == Problem::None)
        return false;
    int status = statusOf(a.problem);
    if (status == 503)
        comeBack(res, status, a.message, a.problem == Problem::Busy ? 2 : 5);
    else
        error(res, status, a.message);
    return true;
}

// On false the 400 response is already written and page is not to be used.
bool pageOf(const httplib::Request& req, httplib::Response& res, const BoardService& service,
            int& page) {
    if (!pageAsked(req, service.options().lastPage, page)) {
        error(res, 400,
              "a page is a number from 1 to " + std::to_string(service.options().lastPage));
        return false;
    }
    return true;
}

// Lowers each letter by its distance from 'A', which is right only for names made wholly of the
// capitals A to Z: 'E' becomes 'e', but a space or a small letter would turn into some other
// character.
std::string boardPath(int difficulty, Period period) {
    std::string name = difficultyText(difficulty);
    for (char& c : name)
        c = static_cast<char>(c - 'A' + 'a');
    return "/api/boards/" + name + "/" + periodName(period);
}

// Lists every pair of difficulty and period from constants alone, without asking the service, so
// it answers even when the database does not.
void boards(httplib::Response& res) {
    nlohmann::json list = nlohmann::json::array();
    for (int d = 0; d < machine::results::kDifficulties; ++d)
        for (Period p : {Period::All, Period::Month, Period::Week})
            list.push_back({{"difficulty", difficultyText(d)},
                            {"period", periodName(p)},
                            {"url", boardPath(d, p)}});
    json(res, 200, {{"boards", std::move(list)}});
}

// Passed to BoardAnswers as the maker of the page, so it receives refusals as well as pages and
// must turn those into errors first. The status it leaves matters: only a 200 is offered to the
// cache.
void boardJson(const Answer<BoardPage>& a, httplib::Response& res) {
    if (answered(res, a))
        return;
    const BoardPage& b = a.value;
    // Key by key: nested initializer lists would build each pair as an array first, and a page
    // of entries is the board's most read answer.
    nlohmann::json entries = nlohmann::json::array();
    entries.get_ref<nlohmann::json::array_t&>().reserve(b.entries.size());
    // Ranks count on from the page's first and rise by one for each entry, so equal scores on a
    // page still get different ranks.
    int rank = b.firstRank;
    for (const BoardEntry& e : b.entries) {
        nlohmann::json& j = entries.emplace_back(nlohmann::json::object());
        j["rank"] = rank++;
        j["player"] = e.player;
        j["run"] = e.runId;
        j["game"] = e.game.number;
        j["score"] = e.game.score;
        j["level_reached"] = e.game.levelReached;
        j["rings"] = e.game.rings;
        j["length_ms"] = millis(e.game.endedMicros - e.game.startedMicros);
        j["ending"] = machine::results::endingName(static_cast<Ending>(e.game.ending));
        j["date"] = isoDate(e.playedAt);
    }
    // The next page's link is built from the board's own values rather than the request's text:
    // page 3 with more to come links to ?page=4, and the last page gives null.
    std::string path = boardPath(b.difficulty, b.period);
    json(res, 200,
         {{"difficulty", difficultyText(b.difficulty)},
          {"period", periodName(b.period)},
          {"since",
           b.period == Period::All ? nlohmann::json(nullptr) : nlohmann::json(isoDate(b.since))},
          {"page", b.page},
          {"entries", std::move(entries)},
          {"more", b.more},
          {"next", b.more ? nlohmann::json(path + "?page=" + std::to_string(b.page + 1))
                          : nlohmann::json(nullptr)}});
}

// c[0] and c[1] are the route's difficulty and period, still unchecked here; askBoard judges them.
// The form "json" becomes part of the cache key, which keeps these answers apart from those kept
// in another form.
void board(BoardService& service, BoardAnswers& answers, const httplib::Request& req,
           httplib::Response& res, const Captures& c) {
    int page;
    if (pageOf(req, res, service, page))
        answers.answer("json", c[0], c[1], page, res, boardJson);
}

void player(BoardService& service, const httplib::Request& req, httplib::Response& res,
            const Captures& c) {
    int page;
    if (!pageOf(req, res, service, page))
        return;
    Answer<PlayerPage> a = service.player(c[0], page);
    if (answered(res, a))
        return;
    nlohmann::json runs = nlohmann::json::array();
    for (const Run& r : a.value.runs)
        runs.push_back(runJson(r));
    json(res, 200,
         {{"player", a.value.player.name},
          {"since", isoDate(a.value.player.since)},
          {"page", a.value.page},
          {"runs", std::move(runs)},
          {"more", a.value.more}});
}

// An id that cannot be read gets a 404, not a 400, because such a path names no run.
bool runIdOf(const Captures& c, httplib::Response& res, int64_t& id) {
    if (readRunId(c[0], id))
        return true;
    error(res, 404, "no such run");
    return false;
}

void run(BoardService& service, httplib::Response& res, const Captures& c) {
    int64_t id;
    if (!runIdOf(c, res, id))
        return;
    Answer<Run> a = service.run(id);
    if (!answered(res, a))
        json(res, 200, runJson(a.value));
}

void recording(BoardService& service, httplib::Response& res, const Captures& c) {
    int64_t id;
    if (!runIdOf(c, res, id))
        return;
    Answer<std::vector<uint8_t>> a = service.recording(id);
    if (answered(res, a))
        return;
    res.status = 200;
    // The size is passed along with the pointer because a recording is binary and may hold zero
    // bytes.
    res.set_content(reinterpret_cast<const char*>(a.value.data()), a.value.size(),
                    "application/octet-stream");
    // The file name uses the parsed number, so no text from the request's path gets into the
    // header.
    res.set_header("Content-Disposition",
                   "attachment; filename=\"zarvok-run-" + std::to_string(id) + ".zrec\"");
    securityHeaders(res, Kind::Download);
}

} // namespace

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// new Problem; until it has a case here, it would be answered with 500. answered relies on 503 for
// the problems worth retrying.
int statusOf(Problem problem) {
    switch (problem) {
    case Problem::None:
        return 200;
    case Problem::BadRequest:
        return 400;
    case Problem::NoSecret:
    case Problem::WrongSecret:
        return 403;
    case Problem::NotFound:
        return 404;
    case Problem::Duplicate:
        return 409;
    case Problem::TooLarge:
        return 413;
    case Problem::NotAccepted:
        return 422;
    case Problem::Busy:
    case Problem::Unavailable:
        return 503;
    }
    return 500;
}

// The count is checked first because get_param_value gives just one value, and a repeated page
// would otherwise be accepted with the others ignored.
bool pageAsked(const httplib::Request& req, int lastPage, int& page) {
    return req.get_param_value_count("page") <= 1 &&
           readPage(req.get_param_value("page"), lastPage, page);
}

std::string isoDate(UnixMillis at) {
    // Whole seconds only: 1500 milliseconds gives 1970-01-01T00:00:01Z. gmtime_r fills a local tm,
    // where gmtime would share one buffer between the threads serving requests.
    time_t seconds = static_cast<time_t>(at / 1000);
    tm t{};
    gmtime_r(&seconds, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
    return text;
}

nlohmann::json runJson(const Run& r) {
    nlohmann::json games = nlohmann::json::array();
    for (const StoredGame& g : r.games)
        games.push_back(gameJson(g));
    std::string path = "/api/runs/" + std::to_string(r.id);
    return {{"id", r.id},
            {"player", r.player},
            {"date", isoDate(r.uploadedAt)},
            {"version", r.version},
            {"length_ms", millis(r.lengthMicros)},
            {"recording_bytes", r.recordingBytes},
            {"url", path},
            {"page", runPagePath(r.id)},
            {"recording", path + "/recording"},
            {"games", std::move(games)}};
}

// The handlers hold service and answers by reference, so both must outlive the router's use of
// them.
void addApi(Router& router, BoardService& service, BoardAnswers& answers) {
    router.get("/api/health",
               [&service](const httplib::Request&, httplib::Response& res, const Captures&) {
                   if (service.healthy())
                       json(res, 200, {{"ok", true}});
                   else
                       comeBack(res, 503, "the board cannot reach its database now", 5);
               });
    // The game's page asks this whether a board serves it: the web build's own host.json, which
    // a static host gives, says no.
    router.get("/host.json", [](const httplib::Request&, httplib::Response& res, const Captures&) {
        json(res, 200, {{"board", true}});
    });
    router.get("/api/boards", [](const httplib::Request&, httplib::Response& res, const Captures&) {
        boards(res);
    });
    router.get("/api/boards/{difficulty}/{period}",
               [&service, &answers](const httplib::Request& req, httplib::Response& res,
                                    const Captures& c) { board(service, answers, req, res, c); });
    router.get("/api/players/{name}",
               [&service](const httplib::Request& req, httplib::Response& res, const Captures& c) {
                   player(service, req, res, c);
               });
    router.get("/api/runs/{id}", [&service](const httplib::Request&, httplib::Response& res,
                                            const Captures& c) { run(service, res, c); });
    router.get("/api/runs/{id}/recording",
               [&service](const httplib::Request&, httplib::Response& res, const Captures& c) {
                   recording(service, res, c);
               });
    // No handler is passed for the upload here, only its method and path.
    router.elsewhere("POST", "/api/runs");
}

} // namespace board::http
