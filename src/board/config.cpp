// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/config.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace board {
namespace {

using Setter = std::function<bool(Config&, const std::string&)>;

// Turns option text into fields of Config through one table, where each entry pairs a key with its
// help line and a setter that checks the text and stores the result. readConfig applies
// configuration files first and the command line's options after them; both go through set, so a
// key takes the same values in either place. The first failure stops the reading with a message in
// problem, and whatever was set before it stays in config.
struct Key {
    const char* name;
    const char* help;
    Setter set;
};

// Takes decimal digits only, so a sign, a space or a unit fails. The limit of 18 digits, leading
// zeros included, keeps stoll from overflowing, as int64_t holds any 18-digit number. out is
// written even when the range check then fails, so the setters read into a local first.
bool number(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoll(text);
    return out >= low && out <= high;
}

Setter text(std::string Config::*field) {
    return [field](Config& c, const std::string& v) {
        c.*field = v;
        return true;
    };
}

// The bounds are ints, so the cast loses nothing once number has accepted n, and a refused value
// leaves the field as it was.
Setter integer(int Config::*field, int low, int high) {
    return [=](Config& c, const std::string& v) {
        int64_t n;
        if (!number(v, low, high, n))
            return false;
        c.*field = static_cast<int>(n);
        return true;
    };
}

// Takes whole seconds from 1 to 3600 and stores milliseconds: "10" becomes 10000. Zero is refused,
// so a time limit cannot be switched off this way.
Setter seconds(int64_t Config::*field) {
    return [=](Config& c, const std::string& v) {
        int64_t n;
        if (!number(v, 1, 3600, n))
            return false;
        c.*field = n * 1000;
        return true;
    };
}

Setter bytes(size_t Config::*field, int64_t low, int64_t high) {
    return [=](Config& c, const std::string& v) {
        int64_t n;
        if (!number(v, low, high, n))
            return false;
        c.*field = static_cast<size_t>(n);
        return true;
    };
}

// Built once, at the first call, and shared by set and configHelp. The defaults in the help texts
// are written by hand, so a default changed in Config needs its text changed here as well.
const std::vector<Key>& keys() {
    static const std::vector<Key> k = {
        {"address", "the IP address to listen on (127.0.0.1)", text(&Config::address)},
        {"port", "the port (8080; 0: any free one)", integer(&Config::port, 0, 65535)},
        {"data", "the folder of the SQLite database (board-data)", text(&Config::data)},
        {"database", "a PostgreSQL URL (postgresql://...) to use instead of SQLite",
         text(&Config::database)},
        {"game", "the directory of the game's data files (the program's own)", text(&Config::game)},
        {"static", "a folder of files served at / (the game's web build)",
         text(&Config::staticFiles)},
        {"workers", "verifying processes (one per processor)", integer(&Config::workers, 1, 1024)},
        {"queue", "uploads waiting for a worker (four per worker)",
         integer(&Config::queue, 1, 100000)},
        {"replay-limit", "seconds one replay may take (10)", seconds(&Config::replayLimitMillis)},
        {"worker-memory", "bytes of address space for each worker (1073741824)",
         bytes(&Config::workerMemory, 64 << 20, int64_t{1} << 40)},
        {"max-upload", "the largest recording taken, in bytes (2097152)",
         bytes(&Config::maxUpload, 1024, 32 << 20)},
        {"uploads-per-minute", "uploads from one address in a minute (10)",
         integer(&Config::uploadsPerMinute, 1, 1000000)},
        {"proxy", "the address of the reverse proxy whose X-Forwarded-For names the client",
         text(&Config::proxy)},
        {"threads", "connections served at once (32)", integer(&Config::threads, 1, 4096)},
        {"database-connections", "connections to PostgreSQL (16)",
         integer(&Config::databaseConnections, 1, 1000)},
        {"head-timeout", "seconds for a request's line and headers (10)",
         seconds(&Config::headMillis)},
        {"body-timeout", "seconds for a request's body (60)", seconds(&Config::bodyMillis)},
        {"idle-timeout", "seconds a connection waits for its next request (5)",
         seconds(&Config::idleMillis)},
        {"access-log", "a line on standard error for each request: on or off (on)",
         [](Config& c, const std::string& v) {
             if (v != "on" && v != "off")
                 return false;
             c.accessLog = v == "on";
             return true;
         }},
        {"page-size", "entries on a page (50)", integer(&Config::pageSize, 1, 500)},
        {"cache", "bytes of board pages kept in memory, HTML and JSON (16777216; 0: none)",
         bytes(&Config::cache, 0, int64_t{1} << 34)},
        {"cache-age", "seconds a kept board page may be given on PostgreSQL (1)",
         seconds(&Config::cacheAgeMillis)},
    };
    return k;
}

bool set(Config& config, const std::string& key, const std::string& value, std::string& problem) {
    for (const Key& k : keys())
        if (key == k.name) {
            if (k.set(config, value))
                return true;
            problem = "not a value for " + key + ": " + value + " (" + k.help + ")";
            return false;
        }
    problem = "no setting " + key;
    return false;
}

std::string trim(const std::string& s) {
    // The carriage return counts as blank so that a file with CRLF line ends reads the same.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool readFile(const std::string& path, Config& config, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        // Only a whole line can be a comment: a # after a value stays part of the value.
        if (t.empty() || t[0] == '#')
            continue;
        // The first = splits the line, so a value may hold more of them, as a URL's parameters do.
        size_t eq = t.find('=');
        if (eq == std::string::npos ||
            !set(config, trim(t.substr(0, eq)), trim(t.substr(eq + 1)), problem)) {
            if (eq == std::string::npos)
                problem = "not a key = value line";
            problem = path + ":" + std::to_string(n) + ": " + problem;
            return false;
        }
    }
    return true;
}

} // namespace

bool readConfig(const std::vector<std::string>& args, Config& config, std::string& problem) {
    // Files are read first wherever --config stands, so that the command line wins: with `--port
    // 9000 --config f` and `port = 80` in f, the port ends as 9000.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config" && !readFile(args[i + 1], config, problem))
            return false;
    for (size_t i = 0; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0) {
            problem = "not an option: " + args[i];
            return false;
        }
        // Also catches a --config with nothing after it, which the loop above passes over.
        if (i + 1 >= args.size()) {
            problem = args[i] + " needs a value";
            return false;
        }
        if (args[i] != "--config" && !set(config, args[i].substr(2), args[i + 1], problem))
            return false;
    }
    return true;
}

std::string configHelp() {
    std::ostringstream out;
    // Pads each name to 22 columns. A longer name would make the unsigned subtraction wrap around,
    // so new keys must stay within that; database-connections, at 20 characters, gets two spaces.
    for (const Key& k : keys())
        out << "  --" << k.name << std::string(22 - std::string(k.name).size(), ' ') << k.help
            << "\n";
    return out.str();
}

} // namespace board
