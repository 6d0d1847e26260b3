// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/html.h"

namespace board::html {

// The room reserved is the unescaped length, so a text with nothing to escape fits at once; one
// with references in it may grow the string.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append(out, text);
    return out;
}

void append(std::string& out, std::string_view text) {
    // Most values hold nothing to escape: they go in whole, up to the first that does.
    size_t plain = text.find_first_of("&<>\"'");
    out.append(text.substr(0, plain));
    if (plain == std::string_view::npos)
        return;
    // One pass over the source text: the & of a reference written here is not looked at again, so
    // nothing is escaped twice.
    for (char c : text.substr(plain)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
}

// A single pass from left to right. What is put in is never searched for keys, so braces inside a
// player's name stay plain text. In "Hi {{name}}!" open is 3, keyAt 5, end 9, and the search goes
// on at 11.
std::string fill(std::string_view page, const std::map<std::string, std::string>& values,
                 const std::map<std::string, std::string>& fragments) {
    std::string out;
    size_t at = 0;
    while (at < page.size()) {
        size_t open = page.find("{{", at);
        if (open == std::string_view::npos) {
            out.append(page.substr(at));
            break;
        }
        out.append(page.substr(at, open - at));
        // Three braces must be tested for first, since they also begin with two.
        bool raw = page.substr(open, 3) == "{{{";
        std::string_view close = raw ? "}}}" : "}}";
        size_t keyAt = open + close.size();
        size_t end = page.find(close, keyAt);
        // An opening without its closing is no key: the rest of the page goes out as written.
        if (end == std::string_view::npos) {
            out.append(page.substr(open));
            break;
        }
        std::string key(page.substr(keyAt, end - keyAt));
        const auto& from = raw ? fragments : values;
        auto found = from.find(key);
        if (found == from.end())
            out += "{{?" + escape(key) + "}}";
        else
            out += raw ? found->second : escape(found->second);
        at = end + close.size();
    }
    return out;
}

} // namespace board::html
