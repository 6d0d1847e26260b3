// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the board keeps, behind one interface with two databases under it (SQLite, the embedded
// default, and PostgreSQL, for several servers on one database). It knows nothing of HTTP and
// nothing of what a recording proves: it keeps what the service hands it, and every value goes
// to the database through a bound parameter.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace board {

// Milliseconds since 1970-01-01 UTC: when a run was uploaded. A recording has no wall-clock
// date, so a run's date is its upload's.
using UnixMillis = int64_t;

using Hash = std::array<uint8_t, 32>;

// The database cannot be reached or cannot take a write now (it is down, its disk is full):
// nothing was stored, and the same request may succeed later.
struct StorageUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A game as the replay saw it. Difficulty and ending are the results' own numbers (EASY 0 ..
// INSANE 3; lost 0, ended 1, cut off 2).
struct StoredGame {
    int number = 0; // 1, 2, ... in the order played
    int difficulty = 0;
    unsigned score = 0;
    int levelReached = 0;
    int rings = 0;
    int64_t startedMicros = 0, endedMicros = 0;
    int ending = 0;
};

// The periods a board covers: every game, the games of this calendar month, of this week
// (Monday to Sunday), in UTC.
enum class Period { All, Month, Week };

struct Player {
    int64_t id = 0;
    std::string name;
    bool claimed = false; // a secret holds the name (false: released, the next upload claims it)
    std::vector<uint8_t> secretHash;
    UnixMillis since = 0; // its first upload
};

struct NewRun {
    std::string name;    // as the player typed it
    std::string nameKey; // what makes two names the same name
    // A claim of a name nobody holds (new, or released), with the hash of the secret that holds
    // it from now on; else the hash of the secret the service found the name held by, which
    // must still hold it when the run is stored.
    bool claim = false;
    std::vector<uint8_t> secretHash;
    Hash recordingHash{};
    std::vector<uint8_t> recording;
    std::string version;
    int64_t lengthMicros = 0;
    UnixMillis uploadedAt = 0;
    std::vector<StoredGame> games;
};

enum class AddOutcome {
    Added,
    Duplicate, // that recording is on the board already
    NameTaken, // another upload claimed the name first, or its secret changed meanwhile
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Added;
    int64_t runId = 0;
};

struct BoardEntry {
    std::string player;
    int64_t runId = 0;
    StoredGame game;
    UnixMillis playedAt = 0;
};

struct Run {
    int64_t id = 0;
    std::string player;
    UnixMillis uploadedAt = 0;
    std::string version;
    int64_t lengthMicros = 0;
    size_t recordingBytes = 0;
    bool hidden = false;
    std::vector<StoredGame> games;
};

// A page of a list: `offset` rows skipped, at most `limit` taken. One more than asked for is
// looked for, so a page tells whether another follows without counting them all.
struct Page {
    int offset = 0;
    int limit = 50;
};

// What tells a server that the boards may have changed, whoever changed them: this server,
// another on the same database, the keeper's commands.
class ChangeWatch {
  public:
    virtual ~ChangeWatch() = default;
    // A count that moves on with every change to the boards committed by anyone, as far as the
    // watch has heard; nothing while it cannot hear of them (its connection lost).
    virtual std::optional<uint64_t> changes() = 0;
    // Whether it hears of a change a moment after its commit (a notice on its way, or one lost
    // with a connection that died unseen) rather than at the first look after it.
    virtual bool hearsLate() const = 0;
};

class Storage {
  public:
    virtual ~Storage() = default;

    // The player who holds `nameKey`, if anyone ever did.
    virtual std::optional<Player> player(const std::string& nameKey) = 0;
    virtual bool hasRecording(const Hash& hash) = 0;
    // Stores a verified run whole, or nothing of it: the claim or the player, the recording,
    // the run, its games and the boards they enter.
    virtual AddResult addRun(const NewRun& run) = 0;

    // The best game of each player on a board, best first (score, then level reached, then the
    // earlier date), of the period that began at `periodStart` (ignored for Period::All).
    // `more` tells whether the page is followed by another.
    virtual std::vector<BoardEntry> board(int difficulty, Period period, UnixMillis periodStart,
                                          const Page& page, bool& more) = 0;
    // A player's runs on the board, the latest first, with their games.
    virtual std::vector<Run> playerRuns(int64_t playerId, const Page& page, bool& more) = 0;
    // A run, hidden or not (the service decides what a hidden one shows).
    virtual std::optional<Run> run(int64_t id) = 0;
    virtual std::optional<std::vector<uint8_t>> recording(int64_t runId) = 0;

    // What the board's keeper does, on the server's machine.
    virtual bool setHidden(int64_t runId, bool hidden) = 0;   // false: no such run
    virtual bool releaseName(const std::string& nameKey) = 0; // false: no such name
    // A copy of the whole database at `path`, taken while it serves; "" or what went wrong.
    virtual std::string backup(const std::string& path) = 0;
    // The database's own check of itself: "ok" or what it found.
    virtual std::string check() = 0;
    // Whether the database answers now.
    virtual bool healthy() = 0;
    // A watch of the changes to the boards, from now on.
    virtual std::unique_ptr<ChangeWatch> watchChanges() = 0;
};

// The start of the period that holds `at`: the first of its month, the Monday of its week, at
// 00:00 UTC; 0 for Period::All.
UnixMillis periodStart(Period period, UnixMillis at);

// The storage a location names: a PostgreSQL connection URL (postgresql://... or
// postgres://...), or the folder that holds the SQLite database (made if missing). `connections`
// is how many may be open at once. Throws StorageUnavailable when it cannot be opened.
std::unique_ptr<Storage> openStorage(const std::string& location, int connections);

} // namespace board
