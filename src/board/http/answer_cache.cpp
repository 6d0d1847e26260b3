// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/answer_cache.h"

namespace board::http {
namespace {

// Pairs a list in order of last use with an index of iterators into it, so that finding,
// refreshing and evicting an answer need no search through the list. The public methods take the
// mutex; heard and drop expect it to be held already. An answer's cost is fixed when it is kept,
// with the key counted twice because both the list and the index store it.
size_t costOf(const std::string& key, const KeptAnswer& answer) {
    size_t bytes = AnswerCache::kEntryBytes + 2 * key.size() + answer.body.size();
    for (const auto& [name, value] : answer.headers)
        bytes += name.size() + value.size();
    return bytes;
}

} // namespace

AnswerCache::AnswerCache(size_t bytes) : limit_(bytes) {}

std::shared_ptr<const KeptAnswer> AnswerCache::find(const std::string& key, uint64_t changes,
                                                    int64_t madeSince) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (changes < changes_)
        return nullptr; // asked by a reader that began before a change heard of since
    heard(changes);
    auto at = byKey_.find(key);
    if (at == byKey_.end())
        return nullptr;
    Order::iterator entry = at->second;
    if (entry->madeAt < madeSince) {
        drop(entry);
        return nullptr;
    }
    // Splicing moves the node without copying it, so the iterator in byKey_ stays valid.
    order_.splice(order_.begin(), order_, entry);
    return entry->answer;
}

bool AnswerCache::keep(const std::string& key, uint64_t changes, int64_t madeAt,
                       KeptAnswer answer) {
    size_t bytes = costOf(key, answer);
    // Refused before anything is dropped, as evicting every other answer would still not make
    // room.
    if (bytes > limit_)
        return false;
    auto kept = std::make_shared<const KeptAnswer>(std::move(answer));
    std::lock_guard<std::mutex> lock(mutex_);
    if (changes < changes_)
        return false;
    heard(changes);
    if (auto at = byKey_.find(key); at != byKey_.end())
        drop(at->second);
    order_.push_front({key, madeAt, bytes, std::move(kept)});
    byKey_.emplace(key, order_.begin());
    bytes_ += bytes;
    // Stops at the new entry at the latest, since that one alone fits the limit.
    while (bytes_ > limit_)
        drop(std::prev(order_.end()));
    return true;
}

size_t AnswerCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

size_t AnswerCache::answers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_.size();
}

// Every answer held was made at the count held: a later count means they may all be wrong.
void AnswerCache::heard(uint64_t changes) {
    if (changes == changes_)
        return;
    changes_ = changes;
    order_.clear();
    byKey_.clear();
    bytes_ = 0;
}

void AnswerCache::drop(Order::iterator at) {
    bytes_ -= at->bytes;
    // The index goes first: at->key lives in the list node that the next line frees.
    byKey_.erase(at->key);
    order_.erase(at);
}

} // namespace board::http
