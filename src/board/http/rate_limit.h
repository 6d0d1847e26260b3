// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Uploads per address per minute: each address may upload so many in each minute that begins
// with its first upload; its next minute begins with the next upload after that.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board::http {

class RateLimit {
  public:
    explicit RateLimit(int perMinute) : perMinute_(perMinute) {}

    // Whether `address` may upload at `nowMillis`; when not, the seconds until it may.
    bool allow(const std::string& address, int64_t nowMillis, int& retryAfter);

  private:
    struct Window {
        int64_t start;
        int count;
    };
    // However many addresses come, the table stays this small: a full table forgets the
    // minutes that are over, and if all are still on, all of them.
    static constexpr size_t kAddresses = 100000;
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

} // namespace board::http
