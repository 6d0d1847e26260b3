// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The pages' one way to put text into HTML: every value escaped, so that a player's name, or
// anything else that came from outside, is shown as text and never read as markup.
#include <map>
#include <string>
#include <string_view>

namespace board::html {

// `text` with & < > " ' as character references: safe in an element and in a quoted attribute.
std::string escape(std::string_view text);

// `page` with each {{key}} replaced by values[key], escaped, and each {{{key}}} by fragments of
// HTML made by fill (they are not escaped again). A key that has no value is a fault of the
// page's, said in the page rather than hidden: "{{?key}}".
std::string fill(std::string_view page, const std::map<std::string, std::string>& values,
                 const std::map<std::string, std::string>& fragments = {});

} // namespace board::html
