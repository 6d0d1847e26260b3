// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/responses.h"

#include "board/http/headers.h"

namespace board::http {

void setBody(httplib::Response& res, std::string&& body, const char* type) {
    res.body = std::move(body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", type);
}

void json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    // Whatever came from outside and is not UTF-8 goes out as replacement characters.
    std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    setBody(res, std::move(text), "application/json");
    securityHeaders(res, Kind::Json);
}

void error(httplib::Response& res, int status, const std::string& message) {
    json(res, status, {{"error", message}});
}

void comeBack(httplib::Response& res, int status, const std::string& message, int seconds) {
    error(res, status, message);
    res.set_header("Retry-After", std::to_string(seconds));
}

} // namespace board::http
