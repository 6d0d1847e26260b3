// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board's routes: a method and a path pattern ("/api/runs/{id}") each, matched segment by
// segment (request_reading.h). The JSON API and the pages add theirs to one router; a path it
// knows asked with another method is answered 405 with the methods it takes.
#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

namespace board::http {

using Captures = std::vector<std::string>;
using RouteHandler =
    std::function<void(const httplib::Request&, httplib::Response&, const Captures&)>;

class Router {
  public:
    // GET, and HEAD with the same headers and no body.
    void get(std::string pattern, RouteHandler handler);
    // A route served elsewhere (an upload, read as it arrives): known here for its method.
    void elsewhere(std::string method, std::string pattern);

    enum class Outcome { Handled, Elsewhere, Unknown };
    Outcome dispatch(const httplib::Request& req, httplib::Response& res) const;

  private:
    struct Route {
        std::string method, pattern;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
};

} // namespace board::http
