// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/kept_run.h"

#include <utility>

#include "machine/headless/replay.h"
#include "machine/os/files.h"
#include "program/game.h"

namespace machine::libretro {
namespace {

results::Report replay(std::vector<uint8_t> bytes) {
    return results::replayBytes(std::move(bytes), program::zarvok());
}

const char* ordinalSuffix(int n) {
    return n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
}

} // namespace

std::string KeptRun::folderIn(const std::string& saveFolder) {
    return os::inDirectory(saveFolder, "zarvok-runs");
}

KeptRun::KeptRun(const std::string& saveFolder, int64_t began) : store_(folderIn(saveFolder)) {
    keeper_.emplace(store_, replay, began,
                    [this](const std::string& line) { news_.push_back(line); });
}

void KeptRun::write(const uint8_t* data, size_t size) {
    if (keeper_)
        keeper_->write(data, size);
}

void KeptRun::gameOver(const results::Game& game, bool played) {
    if (!keeper_)
        return;
    // Placed all the same, so that the keeper counts the run's games as its replay will.
    int place = keeper_->placeOf(game);
    if (place > 0 && played)
        best_.push_back(newBest(game, place));
}

void KeptRun::finish() {
    if (keeper_)
        keeper_->finish(replay);
}

void KeptRun::discard() {
    if (!keeper_)
        return;
    std::string path = store_.path(keeper_->runName());
    bool made = keeper_->keeping();
    keeper_.reset();
    if (made)
        os::remove(path);
}

std::string KeptRun::news() {
    if (news_.empty())
        return {};
    std::string line = std::move(news_.front());
    news_.pop_front();
    return line;
}

std::string KeptRun::best() {
    if (best_.empty())
        return {};
    std::string line = std::move(best_.front());
    best_.pop_front();
    return line;
}

std::string newBest(const results::Game& game, int place) {
    return std::string("New best on ") + results::difficultyName(game.difficulty) + ": " +
           std::to_string(game.score) + ", " + std::to_string(place) + ordinalSuffix(place);
}

} // namespace machine::libretro
