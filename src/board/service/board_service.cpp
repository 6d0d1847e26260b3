// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/service/board_service.h"

#include <cstdio>

#include "board/service/names.h"
#include "board/service/secrets.h"
#include "board/service/verdict.h"
#include "machine/results/results.h"

namespace board {
namespace {

using machine::results::Report;

// The value stays default-constructed in a refusal, so a caller looks at `problem` before it reads
// `value`.
template <typename T> Answer<T> refused(Problem problem, std::string message) {
    Answer<T> a;
    a.problem = problem;
    a.message = std::move(message);
    return a;
}

// Called from the catch blocks, so that a lost database leaves as an Answer like any other
// refusal; other exceptions pass through.
template <typename T> Answer<T> unavailable(const StorageUnavailable& e) {
    // The keeper reads why; the client only that it may come back.
    std::fprintf(stderr, "zarvok-board: the database: %s\n", e.what());
    return refused<T>(Problem::Unavailable,
                      std::string("the board cannot reach its database now: ") + e.what());
}

// The games as they are kept: every one of the run, numbered in the order played.
std::vector<StoredGame> storedGames(const Report& report) {
    std::vector<StoredGame> games;
    for (const machine::results::Game& g : report.games) {
        StoredGame s;
        // The size is read before the push, so the first game gets number 1.
        s.number = static_cast<int>(games.size()) + 1;
        s.difficulty = static_cast<int>(g.difficulty);
        s.score = g.score;
        s.levelReached = g.levelReached;
        s.rings = g.rings;
        s.startedMicros = g.startedAt;
        s.endedMicros = g.endedAt;
        // Kept as the enum's number: boardsEntered compares it with a constant of its own (2, cut
        // off), so the values of Ending must not shift.
        s.ending = static_cast<int>(g.ending);
        games.push_back(s);
    }
    return games;
}

} // namespace

// Anything but Month and Week reads as "all"; periodNamed matches against these very words.
const char* periodName(Period period) {
    return period == Period::Month ? "month" : period == Period::Week ? "week" : "all";
}

// The match is exact, so "Month" is not a period; `period` is left as it was when nothing matches.
bool periodNamed(const std::string& name, Period& period) {
    for (Period p : {Period::All, Period::Month, Period::Week})
        if (name == periodName(p)) {
            period = p;
            return true;
        }
    return false;
}

// The storage and the pool are held by reference and must outlive the service. `options.now` must
// be set, since store() and askBoard() call it, and with `longestUpload` left at 0 every recording
// is too large.
BoardService::BoardService(Storage& storage, verify::Pool& pool, ServiceOptions options)
    : storage_(storage), pool_(pool), options_(std::move(options)) {}

// The checks go from cheap to dear: name and size, then the database, then the replay. Those made
// against the database before the replay only spare work: another upload may come in while the
// replay runs, so store() has the storage decide both again in one transaction.
Answer<Uploaded> BoardService::upload(const Upload& upload) {
    if (!validName(upload.name))
        return refused<Uploaded>(Problem::BadRequest,
                                 std::string("not a player's name: ") + kNameRule);
    if (upload.recording.empty())
        return refused<Uploaded>(Problem::BadRequest, "no recording in the upload");
    if (upload.recording.size() > options_.longestUpload)
        return refused<Uploaded>(Problem::TooLarge, "a recording of " +
                                                        std::to_string(upload.recording.size()) +
                                                        " bytes; this board takes at most " +
                                                        std::to_string(options_.longestUpload));
    try {
        // What can be refused without a replay is refused before one.
        Hash hash = recordingHash(upload.recording);
        if (storage_.hasRecording(hash))
            return refused<Uploaded>(Problem::Duplicate, "this recording is on the board already");
        std::optional<Player> holder = storage_.player(nameKey(upload.name));
        // A holder that is not claimed is a name whose secret was released: it is free to take,
        // and a secret sent along is not looked at.
        if (holder && holder->claimed) {
            if (upload.secret.empty())
                return refused<Uploaded>(Problem::NoSecret,
                                         "the name " + holder->name +
                                             " is taken: an upload under it needs its secret");
            if (!secretMatches(upload.secret, holder->secretHash))
                return refused<Uploaded>(Problem::WrongSecret,
                                         "that is not the secret of the name " + holder->name);
        }
        verify::Verification v = pool_.verify(upload.recording);
        switch (v.verdict) {
        case verify::Verdict::Busy:
            return refused<Uploaded>(Problem::Busy,
                                     "every verifier is busy and the queue is full: try again "
                                     "in a moment");
        case verify::Verdict::TooSlow:
            return refused<Uploaded>(Problem::NotAccepted,
                                     "its replay takes longer than the board gives one");
        case verify::Verdict::Failed:
            return refused<Uploaded>(Problem::NotAccepted,
                                     "its replay did not finish, so nothing of it is proven");
        // Replayed says only that the replay ran to its end; refusal() still judges the report,
        // and may turn down another version or a run with no finished game.
        case verify::Verdict::Replayed:
            break;
        }
        if (std::optional<std::string> why = refusal(v.report, options_.version))
            return refused<Uploaded>(Problem::NotAccepted, *why);
        return store(upload, holder, hash, v.report);
    } catch (const StorageUnavailable& e) {
        return unavailable<Uploaded>(e);
    }
}

// `holder` is the player as read before the replay, and may be out of date by now.
// StorageUnavailable is left to upload() to catch.
Answer<Uploaded> BoardService::store(const Upload& upload, const std::optional<Player>& holder,
                                     const Hash& hash, const Report& report) {
    NewRun run;
    run.name = upload.name;
    run.nameKey = nameKey(upload.name);
    Answer<Uploaded> a;
    // A name never seen and a name released are both claimed by this upload; under a held name the
    // secret has been checked already.
    run.claim = !holder || !holder->claimed;
    if (run.claim) {
        // The secret itself goes only into the answer, and the storage gets its hash. The refusals
        // below build a new Answer, so a secret made for a claim that failed is not handed out.
        a.value.secret = newSecret();
        run.secretHash = secretHash(a.value.secret);
    } else {
        // The hash as read before the replay: the storage compares it with the row as it is now,
        // and so notices a name released or claimed anew in between.
        run.secretHash = holder->secretHash;
    }
    run.recordingHash = hash;
    run.recording.assign(upload.recording.begin(), upload.recording.end());
    run.version = report.version;
    run.lengthMicros = report.length;
    // Read after the replay. This moment also decides the month and the week whose boards the
    // games enter.
    run.uploadedAt = options_.now();
    run.games = storedGames(report);
    AddResult added;
    try {
        added = storage_.addRun(run);
    } catch (...) {
        ++made_; // perhaps committed all the same (a connection lost at its commit)
        throw;
    }
    // Before the answer, so that the next read after it is of the boards with the run.
    ++made_;
    // The count has moved on for these two refusals as well; a step too many only makes earlier
    // answers look old.
    if (added.outcome == AddOutcome::Duplicate)
        return refused<Uploaded>(Problem::Duplicate, "this recording is on the board already");
    if (added.outcome == AddOutcome::NameTaken)
        return refused<Uploaded>(Problem::WrongSecret,
                                 "the name " + upload.name +
                                     " was taken by another upload meanwhile");
    // Read back, so that the answer shows the run as it is kept.
    std::optional<Run> stored = storage_.run(added.runId);
    if (!stored)
        return refused<Uploaded>(Problem::Unavailable, "the run was stored and is gone already");
    a.value.run = std::move(*stored);
    return a;
}

// Checks the words of a request and fixes the period's start once, so that board() needs neither
// the names nor the clock.
Answer<BoardAsked> BoardService::askBoard(const std::string& difficulty, const std::string& period,
                                          int page) {
    Answer<BoardAsked> a;
    BoardAsked& b = a.value;
    machine::results::Difficulty d;
    if (!machine::results::difficultyNamed(difficulty, d))
        return refused<BoardAsked>(Problem::NotFound,
                                   "no such difficulty: easy, average, hard or insane");
    if (!periodNamed(period, b.period))
        return refused<BoardAsked>(Problem::NotFound, "no such period: all, month or week");
    // The upper bound also keeps the offset small: with the defaults, page 10000 begins at 9999 *
    // 50 = 499950.
    if (page < 1 || page > options_.lastPage)
        return refused<BoardAsked>(Problem::BadRequest,
                                   "pages go from 1 to " + std::to_string(options_.lastPage));
    b.difficulty = static_cast<int>(d);
    // For a week asked on 1970-01-08, a Thursday (day 7), the start is Monday, day 4: 4 * 86400000
    // = 345600000.
    b.since = periodStart(b.period, options_.now());
    b.page = page;
    return a;
}

// Expects what askBoard() returned: the page is not checked again, and page 0 would give a
// negative offset.
Answer<BoardPage> BoardService::board(const BoardAsked& asked) {
    BoardPage b;
    b.difficulty = asked.difficulty;
    b.period = asked.period;
    b.since = asked.since;
    b.page = asked.page;
    // Page 3 with 50 to a page skips 100 entries, so its first rank is 101.
    Page p{(asked.page - 1) * options_.pageSize, options_.pageSize};
    b.firstRank = p.offset + 1;
    try {
        b.entries = storage_.board(b.difficulty, b.period, b.since, p, b.more);
    } catch (const StorageUnavailable& e) {
        return unavailable<BoardPage>(e);
    }
    Answer<BoardPage> a;
    a.value = std::move(b);
    return a;
}

// A name that cannot be valid is answered as a player not found, since upload() lets none such in.
Answer<PlayerPage> BoardService::player(const std::string& name, int page) {
    if (!validName(name))
        return refused<PlayerPage>(Problem::NotFound, "no such player");
    if (page < 1 || page > options_.lastPage)
        return refused<PlayerPage>(Problem::BadRequest,
                                   "pages go from 1 to " + std::to_string(options_.lastPage));
    try {
        // Looked up by key, so "ADA" finds the player shown as "Ada".
        std::optional<Player> p = storage_.player(nameKey(name));
        if (!p)
            return refused<PlayerPage>(Problem::NotFound, "no such player");
        Answer<PlayerPage> a;
        a.value.player = std::move(*p);
        a.value.player.secretHash.clear(); // no further than here
        a.value.page = page;
        // A page past the last run is no error: the player comes back with no runs.
        a.value.runs = storage_.playerRuns(a.value.player.id,
                                           Page{(page - 1) * options_.pageSize, options_.pageSize},
                                           a.value.more);
        return a;
    } catch (const StorageUnavailable& e) {
        return unavailable<PlayerPage>(e);
    }
}

Answer<Run> BoardService::run(int64_t id) {
    try {
        std::optional<Run> r = storage_.run(id);
        // A hidden run gets the same answer as one that never was, so the answer does not tell
        // them apart.
        if (!r || r->hidden)
            return refused<Run>(Problem::NotFound, "no such run");
        Answer<Run> a;
        a.value = std::move(*r);
        return a;
    } catch (const StorageUnavailable& e) {
        return unavailable<Run>(e);
    }
}

// Goes through run() first because the storage hands out a recording without looking at whether
// its run is hidden.
Answer<std::vector<uint8_t>> BoardService::recording(int64_t runId) {
    Answer<Run> r = run(runId);
    if (r.problem != Problem::None)
        return refused<std::vector<uint8_t>>(r.problem, r.message);
    try {
        std::optional<std::vector<uint8_t>> bytes = storage_.recording(runId);
        // The run was there a moment ago, but this is a second query and it may have gone in
        // between.
        if (!bytes)
            return refused<std::vector<uint8_t>>(Problem::NotFound, "no such run");
        Answer<std::vector<uint8_t>> a;
        a.value = std::move(*bytes);
        return a;
    } catch (const StorageUnavailable& e) {
        return unavailable<std::vector<uint8_t>>(e);
    }
}

std::optional<ChangesHeard> BoardService::boardChanges() {
    // Callers that arrive together wait for the one that starts the watch. If starting it throws,
    // the flag stays unset and the next call tries again.
    std::call_once(watching_, [this] { watch_ = storage_.watchChanges(); });
    std::optional<uint64_t> heard = watch_->changes();
    if (!heard)
        return std::nullopt;
    // The sum is for comparing with an earlier one, not for counting: one upload can move it by
    // more than one if the watch hears of this server's own changes too.
    return ChangesHeard{*heard + made_.load(), watch_->hearsLate()};
}

bool BoardService::healthy() {
    return storage_.healthy();
}

} // namespace board
