// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/verify/frames.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

namespace board::verify {
namespace {

using machine::results::Ending;
using machine::results::Game;
using machine::results::RecordingState;
using machine::results::Report;

// Waits until `fd` is ready for `events` or the deadline passes.
bool ready(int fd, short events, int64_t deadline) {
    // The deadline is a fixed point on the monotonic clock, so the time left is worked out again
    // on each turn. A signal that interrupts poll therefore does not lengthen the wait.
    for (;;) {
        int wait = -1;
        // A negative deadline means no limit: `wait` stays -1, which poll takes as forever.
        if (deadline >= 0) {
            int64_t left = deadline - monotonicMillis();
            if (left <= 0)
                return false;
            wait = static_cast<int>(left);
        }
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, wait);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true; // the read or write that follows says what is wrong
    }
}

// Writes all `size` bytes, in as many pieces as the descriptor takes. The deadline covers the
// whole buffer, not each piece.
FrameResult writeAll(int fd, const uint8_t* data, size_t size, int64_t deadline) {
    while (size > 0) {
        if (!ready(fd, POLLOUT, deadline))
            return FrameResult::TimedOut;
        ssize_t n = write(fd, data, size);
        // Nothing was written, so `data` and `size` stand as they are and the wait starts again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return FrameResult::Closed;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return FrameResult::Done;
}

// The mirror of writeAll. A size of 0 is Done at once, without touching `fd`.
FrameResult readAll(int fd, uint8_t* data, size_t size, int64_t deadline) {
    while (size > 0) {
        if (!ready(fd, POLLIN, deadline))
            return FrameResult::TimedOut;
        ssize_t n = read(fd, data, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A read of 0 is the end of the stream; it gives Closed even when part of the data has
        // already come.
        if (n <= 0)
            return FrameResult::Closed;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return FrameResult::Done;
}

} // namespace

// The clock the deadlines are measured on. Setting the system's date does not move it, and its
// values mean nothing as dates.
int64_t monotonicMillis() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// A frame is the length in four bytes, lowest first, then the data: 300 bytes are announced as 2C
// 01 00 00. After a failure part of a frame may have gone out, so the stream cannot carry another.
FrameResult writeFrame(int fd, const std::string& data, int64_t deadline) {
    uint32_t size = static_cast<uint32_t>(data.size());
    uint8_t head[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                       static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    FrameResult r = writeAll(fd, head, sizeof head, deadline);
    if (r != FrameResult::Done)
        return r;
    return writeAll(fd, reinterpret_cast<const uint8_t*>(data.data()), data.size(), deadline);
}

FrameResult readFrame(int fd, std::string& data, size_t longest, int64_t deadline) {
    uint8_t head[4];
    FrameResult r = readAll(fd, head, sizeof head, deadline);
    if (r != FrameResult::Done)
        return r;
    // The top byte is widened before its shift: as an int, 0x80 or more would run into the sign
    // bit.
    size_t size = head[0] | head[1] << 8 | head[2] << 16 | static_cast<size_t>(head[3]) << 24;
    // Checked before the resize, so an announced length alone cannot claim more memory than
    // `longest`. The data stays unread, and the next read would not start at a frame.
    if (size > longest)
        return FrameResult::TooLong;
    data.resize(size);
    return readAll(fd, reinterpret_cast<uint8_t*>(data.data()), size, deadline);
}

// The keys and the enums' numbers are what decodeReport reads back, so both must change together.
std::string encodeReport(const Report& report) {
    nlohmann::json games = nlohmann::json::array();
    for (const Game& g : report.games)
        games.push_back({{"difficulty", static_cast<int>(g.difficulty)},
                         {"level", g.levelReached},
                         {"score", g.score},
                         {"rings", g.rings},
                         {"start", g.startedAt},
                         {"end", g.endedAt},
                         {"ending", static_cast<int>(g.ending)}});
    nlohmann::json j = {{"state", static_cast<int>(report.state)},
                        {"byte", report.byte},
                        {"note", report.note},
                        {"version", report.version},
                        {"status", report.status},
                        {"length", report.length},
                        {"games", games}};
    // A note or version that is not UTF-8 is said with replacement characters.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool decodeReport(const std::string& text, Report& report) {
    // With exceptions off, text that is not JSON comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return false;
    // A missing key or a value of the wrong type throws, and ends as false below.
    try {
        int state = j.at("state").get<int>();
        if (state < 0 || state > static_cast<int>(RecordingState::OtherDataFiles))
            return false;
        // Cleared only once the state is accepted; a later failure leaves it partly filled, so it
        // counts only when the result is true.
        report = Report{};
        report.state = static_cast<RecordingState>(state);
        report.byte = j.at("byte").get<uint64_t>();
        report.note = j.at("note").get<std::string>();
        report.version = j.at("version").get<std::string>();
        report.status = j.at("status").get<int>();
        report.length = j.at("length").get<int64_t>();
        for (const nlohmann::json& g : j.at("games")) {
            Game game;
            int difficulty = g.at("difficulty").get<int>();
            int ending = g.at("ending").get<int>();
            // Checked before the casts, so no number outside the enums gets into a Game.
            // kDifficulties is a count and itself refused, while CutOff is the last ending
            // accepted.
            if (difficulty < 0 || difficulty >= machine::results::kDifficulties || ending < 0 ||
                ending > static_cast<int>(Ending::CutOff))
                return false;
            game.difficulty = static_cast<machine::results::Difficulty>(difficulty);
            game.levelReached = g.at("level").get<int>();
            game.score = g.at("score").get<unsigned>();
            game.rings = g.at("rings").get<int>();
            game.startedAt = g.at("start").get<int64_t>();
            game.endedAt = g.at("end").get<int64_t>();
            game.ending = static_cast<Ending>(ending);
            report.games.push_back(game);
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

} // namespace board::verify
