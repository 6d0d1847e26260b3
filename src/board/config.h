// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The server's settings: defaults, then a configuration file (`key = value` lines, # for a
// comment), then the command line's `--key value`, each key the same in both; docs/board.md
// lists them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace board {

struct Config {
    std::string address = "127.0.0.1";
    int port = 8080;
    std::string data = "board-data"; // the folder of the SQLite database
    std::string database;            // a PostgreSQL URL instead; "" for SQLite
    std::string game;                // the game's data files; "" for the program's directory
    std::string staticFiles;         // served at /, "" for none
    int workers = 0;                 // verifying processes; 0 for one per processor
    int queue = 0;                   // uploads waiting for them; 0 for four per worker
    int64_t replayLimitMillis = 10000;
    size_t workerMemory = size_t{1} << 30;
    size_t maxUpload = size_t{2} << 20; // a recording's bytes
    int uploadsPerMinute = 10;          // from one address
    std::string proxy;                  // the reverse proxy's address, whose X-Forwarded-For counts
    int threads = 32;                   // connections served at once
    int databaseConnections = 16;       // PostgreSQL's; SQLite has one for each thread
    int64_t headMillis = 10000, bodyMillis = 60000, idleMillis = 5000;
    bool accessLog = true;
    int pageSize = 50;
    size_t cache = size_t{16} << 20; // bytes of board pages kept in memory; 0 for none
    int64_t cacheAgeMillis = 1000;   // the longest a kept page is given on PostgreSQL
};

// Reads `--config FILE` (if any) and then every `--key value` of `args` into `config`; false
// with what is wrong.
bool readConfig(const std::vector<std::string>& args, Config& config, std::string& problem);

// The lines of the --help text that list the keys.
std::string configHelp();

} // namespace board
