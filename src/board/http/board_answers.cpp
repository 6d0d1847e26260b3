// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/board_answers.h"

#include <chrono>
#include <limits>

namespace board::http {
namespace {

// Cache-Status (RFC 9211), so that a client, a test or a benchmark can tell a kept answer.
const char kCacheStatus[] = "Cache-Status";
const char kHit[] = "zarvok-board; hit";
const char kStored[] = "zarvok-board; fwd=miss; stored";
const char kMissed[] = "zarvok-board; fwd=miss";
const char kUnheard[] = "zarvok-board; fwd=bypass; detail=not-listening";

int64_t steadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string keyOf(const char* form, const BoardAsked& b) {
    return std::string(form) + ' ' + std::to_string(b.difficulty) + ' ' +
           std::to_string(static_cast<int>(b.period)) + ' ' + std::to_string(b.since) + ' ' +
           std::to_string(b.page);
}

} // namespace

BoardAnswers::BoardAnswers(BoardService& service, size_t bytes, int64_t lateMillis)
    : service_(service), cache_(bytes > 0 ? std::make_unique<AnswerCache>(bytes) : nullptr),
      lateMillis_(lateMillis) {
    // The watch begins now, so that the first pages can be kept.
    if (cache_)
        service_.boardChanges();
}

void BoardAnswers::answer(const char* form, const std::string& difficulty,
                          const std::string& period, int page, httplib::Response& res,
                          const Make& make) {
    Answer<BoardAsked> asked = service_.askBoard(difficulty, period, page);
    if (asked.problem != Problem::None) {
        Answer<BoardPage> refused;
        refused.problem = asked.problem;
        refused.message = asked.message;
        make(refused, res);
        return;
    }
    if (!cache_) {
        make(service_.board(asked.value), res);
        return;
    }
    // Taken before the boards are read: a change after this is after what the answer shows.
    std::optional<ChangesHeard> heard = service_.boardChanges();
    int64_t now = steadyMillis();
    if (!heard) {
        make(service_.board(asked.value), res);
        res.set_header(kCacheStatus, kUnheard);
        return;
    }
    std::string key = keyOf(form, asked.value);
    int64_t madeSince = heard->late ? now - lateMillis_ : std::numeric_limits<int64_t>::min();
    if (std::shared_ptr<const KeptAnswer> kept = cache_->find(key, heard->count, madeSince)) {
        res.status = 200;
        res.headers = kept->headers;
        res.body = kept->body;
        res.set_header(kCacheStatus, kHit);
        return;
    }
    make(service_.board(asked.value), res);
    bool kept = res.status == 200 && cache_->keep(key, heard->count, now, {res.headers, res.body});
    res.set_header(kCacheStatus, kept ? kStored : kMissed);
}

} // namespace board::http
