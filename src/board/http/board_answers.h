// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board pages' answers (the HTML people read and the API's JSON of them), kept in memory, so
// that the board's most read answer costs about what a file does. A kept answer is given only
// while the boards stand as they stood when it was made, as far as the service has heard: an
// upload to this server, another server's on the same database and the keeper's commands each
// end all of them; and this week's and this month's boards are kept under the day their period
// began, so that the clock's turn of a week or a month asks for new ones. Where another's change
// is heard of only a moment after its commit (PostgreSQL's notices), an answer is given for at
// most `lateMillis` after it was made, which bounds what a notice lost or late can cost.
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

#include "board/http/answer_cache.h"
#include "board/service/board_service.h"

namespace board::http {

class BoardAnswers {
  public:
    // `bytes` of kept answers at most; none kept when 0.
    BoardAnswers(BoardService& service, size_t bytes, int64_t lateMillis);

    using Make = std::function<void(const Answer<BoardPage>&, httplib::Response&)>;
    // Answers the board asked for in the form `form`, from memory where it may be, else as
    // `make` makes it of the service's answer (a refusal too), which is kept when it is a page.
    void answer(const char* form, const std::string& difficulty, const std::string& period,
                int page, httplib::Response& res, const Make& make);

  private:
    BoardService& service_;
    std::unique_ptr<AnswerCache> cache_;
    int64_t lateMillis_;
};

} // namespace board::http
