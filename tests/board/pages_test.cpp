// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board's pages as a browser gets them from the real server: a board, a player, a run, each
// with what the JSON API gives of it, under the pages' policy; paged; Watch only where the
// game's page is served; and the requests a page cannot answer answered as the API answers
// them. (The pages in the three browsers: tests/web/board.mjs.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board_server.h"
#include "made_runs.h"

namespace {

using nlohmann::json;

const char kPolicy[] = "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; "
                       "form-action 'none'; frame-ancestors 'none'";

std::string header(const Answer& a, const std::string& name) {
    auto found = a.headers.find(name);
    return found == a.headers.end() ? "" : found->second;
}

// Whether `page` holds each of `parts` in this order.
::testing::AssertionResult inOrder(const std::string& page, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& p : parts) {
        size_t found = page.find(p, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "no " << p << " after byte " << at;
        at = found + p.size();
    }
    return ::testing::AssertionSuccess();
}

Answer page(const BoardServer& server, const std::string& path) {
    Answer a = get(server, path);
    EXPECT_EQ(header(a, "Content-Security-Policy"), kPolicy) << path;
    EXPECT_EQ(header(a, "X-Content-Type-Options"), "nosniff") << path;
    return a;
}

class Pages : public ::testing::Test {
  protected:
    std::string database = freshDatabase(scratchFolder());
};

TEST_F(Pages, EachShowsWhatTheApiGivesOfIt) {
    BoardServer server(database, {"--page-size", "2"});
    // Three players on the EASY board (shortRun(0) and (4) are EASY runs), one of them twice.
    std::vector<json> runs;
    std::string secret;
    for (auto [n, name] : std::vector<std::pair<int, std::string>>{
             {0, "Ada"}, {4, "Grace"}, {8, "Linus"}, {12, "Ada"}}) {
        Answer a = upload(server, shortRun(n), name, name == "Ada" ? secret : "");
        ASSERT_EQ(a.status, 201) << a.raw;
        if (a.body.contains("secret") && name == "Ada")
            secret = a.body["secret"];
        EXPECT_EQ(a.body["page"], "/runs/" + std::to_string(a.body["id"].get<int>()));
        runs.push_back(a.body);
    }

    // The board, page by page: the same entries in the same order as the API's.
    std::string difficulty = runs[0]["games"][0]["difficulty"];
    std::string lower = difficulty;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(c));
    std::vector<json> entries;
    for (int n = 1; n <= 2; ++n) {
        std::string query = n == 1 ? "" : "?page=2";
        Answer api = get(server, "/api/boards/" + lower + "/all" + query);
        Answer board = page(server, "/boards/" + lower + "/all" + query);
        ASSERT_EQ(board.status, 200);
        EXPECT_EQ(header(board, "Content-Type"), "text/html; charset=utf-8");
        std::vector<std::string> shown = {"<h1>" + difficulty + " <span>All time</span></h1>"};
        for (const json& e : api.body["entries"]) {
            std::string player = e["player"];
            shown.push_back("<td>" + std::to_string(e["rank"].get<int>()) +
                            "</td><td><a href=\"/players/" + player + "\">" + player +
                            "</a></td><td class=\"score\">" +
                            std::to_string(e["score"].get<unsigned>()) + "</td><td>" +
                            std::to_string(e["level_reached"].get<int>()) + "</td>");
            shown.push_back("<a href=\"/runs/" + std::to_string(e["run"].get<int>()) + "\">");
            entries.push_back(e);
        }
        EXPECT_TRUE(inOrder(board.raw, shown));
        EXPECT_EQ(board.raw.find("rel=\"next\"") != std::string::npos,
                  api.body["more"].get<bool>());
        EXPECT_EQ(board.raw.find("rel=\"prev\"") != std::string::npos, n == 2);
    }
    EXPECT_EQ(entries.size(), 3u); // each player once

    // The player who uploaded twice: both runs, the latest first, and when they began.
    Answer api = get(server, "/api/players/ada");
    Answer player = page(server, "/players/ada");
    ASSERT_EQ(player.status, 200);
    EXPECT_TRUE(
        inOrder(player.raw, {"<h1>Ada</h1>", api.body["since"].get<std::string>(),
                             "<a href=\"/runs/" + std::to_string(runs[3]["id"].get<int>()),
                             "<a href=\"/runs/" + std::to_string(runs[0]["id"].get<int>())}));

    // A run: who, when, each game's numbers, and the download; no Watch without the game's page.
    const json& r = runs[1];
    std::string id = std::to_string(r["id"].get<int>());
    Answer run = page(server, "/runs/" + id);
    ASSERT_EQ(run.status, 200);
    std::vector<std::string> shown = {"<h1>Run " + id + "</h1>", "<a href=\"/players/Grace\">",
                                      r["date"].get<std::string>()};
    for (const json& g : r["games"])
        shown.push_back("<td>" + std::to_string(g["number"].get<int>()) + "</td><td>" +
                        g["difficulty"].get<std::string>() + "</td><td class=\"score\">" +
                        std::to_string(g["score"].get<unsigned>()) + "</td><td>" +
                        std::to_string(g["level_reached"].get<int>()) + "</td>");
    EXPECT_TRUE(inOrder(run.raw, shown));
    EXPECT_NE(run.raw.find("href=\"/api/runs/" + id + "/recording\" download>"), std::string::npos);
    EXPECT_EQ(run.raw.find("Watch"), std::string::npos);

    // The stylesheet the pages ask for, and the board as the site when no game is served.
    Answer css = page(server, "/board.css");
    EXPECT_EQ(css.status, 200);
    EXPECT_EQ(header(css, "Content-Type"), "text/css; charset=utf-8");
    Answer root = get(server, "/");
    EXPECT_EQ(root.status, 302);
    EXPECT_EQ(header(root, "Location"), "/boards");
    Answer boards = get(server, "/boards");
    EXPECT_EQ(boards.status, 302);
    EXPECT_EQ(header(boards, "Location"), "/boards/easy/all");
}

TEST_F(Pages, WithTheGamesPageARunIsWatchedThere) {
    std::string site = scratchFolder() + "/site";
    std::filesystem::create_directories(site);
    std::ofstream(site + "/index.html") << "the game's page\n";
    std::ofstream(site + "/host.json") << "{\"board\": false}\n";
    BoardServer server(database, {"--static", site});
    // The page asks whether a board serves it: the board, not the web build's own file, answers.
    Answer host = get(server, "/host.json");
    EXPECT_EQ(host.status, 200);
    EXPECT_EQ(host.body, nlohmann::json({{"board", true}}));
    Answer a = upload(server, shortRun(1), "Ada");
    ASSERT_EQ(a.status, 201) << a.raw;
    std::string id = std::to_string(a.body["id"].get<int>());
    Answer run = page(server, "/runs/" + id);
    EXPECT_NE(run.raw.find("<a class=\"button\" href=\"/?run=" + id + "\">Watch</a>"),
              std::string::npos);
    EXPECT_NE(run.raw.find("<a class=\"play\" href=\"/\">Play</a>"), std::string::npos);
    Answer game = get(server, "/?run=" + id);
    EXPECT_EQ(game.status, 200);
    EXPECT_EQ(game.raw, "the game's page\n");
    EXPECT_NE(header(game, "Content-Security-Policy").find("script-src 'self' 'wasm-unsafe-eval'"),
              std::string::npos);
}

TEST_F(Pages, WhatAPageCannotShowIsAPageWithTheApisStatus) {
    BoardServer server(database);
    ASSERT_EQ(upload(server, shortRun(2), "Ada").status, 201);
    struct Case {
        const char* path;
        int status;
        const char* says;
    } cases[] = {
        {"/players/nobody", 404, "No such player"},
        {"/players/%3Cscript%3Ealert(1)", 404, "No such player"},
        {"/players/ada/runs", 404, "No such page"},
        {"/runs/", 404, "No such page"},
        {"/runs/0", 404, "No such run"},
        {"/runs/2", 404, "No such run"},
        {"/runs/x", 404, "No such run"},
        {"/boards/easy/year", 404, "No such period"},
        {"/boards/medium/all", 404, "No such difficulty"},
        {"/boards/easy/all?page=0", 400, "A page is a number from 1 to"},
        {"/boards/easy/all?page=1&page=2", 400, "A page is a number from 1 to"},
        {"/players/ada?page=x", 400, "A page is a number from 1 to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Answer a = page(server, c.path);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(header(a, "Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(a.raw.find(std::string("<p class=\"problem\">") + c.says), std::string::npos)
            << a.raw;
        EXPECT_EQ(a.raw.find("<script"), std::string::npos);
    }
    // A page of the board past its last entry says so.
    Answer far = page(server, "/boards/easy/all?page=40");
    EXPECT_EQ(far.status, 200);
    EXPECT_NE(far.raw.find("No game on this board this far down"), std::string::npos);
}

} // namespace
