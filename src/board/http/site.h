// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board as a web site: the request handling the HTTP server runs for each request, with the
// limits that hold before any handler sees a request (no body where none is taken, none larger
// than the largest upload, no compressed ones), the router the API and the pages add their
// routes to, the static files (the game's web build) and the access log.
#include <string>

#include "board/http/board_answers.h"
#include "board/http/http_server.h"
#include "board/http/pages.h"
#include "board/http/rate_limit.h"
#include "board/http/router.h"
#include "board/service/board_service.h"

namespace board::http {

struct SiteOptions {
    std::string proxy;               // the reverse proxy's address, whose X-Forwarded-For counts
    int uploadsPerMinute = 10;       // from one address
    std::string staticDirectory;     // served at /, "" for none
    bool accessLog = true;           // a line on standard error for each request
    int idleSeconds = 5;             // what Keep-Alive tells clients the server waits for the next
    size_t boardCache = 0;           // bytes of board pages kept in memory (board_answers.h)
    int64_t boardCacheMillis = 1000; // the longest one is given where changes are heard late
};

class Site {
  public:
    Site(BoardService& service, SiteOptions options);

    Handling& handling() { return handling_; }
    Router& router() { return router_; }
    BoardService& service() { return service_; }

  private:
    void upload(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader);
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& req,
                                                   httplib::Response& res);
    PageOptions pageOptions() const { return {!options_.staticDirectory.empty()}; }

    BoardService& service_;
    SiteOptions options_;
    BoardAnswers boards_;
    Handling handling_;
    Router router_;
    RateLimit uploads_;
};

// The largest request body the board reads: the largest recording and its form around it.
size_t longestBody(size_t longestRecording);

} // namespace board::http
