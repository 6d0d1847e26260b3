// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The JSON API: the boards, the players, the runs and their recordings, and the upload's
// answer, as JSON; docs/board.md describes each.
#include <nlohmann/json.hpp>

#include "board/http/board_answers.h"
#include "board/http/router.h"
#include "board/service/board_service.h"

namespace board::http {

void addApi(Router& router, BoardService& service, BoardAnswers& answers);

// The HTTP status of each problem the service reports.
int statusOf(Problem problem);
// The page a request asks for (?page=N, once at most; none is the first); false when it is not
// one from 1 to `lastPage`.
bool pageAsked(const httplib::Request& req, int lastPage, int& page);

// A run as the API shows it (the upload's answer too).
nlohmann::json runJson(const Run& run);
// An ISO 8601 date and time, UTC, to the second.
std::string isoDate(UnixMillis at);

} // namespace board::http
