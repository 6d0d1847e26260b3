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
// The same, added to `out`: a page of many values is written into one string.
void append(std::string& out, std::string_view text);

// A page's markup as it is written: what the page's own code gives as markup (a literal, a name
// from the board's own tables) goes in as it is, and every value goes in escaped. A
// std::string is a value: it has no way in but text().
class Markup {
  public:
    Markup() { out_.reserve(16384); } // a page of a board, without growing
    Markup& operator<<(const char* markup) {
        out_ += markup;
        return *this;
    }
    Markup& text(std::string_view value) {
        append(out_, value);
        return *this;
    }
    Markup& number(long long value) {
        out_ += std::to_string(value);
        return *this;
    }
    std::string& str() { return out_; }

  private:
    std::string out_;
};

// `page` with each {{key}} replaced by values[key], escaped, and each {{{key}}} by fragments of
// HTML made by fill (they are not escaped again). A key that has no value is a fault of the
// page's, said in the page rather than hidden: "{{?key}}".
std::string fill(std::string_view page, const std::map<std::string, std::string>& values,
                 const std::map<std::string, std::string>& fragments = {});

} // namespace board::html
