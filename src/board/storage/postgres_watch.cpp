// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/postgres_watch.h"

#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace board {

const char kChangesChannel[] = "zarvok_board_changes";

namespace {

// How long the listening thread waits for a notice before it looks whether it is to stop.
constexpr int kLookMillis = 250;
// How long it waits before it connects again.
constexpr auto kRetry = std::chrono::seconds(1);

class PostgresWatch : public ChangeWatch {
  public:
    // Listening before it returns, when the database answers, so that a server's first pages
    // can be kept.
    explicit PostgresWatch(std::string url) : url_(std::move(url)) {
        std::string problem;
        PGconn* first = open(problem);
        thread_ = std::thread([this, first, problem] { run(first, problem); });
    }
    ~PostgresWatch() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }

    std::optional<uint64_t> changes() override {
        if (!listening_)
            return std::nullopt;
        return heard_.load();
    }
    bool hearsLate() const override { return true; }

  private:
    bool stopped() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }

    void run(PGconn* c, std::string problem) {
        bool said = false; // that it does not listen, once an outage
        while (!stopped()) {
            if (!c)
                c = open(problem);
            if (c) {
                problem = hear(c);
                PQfinish(c);
                c = nullptr;
                said = false;
            }
            if (stopped())
                break;
            if (!said)
                std::fprintf(stderr,
                             "zarvok-board: not listening for the boards' changes, so board pages "
                             "are read from the database until it listens again: %s\n",
                             problem.c_str());
            said = true;
            std::unique_lock<std::mutex> lock(mutex_);
            woken_.wait_for(lock, kRetry, [this] { return stopping_; });
        }
        PQfinish(c);
    }

    // A connection that listens, and whatever changed while none did heard of as one change;
    // else null and what went wrong.
    PGconn* open(std::string& problem) {
        // The URL first, then what the watch adds to it: its name in pg_stat_activity, and
        // keepalives that find a connection dead in about a minute where the system's would
        // take hours (a lost notice costs no more than the board's cache-age meanwhile).
        const char* keys[] = {"dbname",           "application_name",
                              "keepalives_idle",  "keepalives_interval",
                              "keepalives_count", nullptr};
        const char* values[] = {url_.c_str(), "zarvok-board watch", "30", "10", "3", nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 1);
        if (!c) {
            problem = "out of memory";
            return nullptr;
        }
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, (std::string("LISTEN ") + kChangesChannel).c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok) {
            problem = oneLine(PQerrorMessage(c));
            PQfinish(c);
            return nullptr;
        }
        ++heard_;
        listening_ = true;
        return c;
    }

    // Hears of each change committed since the LISTEN, a notice each, until the connection is
    // lost or the watch stops; what went wrong.
    std::string hear(PGconn* c) {
        std::string problem = "the watch stopped";
        while (!stopped()) {
            pollfd p{PQsocket(c), POLLIN, 0};
            int n = poll(&p, 1, kLookMillis);
            if (n < 0 && errno != EINTR) {
                problem = "poll failed";
                break;
            }
            if (n <= 0)
                continue;
            if (!PQconsumeInput(c)) {
                problem = oneLine(PQerrorMessage(c));
                break;
            }
            while (PGnotify* notice = PQnotifies(c)) {
                ++heard_;
                PQfreemem(notice);
            }
        }
        listening_ = false;
        return problem;
    }

    static std::string oneLine(const char* message) {
        std::string s = message ? message : "";
        for (char& ch : s)
            if (ch == '\n' || ch == '\t')
                ch = ' ';
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }

    std::string url_;
    std::atomic<uint64_t> heard_{0};
    std::atomic<bool> listening_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<ChangeWatch> watchPostgres(const std::string& url) {
    return std::make_unique<PostgresWatch>(url);
}

} // namespace board
