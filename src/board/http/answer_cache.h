// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Answers kept in memory under their keys, each for as long as the count of changes it was made
// at is the count now, in at most so many bytes: when a new one has no room, the answers given
// least recently go first. The count only moves on; a later count than the one it holds empties
// it at once.
#include <httplib.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board::http {

struct KeptAnswer {
    httplib::Headers headers;
    std::string body;
};

class AnswerCache {
  public:
    // What an answer costs beyond its key, headers and body (its entry, the index's node), as
    // the bound counts it.
    static constexpr size_t kEntryBytes = 256;

    explicit AnswerCache(size_t bytes);

    // The answer kept under `key` if the count of changes it was made at is `changes` and it was
    // made at `madeSince` or later (steady milliseconds), else null.
    std::shared_ptr<const KeptAnswer> find(const std::string& key, uint64_t changes,
                                           int64_t madeSince);
    // Keeps `answer`, made at `madeAt` from the boards as they stood at the count `changes`
    // (taken before the boards were read); whether it is kept. An answer made before a change
    // heard of meanwhile is not, nor one larger than the whole bound; a later count than the
    // one held empties it first.
    bool keep(const std::string& key, uint64_t changes, int64_t madeAt, KeptAnswer answer);

    // What it holds, counted as the bound counts it.
    size_t bytes() const;
    size_t answers() const;

  private:
    struct Entry {
        std::string key;
        int64_t madeAt;
        size_t bytes;
        std::shared_ptr<const KeptAnswer> answer;
    };
    using Order = std::list<Entry>;

    void heard(uint64_t changes);
    void drop(Order::iterator at);

    const size_t limit_;
    mutable std::mutex mutex_;
    uint64_t changes_ = 0;
    Order order_; // the most recently given first
    std::unordered_map<std::string, Order::iterator> byKey_;
    size_t bytes_ = 0;
};

} // namespace board::http
