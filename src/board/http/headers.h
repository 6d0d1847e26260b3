// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The headers every answer carries, and each kind's Content-Security-Policy: a JSON answer may
// load nothing at all; a page of the board's only its stylesheet and pictures, from the board
// itself; the game's page (the web build, served as files) only what the board serves, as its
// own policy says.
#include <string>

namespace httplib {
struct Response;
}

namespace board::http {

enum class Kind { Json, Page, Download };

extern const char kJsonPolicy[];
extern const char kPagePolicy[];
extern const char kGamePolicy[];

// The policy, and what stops a browser from guessing a type or framing the board.
void securityHeaders(httplib::Response& res, Kind kind);

} // namespace board::http
