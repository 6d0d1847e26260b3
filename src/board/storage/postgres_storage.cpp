// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/postgres_storage.h"

#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>

#include "board/storage/entries.h"
#include "board/storage/postgres_watch.h"
#include "board/storage/schema.h"

namespace board {
namespace {

// The statements every connection prepares once, by name.
const std::pair<const char*, const char*> kStatements[] = {
    {"player", "SELECT id, name, secret_hash, since FROM players WHERE name_key = $1"},
    {"has_recording", "SELECT 1 FROM recordings WHERE hash = $1"},
    {"holder", "SELECT id, secret_hash, name FROM players WHERE name_key = $1 FOR UPDATE"},
    {"new_player", "INSERT INTO players (name, name_key, secret_hash, since) "
                   "VALUES ($1, $2, $3, $4) ON CONFLICT (name_key) DO NOTHING RETURNING id"},
    {"claim", "UPDATE players SET secret_hash = $2, name = $3 WHERE id = $1"},
    {"rename", "UPDATE bests SET player_name = $2 WHERE player_id = $1"},
    {"player_name", "SELECT name FROM players WHERE id = $1"},
    {"new_recording", "INSERT INTO recordings (hash, bytes) VALUES ($1, $2) "
                      "ON CONFLICT DO NOTHING RETURNING id"},
    {"new_run", "INSERT INTO runs (player_id, recording_id, uploaded_at, version, length_us) "
                "VALUES ($1, $2, $3, $4, $5) RETURNING id"},
    {"new_game", "INSERT INTO games (run_id, number, difficulty, score, level_reached, rings, "
                 "started_us, ended_us, ending) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"},
    {"enter",
     "INSERT INTO bests AS b (difficulty, period, period_start, player_id, run_id, game, score, "
     "level_reached, played_at, player_name, rings, started_us, ended_us, ending) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) "
     "ON CONFLICT (difficulty, period, period_start, player_id) DO UPDATE SET "
     "run_id = excluded.run_id, game = excluded.game, score = excluded.score, "
     "level_reached = excluded.level_reached, played_at = excluded.played_at, "
     "player_name = excluded.player_name, rings = excluded.rings, "
     "started_us = excluded.started_us, ended_us = excluded.ended_us, ending = excluded.ending "
     "WHERE excluded.score > b.score OR (excluded.score = b.score AND "
     "(excluded.level_reached > b.level_reached OR (excluded.level_reached = b.level_reached "
     "AND excluded.played_at < b.played_at)))"},
    {"board", "SELECT player_name, run_id, played_at, game, difficulty, score, level_reached, "
              "rings, started_us, ended_us, ending FROM bests "
              "WHERE difficulty = $1 AND period = $2 AND period_start = $3 "
              "ORDER BY score DESC, level_reached DESC, played_at, run_id, game "
              "LIMIT $4 OFFSET $5"},
    {"player_runs", "SELECT id FROM runs WHERE player_id = $1 AND NOT hidden "
                    "ORDER BY uploaded_at DESC, id DESC LIMIT $2 OFFSET $3"},
    {"run", "SELECT p.name, r.uploaded_at, r.version, r.length_us, r.hidden, "
            "octet_length(rec.bytes) FROM runs r JOIN players p ON p.id = r.player_id "
            "JOIN recordings rec ON rec.id = r.recording_id WHERE r.id = $1"},
    {"run_games", "SELECT number, difficulty, score, level_reached, rings, started_us, "
                  "ended_us, ending FROM games WHERE run_id = $1 ORDER BY number"},
    {"recording", "SELECT rec.bytes FROM runs r JOIN recordings rec "
                  "ON rec.id = r.recording_id WHERE r.id = $1"},
    {"hide", "UPDATE runs SET hidden = $2 WHERE id = $1 RETURNING player_id"},
    {"release", "UPDATE players SET secret_hash = NULL WHERE name_key = $1"},
    {"clear_bests", "DELETE FROM bests WHERE player_id = $1"},
    {"shown_games", "SELECT r.id, r.uploaded_at, g.number, g.difficulty, g.score, "
                    "g.level_reached, g.rings, g.started_us, g.ended_us, g.ending "
                    "FROM runs r JOIN games g ON g.run_id = r.id "
                    "WHERE r.player_id = $1 AND NOT r.hidden ORDER BY r.uploaded_at, r.id, "
                    "g.number"},
};

// Wraps raw bytes, zero bytes among them, as a binary parameter; used for hashes and recordings.
pqxx::binarystring bytes(const uint8_t* data, size_t size) {
    return pqxx::binarystring(data, size);
}

// Null and an empty value both come back empty, so a caller to whom the difference matters asks
// is_null() itself, as player() does.
std::vector<uint8_t> bytesOf(const pqxx::field& f) {
    if (f.is_null())
        return {};
    pqxx::binarystring b(f);
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

// Reads eight columns in a row from `first`: number, difficulty, score, level, rings, start, end,
// ending. The statements "board" (from 3), "run_games" (from 0) and "shown_games" (from 2) must
// keep that order.
StoredGame gameAt(const pqxx::row& r, int first) {
    StoredGame g;
    g.number = r[first].as<int>();
    g.difficulty = r[first + 1].as<int>();
    // The score is unsigned and travels as 64 bits both ways, so one above 2147483647 keeps its
    // value.
    g.score = static_cast<unsigned>(r[first + 2].as<int64_t>());
    g.levelReached = r[first + 3].as<int>();
    g.rings = r[first + 4].as<int>();
    g.startedMicros = r[first + 5].as<int64_t>();
    g.endedMicros = r[first + 6].as<int64_t>();
    g.ending = r[first + 7].as<int>();
    return g;
}

// Whether an error of the database is one that passes: the connection lost, the server
// shutting down or out of room, a transaction that lost a race. Anything else is a fault.
bool passing(const pqxx::sql_error& e) {
    // The first two characters of an SQLSTATE are its class: "40001", a serialization failure,
    // gives "40" and passes; "23505", a unique key broken, gives "23" and does not.
    std::string state = e.sqlstate();
    std::string group = state.substr(0, 2);
    return group == "08" || group == "57" || group == "53" || group == "40" || group == "58";
}

// Keeps the board in PostgreSQL through a fixed pool of connections. The methods that query hand a
// job to use(), which lends a connection and sorts the errors. Reads run in a nontransaction;
// writes run in a pqxx::work, which rolls back when it is destroyed without a commit, so an early
// return or an exception leaves nothing half done.
class PostgresStorage : public Storage {
  public:
    // `connections` must be at least 1, or the first use() below would wait forever. Making the
    // storage already connects and brings the schema up to date, so an unreachable database shows
    // here.
    PostgresStorage(std::string url, int connections) : url_(std::move(url)) {
        // Sized once and never again: free_ holds pointers into this vector, which a later resize
        // would leave dangling.
        slots_.resize(static_cast<size_t>(connections));
        for (auto& slot : slots_)
            free_.push_back(&slot);
        use([](pqxx::connection& c) {
            pqxx::work w(c);
            // One server at a time brings the tables up to date.
            w.exec("SELECT pg_advisory_xact_lock(7326001)");
            w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            int64_t version =
                w.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<int64_t>();
            // Tables of a later schema are left alone: the throw ends the transaction with nothing
            // changed.
            if (version > static_cast<int64_t>(kPostgresMigrations.size()))
                throw StorageUnavailable("the database is of a newer board (schema version " +
                                         std::to_string(version) + ")");
            // Migration v leads from version v to v + 1. With 4 migrations and a database at
            // version 2, entries 2 and 3 run and versions 3 and 4 are recorded. All share one
            // transaction with the lock, so a migration that fails takes back those before it, and
            // the next server in line sees the version as committed.
            for (size_t v = static_cast<size_t>(version); v < kPostgresMigrations.size(); ++v) {
                w.exec(kPostgresMigrations[v]);
                w.exec_params("INSERT INTO schema_version (version) VALUES ($1)",
                              static_cast<int64_t>(v + 1));
            }
            w.commit();
            return 0;
        });
    }

    std::optional<Player> player(const std::string& nameKey) override {
        return use([&](pqxx::connection& c) -> std::optional<Player> {
            pqxx::nontransaction w(c); // one statement: one round trip
            pqxx::result r = w.exec_prepared("player", nameKey);
            if (r.empty())
                return std::nullopt;
            Player p;
            p.id = r[0][0].as<int64_t>();
            p.name = r[0][1].as<std::string>();
            // A null hash marks a name that was released: the player and the runs stay, but nobody
            // holds the name.
            p.claimed = !r[0][2].is_null();
            p.secretHash = bytesOf(r[0][2]);
            p.since = r[0][3].as<int64_t>();
            return p;
        });
    }

    bool hasRecording(const Hash& hash) override {
        return use([&](pqxx::connection& c) {
            pqxx::nontransaction w(c); // one statement: one round trip
            return !w.exec_prepared("has_recording", bytes(hash.data(), hash.size())).empty();
        });
    }

    // The run, its games and its places on the boards become visible together at the commit, or
    // not at all. The name is settled first, since the run needs the player's id.
    AddResult addRun(const NewRun& run) override {
        return use([&](pqxx::connection& c) -> AddResult {
            pqxx::work w(c);
            std::optional<Holder> player = holder(w, run);
            if (!player)
                return {AddOutcome::NameTaken, 0};
            pqxx::result rec = w.exec_prepared(
                "new_recording", bytes(run.recordingHash.data(), run.recordingHash.size()),
                bytes(run.recording.data(), run.recording.size()));
            // The insert returns no row when the hash is there already, even if another upload
            // stored it after hasRecording() was asked. Returning without a commit also takes back
            // a claim that holder() has just made.
            if (rec.empty())
                return {AddOutcome::Duplicate, 0};
            int64_t runId = w.exec_prepared1("new_run", player->id, rec[0][0].as<int64_t>(),
                                             run.uploadedAt, run.version, run.lengthMicros)[0]
                                .as<int64_t>();
            for (const StoredGame& g : run.games)
                w.exec_prepared0("new_game", runId, g.number, g.difficulty,
                                 static_cast<int64_t>(g.score), g.levelReached, g.rings,
                                 g.startedMicros, g.endedMicros, g.ending);
            // The entries point into run.games, which outlives the loop. They are taken in the
            // order boardsEntered gives, on which its promise about uploads stored at once rests.
            for (const BoardEntered& e : boardsEntered(run.games, run.uploadedAt))
                enter(w, *player, runId, e, run.uploadedAt);
            notify(w);
            w.commit();
            return {AddOutcome::Added, runId};
        });
    }

    std::vector<BoardEntry> board(int difficulty, Period period, UnixMillis start, const Page& page,
                                  bool& more) override {
        return use([&](pqxx::connection& c) {
            pqxx::nontransaction w(c); // one statement: one round trip
            // Asks for one row more than the page holds, to learn whether another page follows:
            // for a limit of 50 it asks for 51, and the 51st sets `more` and is dropped. The
            // all-time board is kept under start 0, whatever `start` says.
            pqxx::result r =
                w.exec_prepared("board", difficulty, static_cast<int>(period),
                                period == Period::All ? 0 : start, page.limit + 1, page.offset);
            std::vector<BoardEntry> entries;
            for (const pqxx::row& row : r) {
                BoardEntry e;
                e.player = row[0].as<std::string>();
                e.runId = row[1].as<int64_t>();
                e.playedAt = row[2].as<int64_t>();
                e.game = gameAt(row, 3);
                entries.push_back(std::move(e));
            }
            more = entries.size() > static_cast<size_t>(page.limit);
            if (more)
                entries.pop_back();
            return entries;
        });
    }

    // Finds the ids of the page first, again with one to spare, then loads each run with runOn().
    // Hidden runs are left out by the statement, so they take no room on a page.
    std::vector<Run> playerRuns(int64_t playerId, const Page& page, bool& more) override {
        return use([&](pqxx::connection& c) {
            pqxx::nontransaction w(c); // one statement: one round trip
            pqxx::result r = w.exec_prepared("player_runs", playerId, page.limit + 1, page.offset);
            more = r.size() > static_cast<size_t>(page.limit);
            std::vector<Run> runs;
            // The spare id only tells of a further page and is not loaded; a run gone since the
            // ids were read is skipped.
            for (size_t i = 0; i < r.size() && i < static_cast<size_t>(page.limit); ++i)
                if (std::optional<Run> run = runOn(w, r[static_cast<int>(i)][0].as<int64_t>()))
                    runs.push_back(std::move(*run));
            return runs;
        });
    }

    std::optional<Run> run(int64_t id) override {
        return use([&](pqxx::connection& c) {
            pqxx::nontransaction w(c); // one statement: one round trip
            return runOn(w, id);
        });
    }

    // Does not ask whether the run is hidden; BoardService::recording() does so before it calls
    // this.
    std::optional<std::vector<uint8_t>> recording(int64_t runId) override {
        return use([&](pqxx::connection& c) -> std::optional<std::vector<uint8_t>> {
            pqxx::nontransaction w(c); // one statement: one round trip
            pqxx::result r = w.exec_prepared("recording", runId);
            if (r.empty())
                return std::nullopt;
            return bytesOf(r[0][0]);
        });
    }

    // A board keeps only a player's best game, so hiding a run cannot simply delete a row: the
    // next best has to be found again. All the player's bests are cleared and every game of the
    // runs still shown is entered anew. Showing a run again takes the same path.
    bool setHidden(int64_t runId, bool hidden) override {
        return use([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result r = w.exec_prepared("hide", runId, hidden);
            // No row came back from the update: there is no such run, and nothing was changed.
            if (r.empty())
                return false;
            Holder player{
                r[0][0].as<int64_t>(),
                w.exec_prepared1("player_name", r[0][0].as<int64_t>())[0].as<std::string>()};
            w.exec_prepared0("clear_bests", player.id);
            // Runs in the same transaction after the update, so the run just hidden is already
            // left out, and one just shown is in.
            pqxx::result games = w.exec_prepared("shown_games", player.id);
            // The rows come ordered by upload and run, so the games of one run stand together. The
            // inner loop moves `i` on past them: rows of runs 7, 7, 9 make two rounds, with two
            // games and then one.
            for (size_t i = 0; i < games.size();) {
                int64_t run = games[static_cast<int>(i)][0].as<int64_t>();
                // The run's own upload time, not the present, so that its games return to the
                // month and the week they were in.
                UnixMillis at = games[static_cast<int>(i)][1].as<int64_t>();
                std::vector<StoredGame> played;
                for (; i < games.size() && games[static_cast<int>(i)][0].as<int64_t>() == run; ++i)
                    played.push_back(gameAt(games[static_cast<int>(i)], 2));
                for (const BoardEntered& e : boardsEntered(played, at))
                    enter(w, player, run, e, at);
            }
            notify(w);
            w.commit();
            return true;
        });
    }

    // Only the hash is cleared; the player, the runs and the boards stay, so there is nothing to
    // notify. The next upload under the name claims it through holder(). A name released already
    // still counts as found, since its row is matched by the key.
    bool releaseName(const std::string& nameKey) override {
        return use([&](pqxx::connection& c) {
            pqxx::work w(c);
            pqxx::result r = w.exec_prepared("release", nameKey);
            w.commit();
            return r.affected_rows() > 0;
        });
    }

    // Copies nothing and ignores the path: the answer names the tool to use.
    std::string backup(const std::string&) override {
        return "a PostgreSQL database is backed up with its own pg_dump";
    }

    // A failing query leaves use() as an exception, so "ok" is returned only when the table could
    // be read.
    std::string check() override {
        return use([](pqxx::connection& c) {
            pqxx::nontransaction w(c); // one statement: one round trip
            w.exec("SELECT count(*) FROM runs");
            return std::string("ok");
        });
    }

    // Takes a connection from the pool like any other job, so it waits while all are lent out.
    // Only StorageUnavailable becomes false; another error goes on to the caller.
    bool healthy() override {
        try {
            return use([](pqxx::connection& c) {
                pqxx::nontransaction w(c);
                w.exec("SELECT 1");
                return true;
            });
        } catch (const StorageUnavailable&) {
            return false;
        }
    }

    // Gets the address and not a connection, so a watch takes no slot from the pool.
    std::unique_ptr<ChangeWatch> watchChanges() override { return watchPostgres(url_); }

  private:
    // Runs `job` on a connection of the pool, made (again) if it has none; an error that passes
    // is said as the database being unavailable, and a connection it broke is dropped.
    template <typename Job> auto use(Job job) -> decltype(job(std::declval<pqxx::connection&>())) {
        // A slot is a place for a connection and may be empty; while its pointer is out of free_,
        // this call alone may touch it.
        std::unique_ptr<pqxx::connection>* slot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            returned_.wait(lock, [this] { return !free_.empty(); });
            // The slot returned last is lent first, so connections already open are used again
            // before an empty slot has to connect.
            slot = free_.back();
            free_.pop_back();
        }
        // Gives the slot back however the function is left. It stands outside the try, so the
        // handlers below have finished with the slot before another thread can take it.
        struct Return {
            PostgresStorage& s;
            std::unique_ptr<pqxx::connection>* slot;
            ~Return() {
                std::lock_guard<std::mutex> lock(s.mutex_);
                s.free_.push_back(slot);
                s.returned_.notify_one();
            }
        } giveBack{*this, slot};
        try {
            // is_open() tells what the client knows, not whether the server still answers: a
            // connection lost unnoticed fails in the job, is dropped below, and the next call
            // makes a new one. The job is not tried a second time.
            if (!*slot || !(*slot)->is_open())
                *slot = connect();
            return job(**slot);
        } catch (const pqxx::broken_connection& e) {
            slot->reset();
            throw StorageUnavailable(std::string("the database is out of reach: ") + e.what());
        } catch (const pqxx::in_doubt_error& e) {
            // The connection was lost during the commit, so the work may be stored or not.
            // BoardService::store() counts such a failure as a change for that reason.
            slot->reset();
            throw StorageUnavailable(std::string("the database went away: ") + e.what());
        } catch (const pqxx::sql_error& e) {
            if (*slot && !(*slot)->is_open())
                slot->reset();
            if (passing(e))
                throw StorageUnavailable(std::string("the database: ") + e.what());
            // A fault, such as a broken constraint, goes on as it is: to call it unavailable would
            // invite the caller to try again in vain.
            throw;
        } catch (const pqxx::transaction_rollback& e) {
            throw StorageUnavailable(std::string("the database: ") + e.what());
        }
    }

    // Prepared statements belong to one session, so each new connection prepares them all. The
    // slot is filled only once this returns, and stays empty if it throws.
    std::unique_ptr<pqxx::connection> connect() {
        auto c = std::make_unique<pqxx::connection>(url_);
        for (const auto& [name, sql] : kStatements)
            c->prepare(name, sql);
        return c;
    }

    // The player a run is stored under, as addRun() and setHidden() hand it to enter().
    struct Holder {
        int64_t id;
        std::string name; // as the boards show it
    };

    // Settles whose name the run goes under, or returns nothing when the name is no longer free or
    // no longer the uploader's. The "holder" statement locks the row it finds until the
    // transaction ends, so uploads under one name pass here one after another.
    static std::optional<Holder> holder(pqxx::work& w, const NewRun& run) {
        pqxx::result found = w.exec_prepared("holder", run.nameKey);
        if (!run.claim) {
            // The secret was checked before the replay; the row may have been released or claimed
            // by another since, and then the hash no longer matches.
            if (found.empty() || found[0][1].is_null() || bytesOf(found[0][1]) != run.secretHash)
                return std::nullopt;
            // The name as it is stored, not as this upload spells it: an upload by "ada" under a
            // held "Ada" goes on the boards as "Ada".
            return Holder{found[0][0].as<int64_t>(), found[0][2].as<std::string>()};
        }
        if (!found.empty()) {
            // Another upload claimed the name after this one had seen it free.
            if (!found[0][1].is_null())
                return std::nullopt;
            int64_t id = found[0][0].as<int64_t>();
            w.exec_prepared0("claim", id, bytes(run.secretHash.data(), run.secretHash.size()),
                             run.name);
            // The name claimed again may be written in another case: the boards show it so.
            w.exec_prepared0("rename", id, run.name);
            return Holder{id, run.name};
        }
        // Two claims at once: the second waits on the first's row, then finds it taken.
        pqxx::result made =
            w.exec_prepared("new_player", run.name, run.nameKey,
                            bytes(run.secretHash.data(), run.secretHash.size()), run.uploadedAt);
        // No row returned means that the other claim was committed first.
        if (made.empty())
            return std::nullopt;
        return Holder{made[0][0].as<int64_t>(), run.name};
    }

    // The servers that listen hear of the change once it commits, and not unless it does.
    static void notify(pqxx::work& w) {
        // NOTIFY takes its channel as part of the statement and not as a parameter, so the text is
        // put together, once.
        static const std::string sql = std::string("NOTIFY ") + kChangesChannel;
        w.exec0(sql);
    }

    // Offers a game to one board. The statement keeps one row per player and board, and replaces
    // it only for a higher score, then a higher level, then an earlier time. Against a best of
    // 5000 at level 7, a game of 5000 at level 8 takes the place; 5000 at level 7 uploaded later
    // does not. Of equal games in one run the first entered stays, since they share `playedAt`.
    static void enter(pqxx::work& w, const Holder& player, int64_t runId, const BoardEntered& e,
                      UnixMillis playedAt) {
        w.exec_prepared0("enter", e.key.difficulty, static_cast<int>(e.key.period), e.key.start,
                         player.id, runId, e.game->number, static_cast<int64_t>(e.game->score),
                         e.game->levelReached, playedAt, player.name, e.game->rings,
                         e.game->startedMicros, e.game->endedMicros, e.game->ending);
    }

    // Loads a run with two statements, the run and then its games in the order played. Hidden runs
    // are returned too, marked as such, and the caller decides what to do with them.
    static std::optional<Run> runOn(pqxx::transaction_base& w, int64_t id) {
        pqxx::result r = w.exec_prepared("run", id);
        if (r.empty())
            return std::nullopt;
        Run run;
        run.id = id;
        run.player = r[0][0].as<std::string>();
        run.uploadedAt = r[0][1].as<int64_t>();
        run.version = r[0][2].as<std::string>();
        run.lengthMicros = r[0][3].as<int64_t>();
        run.hidden = r[0][4].as<bool>();
        // The length is worked out by the database, so the recording itself is not fetched.
        run.recordingBytes = r[0][5].as<size_t>();
        for (const pqxx::row& g : w.exec_prepared("run_games", id))
            run.games.push_back(gameAt(g, 0));
        return run;
    }

    std::string url_;
    // Owns the connections; an empty entry has not connected yet, or was dropped after an error.
    std::vector<std::unique_ptr<pqxx::connection>> slots_;
    // Guards free_ alone. It is not held while a job runs, so jobs on different connections run
    // side by side.
    std::mutex mutex_;
    std::condition_variable returned_;
    // The slots not lent out, as pointers into slots_.
    std::vector<std::unique_ptr<pqxx::connection>*> free_;
};

} // namespace

// Throws StorageUnavailable when the database cannot be reached or its schema is newer, since the
// constructor already works on it.
std::unique_ptr<Storage> openPostgres(const std::string& url, int connections) {
    return std::make_unique<PostgresStorage>(url, connections);
}

} // namespace board
