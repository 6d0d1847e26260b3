// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board's pages, for people: a board, a player's runs, a run's games, as HTML made on the
// server from what the JSON API gives, every value escaped, under a policy that lets a page
// load nothing but the board's own stylesheet and pictures, and no script at all.
#include "board/http/board_answers.h"
#include "board/http/router.h"
#include "board/service/board_service.h"

namespace board::http {

struct PageOptions {
    // The game's page is served at / (the web build): a run's page offers to watch it there,
    // and the pages link to it.
    bool game = false;
};

void addPages(Router& router, BoardService& service, BoardAnswers& boards, PageOptions options);

// A page that says why there is none here (a path the board does not know, for one).
void problemPage(httplib::Response& res, int status, const std::string& message,
                 PageOptions options);

// Where a run's page is, and where the game's page plays it.
std::string runPagePath(int64_t id);
std::string watchPath(int64_t id);

} // namespace board::http
