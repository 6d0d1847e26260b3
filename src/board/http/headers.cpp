// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/headers.h"

#include <httplib.h>

namespace board::http {

// The three directives after the first are spelled out because default-src does not stand in for
// them.
const char kJsonPolicy[] = "default-src 'none'; frame-ancestors 'none'; base-uri 'none'; "
                           "form-action 'none'";
const char kPagePolicy[] = "default-src 'none'; style-src 'self'; img-src 'self'; "
                           "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// 'wasm-unsafe-eval' lets WebAssembly compile while JavaScript's eval stays refused.
const char kGamePolicy[] =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
    "manifest-src 'self'; img-src 'self'; style-src 'self'; connect-src 'self'; "
    "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// Kind::Page alone gets the page policy: Json and Download share the JSON one. kGamePolicy is not
// applied here, so whoever serves the game's page must set it.
void securityHeaders(httplib::Response& res, Kind kind) {
    res.set_header("Content-Security-Policy", kind == Kind::Page ? kPagePolicy : kJsonPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cross-Origin-Resource-Policy", "same-origin");
}

} // namespace board::http
