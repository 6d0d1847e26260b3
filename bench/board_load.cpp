// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board's benchmark tools, for bench/board.sh:
//   board_load runs DIR COUNT MINUTES        COUNT runs of MINUTES each, made by the run maker
//   board_load replay FILE TIMES             the board's replay of FILE, TIMES over: ms each
//   board_load fill DATABASE GAMES           a database filled with GAMES games (for reading)
//   board_load read PORT PATH COUNT          COUNT reads of PATH: p50 and p99 in ms
//   board_load compare PORT PAGE FILE COUNT [DIR CLIENTS]
//                                            COUNT reads of each, taken in turn: their p50 and
//                                            p99, and the ratio of the p99s; the page's answers
//                                            kept by the server (Cache-Status) and those made
//                                            for the read apart. With DIR, while CLIENTS upload
//                                            every run of DIR, and no longer
//   board_load uploads PORT DIR CLIENTS READERS
//                                            every run of DIR uploaded by CLIENTS at once while
//                                            READERS read boards: uploads a second, p50, p99
// Every request goes to 127.0.0.1, and every loop ends by its count.
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/storage/storage.h"
#include "board/verify/game.h"
#include "machine/headless/replay.h"
#include "program/game.h"
#include "run_maker.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Quiet {
  public:
    Quiet() {
        std::fflush(stdout);
        saved_ = dup(1);
        FILE* null = std::fopen("/dev/null", "w");
        dup2(fileno(null), 1);
        std::fclose(null);
    }
    ~Quiet() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_;
};

int runs(const std::string& dir, int count, double minutes) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        RunPlan plan;
        plan.levels = {1, 3, 5, 7};
        plan.longestGameMicros = 90 * int64_t{1000000};
        plan.runMicros = static_cast<int64_t>(minutes * 60e6);
        plan.seed = static_cast<uint32_t>(77 + i);
        std::vector<uint8_t> bytes = makeRun(plan);
        std::ofstream(dir + "/run" + std::to_string(i) + ".zrec", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}

int replay(const std::string& file, int times) {
    std::string bytes = readBytes(file);
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        auto t = Clock::now();
        machine::results::Report report;
        {
            Quiet quiet;
            report = machine::results::replayBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                   program::zarvok());
        }
        ms.push_back(millisSince(t));
        if (report.state != machine::results::RecordingState::Whole) {
            std::fprintf(stderr, "board_load: %s does not replay whole\n", file.c_str());
            return 1;
        }
        if (i == 0)
            std::printf("run of %.1f min, %zu bytes, %zu games\n",
                        static_cast<double>(report.length) / 60e6, bytes.size(),
                        report.games.size());
    }
    std::printf("replay ms: min %.1f median %.1f\n", percentile(ms, 0), percentile(ms, 0.5));
    return 0;
}

// The same games in either database: GAMES/4 runs of four games, one player for every ten
// games, every run uploaded within the last quarter of an hour; each player's best of each
// difficulty on the boards of all time, this month and this week.
const char kFillSqlite[] = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :players)
INSERT INTO players (id, name, name_key, secret_hash, since)
SELECT i, 'player' || i, 'player' || i, NULL, :now FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :runs)
INSERT INTO recordings (id, hash, bytes) SELECT i, randomblob(32), x'00' FROM n;
INSERT INTO runs (id, player_id, recording_id, uploaded_at, version, length_us)
SELECT id, 1 + id % :players, id, :now - id % 900000, '1.0.0', 600000000 FROM recordings;
WITH RECURSIVE g(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM g WHERE k < 4)
INSERT INTO games SELECT r.id, g.k, (r.id + g.k) % 4, ((r.id * 4 + g.k) * 2654435761) % 65536,
       1 + (r.id * 4 + g.k) % 10, 0, 0, 60000000, 0 FROM runs r, g;
)sql";

const char kFillPostgres[] = R"sql(
INSERT INTO players (id, name, name_key, secret_hash, since)
SELECT i, 'player' || i, 'player' || i, NULL, :now FROM generate_series(1, :players) i;
INSERT INTO recordings (id, hash, bytes)
SELECT i, decode(md5(i::text), 'hex'), '\x00' FROM generate_series(1, :runs) i;
INSERT INTO runs (id, player_id, recording_id, uploaded_at, version, length_us)
SELECT id, 1 + id % :players, id, :now - id % 900000, '1.0.0', 600000000 FROM recordings;
INSERT INTO games SELECT r.id, g.k, (r.id + g.k) % 4, ((r.id * 4 + g.k) * 2654435761) % 65536,
       1 + (r.id * 4 + g.k) % 10, 0, 0, 60000000, 0 FROM runs r, generate_series(1, 4) g(k);
SELECT setval('players_id_seq', :players); SELECT setval('recordings_id_seq', :runs);
SELECT setval('runs_id_seq', :runs);
)sql";

const char kBests[] = R"sql(
INSERT INTO bests (difficulty, period, period_start, player_id, run_id, game, score,
                   level_reached, played_at, player_name, rings, started_us, ended_us, ending)
SELECT d, p.period, p.start, player_id, run_id, number, score, level, uploaded_at,
       'player' || player_id, rings, started_us, ended_us, ending
FROM (SELECT g.difficulty AS d, r.player_id, g.run_id, g.number, g.score,
             g.level_reached AS level, r.uploaded_at, g.rings, g.started_us, g.ended_us,
             g.ending,
             row_number() OVER (PARTITION BY g.difficulty, r.player_id ORDER BY g.score DESC,
                                g.level_reached DESC, r.uploaded_at, g.run_id, g.number) AS rn
      FROM games g JOIN runs r ON r.id = g.run_id) AS ranked
CROSS JOIN (SELECT 0 AS period, 0 AS start UNION ALL SELECT 1, :month UNION ALL
            SELECT 2, :week) AS p
WHERE rn = 1;
)sql";

std::string filled(std::string sql, int64_t players, int64_t runs, int64_t now) {
    auto put = [&sql](const std::string& key, int64_t value) {
        for (size_t at; (at = sql.find(key)) != std::string::npos;)
            sql.replace(at, key.size(), std::to_string(value));
    };
    put(":players", players);
    put(":runs", runs);
    put(":now", now);
    put(":month", board::periodStart(board::Period::Month, now));
    put(":week", board::periodStart(board::Period::Week, now));
    return sql;
}

int fill(const std::string& database, int64_t games) {
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // A week's boundary in the last quarter of an hour would split the runs: none is near.
    now = std::max(now, board::periodStart(board::Period::Week, now) + 1000000);
    int64_t runs = games / 4, players = std::max<int64_t>(1, games / 10);
    board::openStorage(database, 1); // the tables, as the board makes them
    auto t = Clock::now();
    if (database.rfind("postgres", 0) == 0) {
        pqxx::connection c(database);
        pqxx::work w(c);
        w.exec(filled(kFillPostgres, players, runs, now));
        w.exec(filled(kBests, players, runs, now));
        w.commit();
        pqxx::nontransaction(c).exec("VACUUM ANALYZE");
    } else {
        sqlite3* db;
        sqlite3_open((database + "/board.sqlite").c_str(), &db);
        std::string sql = "BEGIN;" + filled(kFillSqlite, players, runs, now) +
                          filled(kBests, players, runs, now) + "COMMIT; ANALYZE;";
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "board_load: %s\n", error);
            return 1;
        }
        sqlite3_close(db);
    }
    std::printf("filled %lld games (%lld runs, %lld players) in %.1f s\n",
                static_cast<long long>(runs * 4), static_cast<long long>(runs),
                static_cast<long long>(players), millisSince(t) / 1000);
    return 0;
}

int read(int port, const std::string& path, int count) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    std::vector<double> ms;
    size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        auto t = Clock::now();
        httplib::Result r = c.Get(path.c_str());
        ms.push_back(millisSince(t));
        if (!r || r->status != 200) {
            std::fprintf(stderr, "board_load: %s answered %d\n", path.c_str(), r ? r->status : 0);
            return 1;
        }
        bytes = r->body.size();
    }
    std::printf("%s: %zu bytes, p50 %.3f ms, p99 %.3f ms\n", path.c_str(), bytes,
                percentile(ms, 0.5), percentile(ms, 0.99));
    return 0;
}

// Every run of DIR uploaded by CLIENTS at once, each under a name of its own (its file's); the
// milliseconds of each upload, and how many were refused.
struct Uploaded {
    std::vector<double> ms;
    int refused = 0;
};

Uploaded uploadAll(int port, const std::string& dir, int clients) {
    std::vector<std::string> files;
    for (const fs::directory_entry& f : fs::directory_iterator(dir))
        files.push_back(f.path().string());
    std::sort(files.begin(), files.end());
    std::atomic<size_t> next{0};
    std::mutex lock;
    Uploaded out;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(60);
            for (size_t n; (n = next++) < files.size();) {
                httplib::MultipartFormDataItems form = {
                    {"recording", readBytes(files[n]), "run.zrec", "application/octet-stream"},
                    {"name", "bench-" + fs::path(files[n]).stem().string(), "", ""}};
                auto t = Clock::now();
                httplib::Result r = c.Post("/api/runs", form);
                std::lock_guard<std::mutex> g(lock);
                out.ms.push_back(millisSince(t));
                if (!r || r->status != 201)
                    ++out.refused;
            }
        });
    for (std::thread& t : threads)
        t.join();
    return out;
}

// A page and a static file read in turn by one client on one connection, so that both meet the
// same machine: whatever else runs there slows the one as much as the other. Which of the two
// comes first in each pair is drawn at random (from a fixed seed): the server ends a connection
// after 100 requests, and the request after the end waits for a new connection; in a fixed
// order every 100th request, and so 2% of one path's reads, would be the same path's.
int compare(int port, const std::string& page, const std::string& file, int count,
            const std::string& dir, int clients) {
    std::atomic<bool> uploading{!dir.empty()};
    Uploaded uploaded;
    auto began = Clock::now();
    std::thread uploader([&] {
        if (!dir.empty())
            uploaded = uploadAll(port, dir, clients);
        uploading = false;
    });
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    const std::string* paths[2] = {&page, &file};
    std::vector<double> ms[2], kept, made;
    size_t bytes[2] = {0, 0};
    int failed = 0;
    uint32_t draw = 2463534242u;
    int first = 0;
    for (int i = 0; i < 2 * count && (dir.empty() || uploading); ++i) {
        if (i % 2 == 0) {
            draw ^= draw << 13; // xorshift32
            draw ^= draw >> 17;
            draw ^= draw << 5;
            first = static_cast<int>(draw & 1);
        }
        int which = i % 2 == 0 ? first : 1 - first;
        auto t = Clock::now();
        httplib::Result r = c.Get(paths[which]->c_str());
        double took = millisSince(t);
        ms[which].push_back(took);
        if (!r || r->status != 200) {
            std::fprintf(stderr, "board_load: %s answered %d\n", paths[which]->c_str(),
                         r ? r->status : 0);
            failed = 1;
            break;
        }
        bytes[which] = r->body.size();
        if (which == 0)
            (r->get_header_value("Cache-Status").find("; hit") != std::string::npos ? kept : made)
                .push_back(took);
    }
    double seconds = millisSince(began) / 1000;
    uploader.join();
    if (failed)
        return 1;
    for (int which = 0; which < 2; ++which)
        std::printf("%s: %zu reads, %zu bytes, p50 %.3f ms, p99 %.3f ms\n", paths[which]->c_str(),
                    ms[which].size(), bytes[which], percentile(ms[which], 0.5),
                    percentile(ms[which], 0.99));
    std::printf("  of which kept by the server: %zu, p50 %.3f ms, p99 %.3f ms; made for the "
                "read: %zu, p50 %.3f ms, p99 %.3f ms\n",
                kept.size(), percentile(kept, 0.5), percentile(kept, 0.99), made.size(),
                percentile(made, 0.5), percentile(made, 0.99));
    if (!dir.empty())
        std::printf("  meanwhile %zu uploads by %d clients in %.2f s (%.1f a second), %d "
                    "refused, p99 %.1f ms\n",
                    uploaded.ms.size(), clients, seconds,
                    static_cast<double>(uploaded.ms.size()) / seconds, uploaded.refused,
                    percentile(uploaded.ms, 0.99));
    std::printf("p99 of %s / p99 of %s: %.2f\n", page.c_str(), file.c_str(),
                percentile(ms[0], 0.99) / percentile(ms[1], 0.99));
    return uploaded.refused == 0 ? 0 : 1;
}

int uploads(int port, const std::string& dir, int clients, int readers) {
    std::atomic<bool> done{false};
    std::vector<double> readMs;
    std::mutex lock;
    auto began = Clock::now();
    Uploaded up;
    std::thread uploader([&] { up = uploadAll(port, dir, clients); });
    std::vector<std::thread> reading;
    for (int i = 0; i < readers; ++i)
        reading.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            const char* boards[] = {"/api/boards/easy/all", "/api/boards/insane/week",
                                    "/api/boards/average/month"};
            for (int n = 0; n < 1000000 && !done; ++n) {
                auto t = Clock::now();
                c.Get(boards[(n + i) % 3]);
                std::lock_guard<std::mutex> g(lock);
                readMs.push_back(millisSince(t));
            }
        });
    uploader.join();
    double seconds = millisSince(began) / 1000;
    done = true;
    for (std::thread& t : reading)
        t.join();
    std::printf("%zu uploads by %d clients in %.2f s: %.1f a second, p50 %.1f ms, p99 %.1f ms, "
                "%d refused; %zu board reads meanwhile, p99 %.1f ms\n",
                up.ms.size(), clients, seconds, static_cast<double>(up.ms.size()) / seconds,
                percentile(up.ms, 0.5), percentile(up.ms, 0.99), up.refused, readMs.size(),
                percentile(readMs, 0.99));
    return up.refused == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 4 && a[0] == "runs")
        return runs(a[1], std::stoi(a[2]), std::stod(a[3]));
    if (a.size() == 3 && a[0] == "replay")
        return replay(a[1], std::stoi(a[2]));
    if (a.size() == 3 && a[0] == "fill")
        return fill(a[1], std::stoll(a[2]));
    if (a.size() == 4 && a[0] == "read")
        return read(std::stoi(a[1]), a[2], std::stoi(a[3]));
    if (a.size() == 5 && a[0] == "compare")
        return compare(std::stoi(a[1]), a[2], a[3], std::stoi(a[4]), "", 0);
    if (a.size() == 7 && a[0] == "compare")
        return compare(std::stoi(a[1]), a[2], a[3], std::stoi(a[4]), a[5], std::stoi(a[6]));
    if (a.size() == 5 && a[0] == "uploads")
        return uploads(std::stoi(a[1]), a[2], std::stoi(a[3]), std::stoi(a[4]));
    std::fprintf(stderr, "usage: see bench/board_load.cpp\n");
    return 2;
}
