// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the board reads of a request itself, after the HTTP library has parsed it: the route a
// path takes, numbers in paths and queries, the client's address behind a proxy, and the fields
// of an upload as they arrive. All of it trusts nothing it is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace board::http {

// Whether `path` is of the route `pattern` ("/api/runs/{id}/recording"): each segment the same,
// or any non-empty segment where the pattern has a {name}, which goes to `captures` in order.
bool matchRoute(std::string_view pattern, std::string_view path,
                std::vector<std::string>& captures);

// A page number: absent (""), or 1 to `last` in decimal digits alone.
bool readPage(const std::string& text, int last, int& page);
// A run's number: 1 to 2^53 in decimal digits alone, no leading zero.
bool readRunId(const std::string& text, int64_t& id);
// Content-Length's value: decimal digits alone, at most 18 of them.
bool readLength(const std::string& text, uint64_t& length);

// The client a request comes from: the peer, unless the peer is the reverse proxy the board
// was told to trust (`proxy`, "" for none), which names the client last in X-Forwarded-For.
std::string clientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::string& proxy);

// An upload's form, gathered part by part as the body arrives: the recording (the part
// "recording"), the name and the secret, each at most once and no longer than it may be.
class UploadForm {
  public:
    explicit UploadForm(size_t longestRecording) : longest_(longestRecording) {}

    // A part begins; false ends the upload (see problem()).
    bool part(const std::string& partName);
    // Bytes of the part begun last.
    bool data(const char* bytes, size_t size);

    enum class Problem { None, UnknownPart, Repeated, TooLarge, FieldTooLong };
    Problem problem() const { return problem_; }
    const std::string& problemPart() const { return problemPart_; }

    std::string recording, name, secret;
    bool hasRecording = false;

  private:
    size_t longest_;
    std::string* into_ = nullptr;
    size_t limit_ = 0;
    bool seen_[3] = {};
    Problem problem_ = Problem::None;
    std::string problemPart_;
};

// The longest a name or a secret field may be before it is refused unread: far more than a
// valid one, far less than what memory minds.
constexpr size_t kLongestField = 256;

} // namespace board::http
