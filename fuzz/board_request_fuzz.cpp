// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: what zarvok-board reads of a request itself, after the HTTP library has parsed
// it. The input is fields separated by NUL bytes: a path, a page, a run's number, a body length,
// an X-Forwarded-For, a player's name, then the parts of an upload as they arrive (a field
// beginning with '#' begins a part of that name, any other is bytes of the part begun last).
// Whatever they are: a path matches a route only with a non-empty capture, free of '/', for
// each {name} of the pattern, and is made again from them; numbers are in their ranges; the
// client's address is the peer's or a plain address; an upload's parts never hold more than
// they may; a valid name is one name whatever its case; escaped text holds no markup, filled
// into a page or written into one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/http/html.h"
#include "board/http/request_reading.h"
#include "board/service/names.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "board request fuzz: %s\n", what);
        std::abort();
    }
}

const char* const kRoutes[] = {"/api/health",
                               "/api/boards",
                               "/api/boards/{difficulty}/{period}",
                               "/api/players/{name}",
                               "/api/runs/{id}",
                               "/api/runs/{id}/recording",
                               "/api/runs",
                               "/boards/{difficulty}/{period}",
                               "/players/{name}",
                               "/runs/{id}",
                               "/"};

void route(const std::string& path) {
    using board::http::matchRoute;
    for (const char* pattern : kRoutes) {
        std::vector<std::string> captures;
        if (!matchRoute(pattern, path, captures))
            continue;
        std::string made;
        size_t used = 0;
        for (const char* p = pattern; *p;) {
            if (*p == '{') {
                check(used < captures.size(), "fewer captures than the pattern has");
                const std::string& c = captures[used++];
                check(!c.empty() && c.find('/') == std::string::npos, "a capture is no segment");
                made += c;
                while (*p && *p != '}')
                    ++p;
                ++p;
            } else {
                made += *p++;
            }
        }
        check(used == captures.size(), "more captures than the pattern has");
        check(made == path, "the path is not its route with its captures");
    }
}

void numbers(const std::string& page, const std::string& run, const std::string& length) {
    int p = -1;
    if (board::http::readPage(page, 10000, p))
        check(p >= 1 && p <= 10000, "a page out of range");
    int64_t id = -1;
    if (board::http::readRunId(run, id))
        check(id >= 1 && id <= (int64_t{1} << 53), "a run out of range");
    uint64_t n;
    if (board::http::readLength(length, n))
        check(n < 1000000000000000000u &&
                  length.find_first_not_of("0123456789") == std::string::npos,
              "a length of other than 18 digits");
}

void address(const std::string& forwarded) {
    std::string a = board::http::clientAddress("127.0.0.1", forwarded, "127.0.0.1");
    check(!a.empty() && a.size() <= 45, "an address too long");
    for (char c : a)
        check(std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':',
              "an address of other characters");
    check(board::http::clientAddress("192.0.2.1", forwarded, "127.0.0.1") == "192.0.2.1",
          "an untrusted peer's header believed");
}

void name(const std::string& n) {
    if (board::validName(n)) {
        std::string key = board::nameKey(n);
        check(key.size() == n.size() && board::validName(key), "a name's key is not a name");
        check(board::nameKey(key) == key, "a key is not its own key");
    }
    std::string e = board::html::escape(n);
    check(e.find_first_of("<>\"'") == std::string::npos, "markup left after escaping");
    std::string filled = board::html::fill("<p>{{n}}</p>", {{"n", n}});
    check(filled == "<p>" + e + "</p>", "a page filled otherwise than escaped");
    board::html::Markup m;
    m << "<p>";
    m.text(n) << "</p>";
    check(m.str() == filled, "a page written otherwise than escaped");
}

void upload(const std::vector<std::string>& fields, size_t from) {
    constexpr size_t kLongest = 64;
    board::http::UploadForm form(kLongest);
    for (size_t i = from; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        bool ok =
            !f.empty() && f[0] == '#' ? form.part(f.substr(1)) : form.data(f.data(), f.size());
        check(form.recording.size() <= kLongest, "a recording past its limit");
        check(form.name.size() <= board::http::kLongestField &&
                  form.secret.size() <= board::http::kLongestField,
              "a field past its limit");
        if (!ok)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    fields.resize(std::max<size_t>(fields.size(), 6));
    route(fields[0]);
    numbers(fields[1], fields[2], fields[3]);
    address(fields[4]);
    name(fields[5]);
    upload(fields, 6);
    return 0;
}
