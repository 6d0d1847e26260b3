// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/request_reading.h"

namespace board::http {
namespace {

// Turns text from a request into checked values, and gathers an upload's parts into strings of
// bounded length. The number readers let digitsOnly limit the length first, so the std::sto* calls
// after it can neither throw nor overflow, and they write their result only on success. UploadForm
// keeps state between calls: part() chooses the field and its limit, data() appends to that field,
// and a refused part or an overlong field leaves its reason in problem().
bool digitsOnly(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool matchRoute(std::string_view pattern, std::string_view path,
                std::vector<std::string>& captures) {
    captures.clear();
    // Each turn takes a slash and one segment off both sides, and they match only if both run out
    // together. "/api/runs/" is not of the route "/api/runs": after two turns the path still has
    // its last slash. On false, captures may hold segments taken before the mismatch.
    for (;;) {
        if (pattern.empty() || path.empty())
            return pattern.empty() && path.empty();
        if (pattern[0] != '/' || path[0] != '/')
            return false;
        pattern.remove_prefix(1);
        path.remove_prefix(1);
        size_t p = pattern.find('/');
        size_t q = path.find('/');
        std::string_view want = pattern.substr(0, p);
        std::string_view got = path.substr(0, q);
        if (want.size() >= 2 && want.front() == '{' && want.back() == '}') {
            if (got.empty())
                return false;
            captures.emplace_back(got);
        } else if (want != got) {
            return false;
        }
        pattern.remove_prefix(want.size());
        path.remove_prefix(got.size());
    }
}

bool readPage(const std::string& text, int last, int& page) {
    if (text.empty()) {
        page = 1;
        return true;
    }
    if (!digitsOnly(text, 9))
        return false;
    long value = std::stol(text);
    if (value < 1 || value > last)
        return false;
    page = static_cast<int>(value);
    return true;
}

bool readRunId(const std::string& text, int64_t& id) {
    // Refusing a first '0' refuses the number 0 as well as leading zeros, so each id has one
    // spelling.
    if (!digitsOnly(text, 16) || text[0] == '0')
        return false;
    long long value = std::stoll(text);
    // Sixteen digits reach past 2^53 = 9007199254740992, so the length check alone is not enough.
    if (value > (int64_t{1} << 53))
        return false;
    id = value;
    return true;
}

bool readLength(const std::string& text, uint64_t& length) {
    if (!digitsOnly(text, 18))
        return false;
    length = std::stoull(text);
    return true;
}

std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::string& proxy) {
    // Without a proxy, or from any other peer, the header is ignored. From the proxy, "a, b" gives
    // "b"; an entry that is empty, too long or has other characters than an address falls back to
    // the peer, which here is the proxy itself.
    if (proxy.empty() || peer != proxy)
        return peer;
    // The proxy adds the address it saw at the end; what comes before it, the client could
    // have written itself.
    std::string_view list = forwardedFor;
    size_t comma = list.rfind(',');
    std::string_view last =
        trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
    if (last.empty() || last.size() > 45)
        return peer;
    for (char c : last)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
              c == '.' || c == ':'))
            return peer;
    return std::string(last);
}

bool UploadForm::part(const std::string& partName) {
    static const char* const kParts[3] = {"recording", "name", "secret"};
    // In the order of kParts and seen_: the index ties a part's name to its field, and index 0 is
    // the recording, the only one with the long limit.
    std::string* fields[3] = {&recording, &name, &secret};
    for (int i = 0; i < 3; ++i) {
        if (partName != kParts[i])
            continue;
        if (seen_[i]) {
            problem_ = Problem::Repeated;
            problemPart_ = partName;
            return false;
        }
        seen_[i] = true;
        into_ = fields[i];
        limit_ = i == 0 ? longest_ : kLongestField;
        // Set when the part begins, so a recording of no bytes still counts as present.
        hasRecording = hasRecording || i == 0;
        return true;
    }
    problem_ = Problem::UnknownPart;
    problemPart_ = partName.substr(0, kLongestField);
    return false;
}

bool UploadForm::data(const char* bytes, size_t size) {
    if (!into_)
        return false;
    // Subtracting from the limit cannot wrap, since a field starts empty and grows only by what
    // passed this check; adding size to the length could.
    if (size > limit_ - into_->size()) {
        problem_ = into_ == &recording ? Problem::TooLarge : Problem::FieldTooLong;
        problemPart_ = into_ == &recording ? "recording" : into_ == &name ? "name" : "secret";
        return false;
    }
    into_->append(bytes, size);
    return true;
}

} // namespace board::http
