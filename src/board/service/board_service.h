// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the board does, whatever carries the requests: uploads verified by replay and kept as
// their replay says, names claimed and held by their secrets, and the boards, players and runs
// read back. It knows no HTTP and no SQL.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/storage/storage.h"
#include "board/verify/pool.h"

namespace board {

// Why a request was not done, for the layer that answers it.
enum class Problem {
    None,
    BadRequest,  // a name, a board, a page that cannot be
    NoSecret,    // the name is held, and no secret came with the upload
    WrongSecret, // the name is held by another secret
    TooLarge,    // the recording is larger than the board takes
    Duplicate,   // the recording is on the board already
    NotAccepted, // the replay does not vouch for it (damaged, cut, another version, ...)
    Busy,        // every worker is busy and the queue is full: come back later
    Unavailable, // the database cannot be reached or written now: come back later
    NotFound,    // no such player or run
};

struct Upload {
    std::string name;
    std::string secret; // "" for a first upload under the name
    std::string recording;
};

struct Uploaded {
    Run run;
    std::string secret; // the new secret when this upload claimed the name, else ""
};

// A board and a page of it, as a request names them, with the period's start by the
// service's clock.
struct BoardAsked {
    int difficulty = 0;
    Period period = Period::All;
    UnixMillis since = 0; // the period's start (0: all time)
    int page = 1;
};

// What the service has heard of the changes to the boards: `count` moves on with every change
// this server makes or hears of; `late` when another's change may be heard of a moment after
// its commit (ChangeWatch::hearsLate).
struct ChangesHeard {
    uint64_t count = 0;
    bool late = false;
};

struct BoardPage {
    int difficulty = 0;
    Period period = Period::All;
    UnixMillis since = 0; // the period's start (0: all time)
    int page = 1;
    int firstRank = 1;
    std::vector<BoardEntry> entries;
    bool more = false;
};

struct PlayerPage {
    Player player;
    int page = 1;
    std::vector<Run> runs;
    bool more = false;
};

template <typename T> struct Answer {
    Problem problem = Problem::None;
    std::string message; // what is wrong, in words for people; "" when nothing is
    T value{};
};

struct ServiceOptions {
    std::string version;      // the game's version, the only one the board vouches for
    size_t longestUpload = 0; // bytes
    int pageSize = 50;
    int lastPage = 10000;
    std::function<UnixMillis()> now; // the wall clock: an upload's date, this month, this week
};

class BoardService {
  public:
    BoardService(Storage& storage, verify::Pool& pool, ServiceOptions options);

    Answer<Uploaded> upload(const Upload& upload);
    // A board: its difficulty named as the menu names it (any case), its period "all",
    // "month" or "week", its page from 1.
    Answer<BoardAsked> askBoard(const std::string& difficulty, const std::string& period, int page);
    Answer<BoardPage> board(const BoardAsked& asked);
    // Nothing while the service cannot hear of others' changes (another server's, the
    // keeper's): then no answer made earlier may stand for the boards. The first call begins
    // the watch, so that a server that keeps no answers watches nothing.
    std::optional<ChangesHeard> boardChanges();
    Answer<PlayerPage> player(const std::string& name, int page);
    Answer<Run> run(int64_t id);
    Answer<std::vector<uint8_t>> recording(int64_t runId);
    bool healthy();

    const ServiceOptions& options() const { return options_; }

  private:
    Answer<Uploaded> store(const Upload& upload, const std::optional<Player>& holder,
                           const Hash& hash, const machine::results::Report& report);

    Storage& storage_;
    verify::Pool& pool_;
    ServiceOptions options_;
    std::atomic<uint64_t> made_{0}; // the changes this server made
    std::once_flag watching_;
    std::unique_ptr<ChangeWatch> watch_;
};

// "all", "month", "week"; and back (false for anything else).
const char* periodName(Period period);
bool periodNamed(const std::string& name, Period& period);

} // namespace board
