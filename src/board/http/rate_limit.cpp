// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/rate_limit.h"

namespace board::http {
namespace {

// Counts uploads in one fixed window per address, under a mutex that guards the whole table, so
// two requests at once cannot both take an address's last place.
constexpr int64_t kMinute = 60000;

} // namespace

bool RateLimit::allow(const std::string& address, int64_t now, int& retryAfter) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (windows_.size() >= kAddresses && !windows_.count(address)) {
        for (auto i = windows_.begin(); i != windows_.end();)
            i = now - i->second.start >= kMinute ? windows_.erase(i) : std::next(i);
        if (windows_.size() >= kAddresses)
            windows_.clear();
    }
    // An address already in the table keeps its running window; a new one starts at count 0.
    Window& w = windows_.try_emplace(address, Window{now, 0}).first->second;
    if (now - w.start >= kMinute)
        w = Window{now, 0};
    if (w.count >= perMinute_) {
        // Rounded up, so that the window is over once the client has waited: 14500 ms left give
        // 15499 / 1000 = 15 seconds.
        retryAfter = static_cast<int>((w.start + kMinute - now + 999) / 1000);
        return false;
    }
    ++w.count;
    return true;
}

} // namespace board::http
