// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The headers every answer carries, and each kind's Content-Security-Policy: a JSON answer may
// load nothing at all; a page only what the board itself serves, as the game's page does.
#include <string>

namespace httplib {
struct Response;
}

namespace board::http {

enum class Kind { Json, Page, Download };

extern const char kJsonPolicy[];
extern const char kPagePolicy[];

// The policy, and what stops a browser from guessing a type or framing the board.
void securityHeaders(httplib::Response& res, Kind kind);

} // namespace board::http
