// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/sqlite_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

#include "board/storage/entries.h"
#include "board/storage/schema.h"

namespace board {
namespace {

// A full disk, a file that cannot be written or a database held too long by another writer is
// the database being unavailable for now; anything else is a fault of ours.
[[noreturn]] void fail(sqlite3* db, int code, const char* doing) {
    // The handle's own message is the fuller one; without a handle only the code's general text is
    // to be had. Connection::exec passes null here, having already put SQLite's message into
    // `doing`.
    std::string what = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // Connections turn extended result codes on, and those keep the primary code in their low
    // byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY. Comparing the whole
    // code would let such a case through as a runtime_error.
    int primary = code & 0xFF;
    if (primary == SQLITE_FULL)
        throw StorageUnavailable("the database's disk is full (" + what + ")");
    if (primary == SQLITE_IOERR || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
        primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_NOMEM)
        throw StorageUnavailable(what);
    throw std::runtime_error(what);
}

// One prepared statement of a connection, reset for its next use when this goes.
class Statement {
  public:
    // Borrows the statement, which the Connection owns and finalizes. Two of these alive at once
    // for the same text on one connection would share one sqlite3_stmt and upset each other's rows
    // and values, so callers keep each in a narrow scope.
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() {
        // A statement left on a row keeps its read open, which would hold back the WAL's
        // checkpoints and get in the way of later schema changes. The reset repeats the error of a
        // failed step, which step() has already thrown, so its result is dropped.
        sqlite3_reset(stmt_);
        // A reset keeps the bound values; this lets go of SQLite's copies, which for a recording
        // can be large.
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;

    // Parameters count from 1, as ?1 does, while the columns read below count from 0. The binds
    // return the statement so that they can be chained up to run().
    Statement& bind(int i, int64_t value) {
        check(sqlite3_bind_int64(stmt_, i, value));
        return *this;
    }
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT has SQLite take its own copy at once, so the caller's string may go
        // before the statement is stepped.
        check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int i, const uint8_t* data, size_t size) {
        check(sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row.
    bool step() {
        // With another connection writing, this can block for as long as the busy timeout before
        // the code comes back as SQLITE_BUSY and is thrown as StorageUnavailable.
        int code = sqlite3_step(stmt_);
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE)
            fail(db_, code, "a statement");
        return false;
    }
    // Runs a statement that changes rows; how many it changed.
    int run() {
        step();
        // Counts the rows an UPDATE matched, even those whose values stay the same, and gives 0
        // for an INSERT that ON CONFLICT DO NOTHING passed over; addRun, setHidden and releaseName
        // decide by it. Other kinds of statement leave the number of an earlier change standing,
        // so run() is for INSERT, UPDATE and DELETE.
        return sqlite3_changes(db_);
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // The pointer is SQLite's and lasts until the next step or reset, hence the copy. The
        // length is asked after the text, since fetching the text may convert the value and change
        // its size. NULL comes back as an empty string.
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    std::vector<uint8_t> blob(int column) const {
        // SQLite gives a null pointer for an empty blob as well as for NULL, and both become an
        // empty vector; where the difference matters, ask null().
        const uint8_t* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
        return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, column))
                 : std::vector<uint8_t>();
    }
    bool null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  private:
    void check(int code) {
        if (code != SQLITE_OK)
            fail(db_, code, "binding a value");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// One connection and the statements it has prepared, kept for its life: the board asks the
// same few questions again and again.
class Connection {
  public:
    // Opens the file, making it if it is not there. SQLITE_OPEN_NOMUTEX leaves out SQLite's own
    // locking of the connection, so two threads must never use one at the same time: the pool's
    // Lease sees to that for requests, and SqliteWatch's mutex for the watch.
    explicit Connection(const std::string& path) {
        int code = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
        if (code != SQLITE_OK) {
            // A failed open usually still yields a handle, which has to be closed. Its message
            // belongs to it, so it is copied first.
            std::string what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            sqlite3_close(db_);
            throw StorageUnavailable("cannot open " + path + ": " + what);
        }
        sqlite3_extended_result_codes(db_, 1);
        // A writer waits this long for another to finish before the request is refused.
        sqlite3_busy_timeout(db_, 5000);
        // In WAL mode readers go on while one connection writes. The busy timeout is set before
        // this because the switch itself may have to wait for a lock.
        exec("PRAGMA journal_mode = WAL");
        // Syncs the WAL at each commit, so that a run reported as added outlives a power cut.
        exec("PRAGMA synchronous = FULL");
        // SQLite keeps this setting for each connection and has it off by default, so it belongs
        // here and not in a migration.
        exec("PRAGMA foreign_keys = ON");
    }
    ~Connection() {
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // statements. An entry left null by a failed prepare does no harm here.
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;

    // Prepares a text the first time and hands out the same statement from then on. The key is the
    // pointer and not the characters, so `sql` must stay at one address with one content for the
    // connection's life: a literal or a static. A temporary string's address could be used again
    // for another text, and the wrong statement would run.
    Statement prepare(const char* sql) {
        // A reference into the map, so the prepare below fills the entry directly. If it fails the
        // entry stays null, and the next call tries again.
        sqlite3_stmt*& stmt = statements_[sql];
        if (!stmt) {
            int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (code != SQLITE_OK)
                fail(db_, code, "preparing a statement");
        }
        return Statement(db_, stmt);
    }
    // Runs a text of one or more statements without caching them, which is what a whole migration
    // needs. Rows they give are dropped.
    void exec(const char* sql) {
        char* message = nullptr;
        int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            std::string what = message ? message : sqlite3_errstr(code);
            sqlite3_free(message);
            fail(nullptr, code, what.c_str());
        }
    }
    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_; // by the address of their text
};

// A transaction that is rolled back unless committed.
class Transaction {
  public:
    // BEGIN IMMEDIATE takes the write lock at the start, where the busy timeout can wait for it. A
    // plain BEGIN that read first and wrote later could find that another writer had committed in
    // between, and waiting does not help then. It also means that what holder() reads still holds
    // when addRun writes.
    Transaction(Connection& c, bool write) : c_(c) { c_.exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    ~Transaction() {
        // The result is ignored, as a destructor must not throw. When COMMIT itself throws, done_
        // is still false and this undoes the work, so the connection does not go back to the pool
        // inside a transaction.
        if (!done_)
            sqlite3_exec(c_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        c_.exec("COMMIT");
        done_ = true;
    }

  private:
    Connection& c_;
    bool done_ = false;
};

// SQLite's data_version: a number of one connection that changes when any other connection,
// of this process or another (the keeper's), has committed to the database since its last look.
// Asking it begins and ends a read, which looks at the WAL's index in shared memory: a few
// microseconds, no disk. The watch's connection does nothing else, so every commit is another's.
class SqliteWatch : public ChangeWatch {
  public:
    explicit SqliteWatch(std::string path) : path_(std::move(path)) {}

    // The numbers of data_version mean something only within one connection, so the watch gives
    // out a count of its own. Say a first look reads 5: count_ goes from 0 to 1. Reading 5 again
    // leaves 1, reading 6 makes it 2. After a failure the next connection raises it once more
    // whatever number it reads. Several commits between two looks may count as one.
    std::optional<uint64_t> changes() override {
        // Guards the connection, which has no lock of its own, together with version_ and count_.
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            bool fresh = !connection_;
            if (fresh)
                connection_ = std::make_unique<Connection>(path_);
            Statement s = connection_->prepare("PRAGMA data_version");
            if (!s.step())
                return std::nullopt;
            int64_t version = s.integer(0);
            // A new connection's numbers are its own: what happened before it is not known.
            if (fresh || version != version_)
                ++count_;
            version_ = version;
            return count_;
        } catch (const std::exception&) {
            // Not knowing, the board reads the database itself, which says what is wrong.
            connection_.reset();
            // The Statement was destroyed as the exception left the try block, so it was reset
            // before its connection went. count_ is kept, and so never goes back to a number given
            // out before.
            return std::nullopt;
        }
    }
    // Each call asks the database itself, so a commit made before the call is already counted; no
    // notice has to arrive first.
    bool hearsLate() const override { return false; }

  private:
    std::string path_;
    std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
    int64_t version_ = 0;
    uint64_t count_ = 0;
};

// The order here is the order gameAt reads in. The queries in board() and rework() write the same
// eight columns out by hand and must keep to it too.
const char kGameColumns[] = "number, difficulty, score, level_reached, rings, started_us, "
                            "ended_us, ending";

// `first` is the column of the game's number, the other seven following it: 0 in runOn, 2 in
// rework after the run and its date, 3 in board after the name, run and date.
StoredGame gameAt(const Statement& s, int first) {
    StoredGame g;
    g.number = static_cast<int>(s.integer(first));
    g.difficulty = static_cast<int>(s.integer(first + 1));
    g.score = static_cast<unsigned>(s.integer(first + 2));
    g.levelReached = static_cast<int>(s.integer(first + 3));
    g.rings = static_cast<int>(s.integer(first + 4));
    g.startedMicros = s.integer(first + 5);
    g.endedMicros = s.integer(first + 6);
    g.ending = static_cast<int>(s.integer(first + 7));
    return g;
}

class SqliteStorage : public Storage {
  public:
    // The tables are brought up to date on a connection of their own, closed again before the pool
    // opens. `connections` must be at least 1, as a Lease waits until one is free.
    SqliteStorage(std::string path, int connections) : path_(std::move(path)) {
        {
            Connection c(path_);
            migrate(c);
        }
        for (int i = 0; i < connections; ++i)
            free_.push_back(std::make_unique<Connection>(path_));
    }

    // A released name keeps its row with a NULL secret_hash: it is found, with `claimed` false and
    // an empty hash.
    std::optional<Player> player(const std::string& nameKey) override {
        Lease c(*this);
        static const char sql[] =
            "SELECT id, name, secret_hash, since FROM players WHERE name_key = ?1";
        Statement s = c->prepare(sql);
        s.bind(1, nameKey);
        if (!s.step())
            return std::nullopt;
        Player p;
        p.id = s.integer(0);
        p.name = s.text(1);
        p.claimed = !s.null(2);
        p.secretHash = s.blob(2);
        p.since = s.integer(3);
        return p;
    }

    // The answer may be out of date by the time the run is added; addRun settles duplicates for
    // itself by the unique hash.
    bool hasRecording(const Hash& hash) override {
        Lease c(*this);
        static const char sql[] = "SELECT 1 FROM recordings WHERE hash = ?1";
        Statement s = c->prepare(sql);
        s.bind(1, hash.data(), hash.size());
        return s.step();
    }

    // Stores a run in one transaction: the player, the recording, the run, its games, then its
    // places on the boards. The Lease is declared before the Transaction, so that a rollback is
    // finished before another thread can have the connection. The same order holds for Statements
    // throughout.
    AddResult addRun(const NewRun& run) override {
        Lease c(*this);
        Transaction t(*c, true);
        std::optional<Holder> player = holder(*c, run);
        if (!player)
            return {AddOutcome::NameTaken, 0};
        static const char recordingSql[] =
            "INSERT INTO recordings (hash, bytes) VALUES (?1, ?2) ON CONFLICT DO NOTHING";
        {
            Statement s = c->prepare(recordingSql);
            s.bind(1, run.recordingHash.data(), run.recordingHash.size())
                .bind(2, run.recording.data(), run.recording.size());
            // No row went in, so the hash is already stored. Returning without a commit also
            // undoes a name that holder() has just claimed for this run.
            if (s.run() == 0)
                return {AddOutcome::Duplicate, 0};
        }
        // The connection's latest insert, so it has to be read before the next INSERT. Other
        // threads cannot disturb it, as they work on other connections.
        int64_t recordingId = sqlite3_last_insert_rowid(c->handle());
        static const char runSql[] =
            "INSERT INTO runs (player_id, recording_id, uploaded_at, version, length_us) "
            "VALUES (?1, ?2, ?3, ?4, ?5)";
        {
            Statement s = c->prepare(runSql);
            s.bind(1, player->id)
                .bind(2, recordingId)
                .bind(3, run.uploadedAt)
                .bind(4, run.version)
                .bind(5, run.lengthMicros)
                .run();
        }
        int64_t runId = sqlite3_last_insert_rowid(c->handle());
        static const char gameSql[] =
            "INSERT INTO games (run_id, number, difficulty, score, level_reached, rings, "
            "started_us, ended_us, ending) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
        for (const StoredGame& g : run.games) {
            Statement s = c->prepare(gameSql);
            s.bind(1, runId)
                .bind(2, g.number)
                .bind(3, g.difficulty)
                .bind(4, g.score)
                .bind(5, g.levelReached)
                .bind(6, g.rings)
                .bind(7, g.startedMicros)
                .bind(8, g.endedMicros)
                .bind(9, g.ending)
                .run();
        }
        for (const BoardEntered& e : boardsEntered(run.games, run.uploadedAt))
            enter(*c, *player, runId, e, run.uploadedAt);
        t.commit();
        return {AddOutcome::Added, runId};
    }

    // Reads a page of `bests` in the order of the bests_ranked index, so no sort is needed. The
    // ORDER BY must match that index; the run and game at its end settle what is otherwise a tie,
    // so that pages do not shuffle equal entries.
    std::vector<BoardEntry> board(int difficulty, Period period, UnixMillis start, const Page& page,
                                  bool& more) override {
        Lease c(*this);
        static const char sql[] =
            "SELECT player_name, run_id, played_at, game, difficulty, score, level_reached, "
            "rings, started_us, ended_us, ending FROM bests "
            "WHERE difficulty = ?1 AND period = ?2 AND period_start = ?3 "
            "ORDER BY score DESC, level_reached DESC, played_at, run_id, game "
            "LIMIT ?4 OFFSET ?5";
        Statement s = c->prepare(sql);
        s.bind(1, difficulty)
            .bind(2, static_cast<int>(period))
            .bind(3, period == Period::All ? 0 : start)
            .bind(4, page.limit + 1)
            .bind(5, page.offset);
        std::vector<BoardEntry> entries;
        while (s.step()) {
            BoardEntry e;
            e.player = s.text(0);
            e.runId = s.integer(1);
            e.playedAt = s.integer(2);
            e.game = gameAt(s, 3);
            entries.push_back(std::move(e));
        }
        more = entries.size() > static_cast<size_t>(page.limit);
        if (more)
            entries.pop_back();
        return entries;
    }

    // Finds the ids of the page first, newest upload first and hidden runs left out, then reads
    // each run in full. `more` is worked out from the ids, with one extra asked for as in board().
    std::vector<Run> playerRuns(int64_t playerId, const Page& page, bool& more) override {
        Lease c(*this);
        static const char sql[] = "SELECT r.id FROM runs r WHERE r.player_id = ?1 AND r.hidden = 0 "
                                  "ORDER BY r.uploaded_at DESC, r.id DESC LIMIT ?2 OFFSET ?3";
        std::vector<int64_t> ids;
        {
            Statement s = c->prepare(sql);
            s.bind(1, playerId).bind(2, page.limit + 1).bind(3, page.offset);
            while (s.step())
                ids.push_back(s.integer(0));
        }
        more = ids.size() > static_cast<size_t>(page.limit);
        if (more)
            ids.pop_back();
        std::vector<Run> runs;
        // runOn works on the connection already held. Calling run() here would take a second
        // Lease, and with the pool empty the thread would wait for a connection that it holds
        // itself.
        for (int64_t id : ids)
            if (std::optional<Run> r = runOn(*c, id))
                runs.push_back(std::move(*r));
        return runs;
    }

    // Finds hidden runs too, with `hidden` set; leaving them out is up to the caller.
    std::optional<Run> run(int64_t id) override {
        Lease c(*this);
        return runOn(*c, id);
    }

    std::optional<std::vector<uint8_t>> recording(int64_t runId) override {
        Lease c(*this);
        static const char sql[] = "SELECT rec.bytes FROM runs r JOIN recordings rec "
                                  "ON rec.id = r.recording_id WHERE r.id = ?1";
        Statement s = c->prepare(sql);
        s.bind(1, runId);
        if (!s.step())
            return std::nullopt;
        return s.blob(0);
    }

    // False when there is no such run. Setting a run to what it already is still counts as a
    // change and works the boards out again, with the same outcome. The flag and the boards change
    // in one commit, so a reader never sees one without the other.
    bool setHidden(int64_t runId, bool hidden) override {
        Lease c(*this);
        Transaction t(*c, true);
        static const char sql[] = "UPDATE runs SET hidden = ?2 WHERE id = ?1";
        {
            Statement s = c->prepare(sql);
            s.bind(1, runId).bind(2, hidden ? 1 : 0);
            if (s.run() == 0)
                return false;
        }
        static const char ownerSql[] = "SELECT player_id FROM runs WHERE id = ?1";
        int64_t playerId;
        {
            Statement s = c->prepare(ownerSql);
            s.bind(1, runId);
            s.step();
            playerId = s.integer(0);
        }
        rework(*c, playerId);
        t.commit();
        return true;
    }

    // Forgets the secret but keeps the player and their runs; holder() then lets the name be
    // claimed again. True whenever the name exists, released already or not. A single statement,
    // so it commits by itself.
    bool releaseName(const std::string& nameKey) override {
        Lease c(*this);
        static const char sql[] = "UPDATE players SET secret_hash = NULL WHERE name_key = ?1";
        Statement s = c->prepare(sql);
        s.bind(1, nameKey);
        return s.run() > 0;
    }

    // Copies the database to `path` while it is in use, replacing a database already there. An
    // empty string means success, anything else says what went wrong.
    std::string backup(const std::string& path) override {
        Lease c(*this);
        sqlite3* copy = nullptr;
        int code = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
        std::string problem;
        if (code == SQLITE_OK) {
            // A few pages at a time, so that the server's writers wait only a moment each.
            sqlite3_backup* b = sqlite3_backup_init(copy, "main", c->handle(), "main");
            if (b) {
                do {
                    // Returns SQLITE_OK while pages remain and SQLITE_DONE at the end, which
                    // leaves the loop. A busy or locked database is tried again after 10 ms. A
                    // commit through another connection between two steps makes SQLite start the
                    // copy over, so the result is the database as of one moment.
                    code = sqlite3_backup_step(b, 256);
                    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                        sqlite3_sleep(10);
                } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
                sqlite3_backup_finish(b);
            }
            // Finishing the backup leaves its outcome on the destination's handle, as does a
            // failed init, so one look here covers both.
            code = sqlite3_errcode(copy);
        }
        if (code != SQLITE_OK)
            problem = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(code);
        sqlite3_close(copy);
        return problem;
    }

    // SQLite answers with the single row "ok" when it finds nothing wrong, else with a row for
    // each problem; the rows are joined by line breaks.
    std::string check() override {
        Lease c(*this);
        Statement s = c->prepare("PRAGMA integrity_check");
        std::string out;
        while (s.step())
            out += (out.empty() ? "" : "\n") + s.text(0);
        return out;
    }

    // Only the database being unavailable counts as unhealthy; any other exception passes on to
    // the caller. It takes a Lease like any request, so it waits while all connections are in use.
    bool healthy() override {
        try {
            Lease c(*this);
            Statement s = c->prepare("SELECT 1");
            return s.step();
        } catch (const StorageUnavailable&) {
            return false;
        }
    }

    std::unique_ptr<ChangeWatch> watchChanges() override {
        return std::make_unique<SqliteWatch>(path_);
    }

  private:
    // A connection of the pool for as long as this lives.
    class Lease {
      public:
        // Waits without a time limit for a connection to be free. A public method takes one Lease
        // and passes the Connection on to the static helpers, which take none: a thread holding
        // one while waiting for another could block for good.
        explicit Lease(SqliteStorage& s) : s_(s) {
            std::unique_lock<std::mutex> lock(s_.mutex_);
            s_.returned_.wait(lock, [this] { return !s_.free_.empty(); });
            // Takes the connection returned last, whose statements are likely prepared already.
            c_ = std::move(s_.free_.back());
            s_.free_.pop_back();
        }
        ~Lease() {
            std::lock_guard<std::mutex> lock(s_.mutex_);
            s_.free_.push_back(std::move(c_));
            // One connection came back, so waking one waiter is enough.
            s_.returned_.notify_one();
        }
        Connection* operator->() { return c_.get(); }
        Connection& operator*() { return *c_; }

      private:
        SqliteStorage& s_;
        std::unique_ptr<Connection> c_;
    };

    // The whole of it is one write transaction: a second server opening the same file waits, then
    // finds the work done, and a migration that fails leaves the database as it was.
    static void migrate(Connection& c) {
        Transaction t(c, true);
        c.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int64_t version = 0;
        {
            // max() over an empty table gives one row holding NULL, which reads as 0, a new
            // database. The scope resets the statement before the migrations alter tables.
            Statement s = c.prepare("SELECT max(version) FROM schema_version");
            if (s.step())
                version = s.integer(0);
        }
        if (version > static_cast<int64_t>(kSqliteMigrations.size()))
            throw StorageUnavailable("the database is of a newer board (schema version " +
                                     std::to_string(version) + ")");
        // Entry v takes the database from version v to v + 1. With two migrations, a new database
        // runs entries 0 and 1 and records 1 and 2; one at version 1 runs entry 1 alone; one at
        // version 3 was refused above.
        for (size_t v = static_cast<size_t>(version); v < kSqliteMigrations.size(); ++v) {
            c.exec(kSqliteMigrations[v]);
            Statement s = c.prepare("INSERT INTO schema_version (version) VALUES (?1)");
            s.bind(1, static_cast<int64_t>(v + 1)).run();
        }
        t.commit();
    }

    struct Holder {
        int64_t id;
        std::string name; // as the boards show it
    };

    // The player the run is stored under, having claimed the name where it claims one; nothing
    // when the name is no longer to be had.
    static std::optional<Holder> holder(Connection& c, const NewRun& run) {
        static const char findSql[] =
            "SELECT id, secret_hash, name FROM players WHERE name_key = ?1";
        std::optional<Holder> found;
        std::vector<uint8_t> hash;
        bool claimed = false;
        {
            Statement s = c.prepare(findSql);
            s.bind(1, run.nameKey);
            if (s.step()) {
                found = Holder{s.integer(0), s.text(2)};
                claimed = !s.null(1);
                hash = s.blob(1);
            }
        }
        // Without a claim the name must exist, be claimed and have the same secret hash. The name
        // given back is the stored one, so another spelling in the run does not change what the
        // boards show.
        if (!run.claim)
            return found && claimed && hash == run.secretHash ? found : std::nullopt;
        // A claim on a name that is held fails even with the holder's own secret.
        if (found && claimed)
            return std::nullopt;
        if (found) {
            static const char claimSql[] =
                "UPDATE players SET secret_hash = ?2, name = ?3 WHERE id = ?1";
            {
                Statement s = c.prepare(claimSql);
                s.bind(1, found->id)
                    .bind(2, run.secretHash.data(), run.secretHash.size())
                    .bind(3, run.name)
                    .run();
            }
            // The name claimed again may be written in another case: the boards show it so.
            static const char renameSql[] =
                "UPDATE bests SET player_name = ?2 WHERE player_id = ?1";
            Statement s = c.prepare(renameSql);
            s.bind(1, found->id).bind(2, run.name).run();
            return Holder{found->id, run.name};
        }
        static const char newSql[] =
            "INSERT INTO players (name, name_key, secret_hash, since) VALUES (?1, ?2, ?3, ?4)";
        Statement s = c.prepare(newSql);
        s.bind(1, run.name)
            .bind(2, run.nameKey)
            .bind(3, run.secretHash.data(), run.secretHash.size())
            .bind(4, run.uploadedAt)
            .run();
        // players.id is an INTEGER PRIMARY KEY, which in SQLite is the rowid itself.
        return Holder{sqlite3_last_insert_rowid(c.handle()), run.name};
    }

    // The game takes the player's place on each board it enters where it is better than the
    // game there: a higher score, else a higher level, else an earlier date.
    static void enter(Connection& c, const Holder& player, int64_t runId, const BoardEntered& e,
                      UnixMillis playedAt) {
        // `excluded` is the row that was to go in. With 5000 points at level 3 stored, 5000 at
        // level 4 replaces it and 4900 at level 9 does not; a game equal in score, level and date
        // leaves the stored one. All the game's columns are replaced together, so a column added
        // to `bests` must be added to the INSERT and to the SET list, or a row would mix two
        // games.
        static const char sql[] =
            "INSERT INTO bests (difficulty, period, period_start, player_id, run_id, game, "
            "score, level_reached, played_at, player_name, rings, started_us, ended_us, ending) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
            "ON CONFLICT (difficulty, period, period_start, player_id) DO UPDATE SET "
            "run_id = excluded.run_id, game = excluded.game, score = excluded.score, "
            "level_reached = excluded.level_reached, played_at = excluded.played_at, "
            "player_name = excluded.player_name, rings = excluded.rings, "
            "started_us = excluded.started_us, ended_us = excluded.ended_us, "
            "ending = excluded.ending "
            "WHERE excluded.score > bests.score OR (excluded.score = bests.score AND "
            "(excluded.level_reached > bests.level_reached OR (excluded.level_reached = "
            "bests.level_reached AND excluded.played_at < bests.played_at)))";
        Statement s = c.prepare(sql);
        s.bind(1, e.key.difficulty)
            .bind(2, static_cast<int>(e.key.period))
            .bind(3, e.key.start)
            .bind(4, player.id)
            .bind(5, runId)
            .bind(6, e.game->number)
            .bind(7, e.game->score)
            .bind(8, e.game->levelReached)
            .bind(9, playedAt)
            .bind(10, player.name)
            .bind(11, e.game->rings)
            .bind(12, e.game->startedMicros)
            .bind(13, e.game->endedMicros)
            .bind(14, e.game->ending)
            .run();
    }

    // The player's places on the boards worked out again from their runs still shown.
    static void rework(Connection& c, int64_t playerId) {
        static const char clearSql[] = "DELETE FROM bests WHERE player_id = ?1";
        {
            Statement s = c.prepare(clearSql);
            s.bind(1, playerId).run();
        }
        static const char nameSql[] = "SELECT name FROM players WHERE id = ?1";
        Holder player{playerId, ""};
        {
            Statement s = c.prepare(nameSql);
            s.bind(1, playerId);
            if (s.step())
                player.name = s.text(0);
        }
        static const char gamesSql[] =
            "SELECT r.id, r.uploaded_at, g.number, g.difficulty, g.score, g.level_reached, "
            "g.rings, g.started_us, g.ended_us, g.ending FROM runs r JOIN games g "
            "ON g.run_id = r.id WHERE r.player_id = ?1 AND r.hidden = 0 "
            "ORDER BY r.uploaded_at, r.id, g.number";
        struct Played {
            int64_t run = 0;
            UnixMillis at = 0;
            std::vector<StoredGame> games;
        };
        std::vector<Played> runs;
        {
            Statement s = c.prepare(gamesSql);
            s.bind(1, playerId);
            while (s.step()) {
                // The rows come sorted by date and run, so the games of one run lie together and a
                // new id starts a new entry: rows of runs 7, 7, 9 make two entries, of two games
                // and one. Without that order a run would be split, and boardsEntered would see
                // only some of its games at a time.
                if (runs.empty() || runs.back().run != s.integer(0))
                    runs.push_back({s.integer(0), s.integer(1), {}});
                runs.back().games.push_back(gameAt(s, 2));
            }
        }
        for (const Played& r : runs)
            for (const BoardEntered& e : boardsEntered(r.games, r.at))
                enter(c, player, r.run, e, r.at);
    }

    // Reads one run with its player and games on the caller's connection. The recording is given
    // by its size alone, so listing runs does not fetch their bytes.
    static std::optional<Run> runOn(Connection& c, int64_t id) {
        static const char sql[] =
            "SELECT p.name, r.uploaded_at, r.version, r.length_us, r.hidden, "
            "length(rec.bytes) FROM runs r JOIN players p ON p.id = r.player_id "
            "JOIN recordings rec ON rec.id = r.recording_id WHERE r.id = ?1";
        Run run;
        {
            Statement s = c.prepare(sql);
            s.bind(1, id);
            if (!s.step())
                return std::nullopt;
            run.id = id;
            run.player = s.text(0);
            run.uploadedAt = s.integer(1);
            run.version = s.text(2);
            run.lengthMicros = s.integer(3);
            run.hidden = s.integer(4) != 0;
            run.recordingBytes = static_cast<size_t>(s.integer(5));
        }
        // Static, so that c_str() keeps one address and the connection finds its prepared
        // statement again.
        static const std::string gamesSql =
            std::string("SELECT ") + kGameColumns + " FROM games WHERE run_id = ?1 ORDER BY number";
        Statement s = c.prepare(gamesSql.c_str());
        s.bind(1, id);
        while (s.step())
            run.games.push_back(gameAt(s, 0));
        return run;
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> free_;
};

} // namespace

std::unique_ptr<Storage> openSqlite(const std::string& folder, int connections) {
    // Makes only the last folder of the path, open to its owner alone; the ones above must exist.
    // A folder already there is used with the permissions it has.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw StorageUnavailable("cannot make the data folder " + folder + ": " +
                                 std::strerror(errno));
    return std::make_unique<SqliteStorage>(folder + "/board.sqlite", connections);
}

} // namespace board
