// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Answers as the API gives them: JSON, and an error as {"error": "what is wrong"}.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace board::http {

// The answer's body and its type, taken without a copy: a board's page is the most read answer.
void setBody(httplib::Response& res, std::string&& body, const char* type);

void json(httplib::Response& res, int status, const nlohmann::json& body);
void error(httplib::Response& res, int status, const std::string& message);
// A refusal that asks the client to come back in `seconds`.
void comeBack(httplib::Response& res, int status, const std::string& message, int seconds);

} // namespace board::http
