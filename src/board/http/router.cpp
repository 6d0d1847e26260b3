// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/router.h"

#include "board/http/request_reading.h"
#include "board/http/responses.h"

namespace board::http {

// Keeps the routes in the order they were added and gives a request to the first whose pattern and
// method both fit. A route without a handler marks a path that is answered outside the router, and
// dispatch() then returns Elsewhere with the response untouched. Routes that fit the path but not
// the method are gathered for the Allow header of a 405.
void Router::get(std::string pattern, RouteHandler handler) {
    routes_.push_back({"GET", std::move(pattern), std::move(handler)});
}

void Router::elsewhere(std::string method, std::string pattern) {
    routes_.push_back({std::move(method), std::move(pattern), nullptr});
}

Router::Outcome Router::dispatch(const httplib::Request& req, httplib::Response& res) const {
    // HEAD runs the GET handler; the HTTP library leaves the body out when it writes the answer.
    std::string method = req.method == "HEAD" ? "GET" : req.method;
    std::string allowed;
    Captures captures;
    for (const Route& r : routes_) {
        if (!matchRoute(r.pattern, req.path, captures))
            continue;
        if (r.method == method) {
            if (!r.handler)
                return Outcome::Elsewhere;
            r.handler(req, res, captures);
            return Outcome::Handled;
        }
        // A path that takes GET and POST, added in that order, gives "GET, HEAD, POST".
        allowed += (allowed.empty() ? "" : ", ") + r.method + (r.method == "GET" ? ", HEAD" : "");
    }
    // Empty means that no pattern fitted the path at all, as a route that fits adds at least its
    // method.
    if (allowed.empty())
        return Outcome::Unknown;
    res.set_header("Allow", allowed);
    error(res, 405,
          req.method.size() <= 16 ? "this path does not take " + req.method
                                  : std::string("this path does not take that method"));
    return Outcome::Handled;
}

} // namespace board::http
