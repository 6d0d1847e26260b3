// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The real zarvok-board, started by a test on a free port of 127.0.0.1 with a database of its
// own (a fresh SQLite folder, or a fresh database on the PostgreSQL the test run started), and
// stopped at the end; and what a test sends it.
#include <httplib.h>

#include <string>
#include <vector>

#include "nlohmann/json.hpp"

// Whether this run of the tests has a PostgreSQL (ZARVOK_BOARD_TEST_POSTGRES: its socket's
// folder), which every storage then is.
bool onPostgres();
// A database no test has used: a folder under `scratch`, or a new PostgreSQL database.
std::string freshDatabase(const std::string& scratch);
// A folder of its own for the test, removed at the end of the test program.
std::string scratchFolder();

class BoardServer {
  public:
    // `database` as freshDatabase gives it; `extra` are further `--key value` settings.
    BoardServer(const std::string& database, std::vector<std::string> extra = {});
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;

    int port() const { return port_; }
    httplib::Client client() const;
    // SIGKILL, at once.
    void kill();
    // SIGTERM, and its exit status (-1: it had to be killed).
    int stop();
    // What it said on standard error.
    std::string log() const;

  private:
    int pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

struct Answer {
    int status = 0; // 0: no answer
    nlohmann::json body;
    std::string raw;
    httplib::Headers headers;
};

Answer get(const BoardServer& server, const std::string& path);
Answer upload(const BoardServer& server, const std::string& recording, const std::string& name,
              const std::string& secret = "");

// The bytes of a file.
std::string readBytes(const std::string& path);
