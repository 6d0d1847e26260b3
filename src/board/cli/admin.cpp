// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-board admin: the board's keeper on the server's machine, straight on its database
// (there is no keeping over HTTP): a run hidden or shown again, a name released for the next
// upload to claim, a copy of the SQLite database taken while the board serves, its check.
#include <cstdio>

#include "board/cli/commands.h"
#include "board/config.h"
#include "board/http/request_reading.h"
#include "board/service/names.h"
#include "board/storage/storage.h"
#include "machine/printable.h"

namespace board {
namespace {

const char kUsage[] =
    "usage: zarvok-board admin [--config FILE] [--data DIR | --database URL] COMMAND\n"
    "  hide RUN        take a run off the board (its games leave the boards)\n"
    "  restore RUN     put a hidden run back\n"
    "  release NAME    forget the name's secret: the next upload under it claims it\n"
    "  backup FILE     copy the SQLite database to FILE while the board serves\n"
    "  check           the database's own check of itself\n";

} // namespace

int admin(const std::vector<std::string>& args) {
    std::vector<std::string> options, command;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
            options.push_back(args[i]);
            options.push_back(args[++i]);
        } else {
            command.push_back(args[i]);
        }
    }
    Config config;
    std::string problem;
    if (!readConfig(options, config, problem) || command.empty() ||
        command.size() != (command[0] == "check" ? 1u : 2u)) {
        if (!problem.empty())
            std::fprintf(stderr, "zarvok-board admin: %s\n", problem.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::unique_ptr<Storage> storage;
    try {
        storage = openStorage(config.database.empty() ? config.data : config.database, 1);
        const std::string& what = command[0];
        if (what == "hide" || what == "restore") {
            int64_t id;
            if (!http::readRunId(command[1], id) || !storage->setHidden(id, what == "hide")) {
                std::fprintf(stderr, "zarvok-board admin: no run %s\n",
                             machine::printable(command[1]).c_str());
                return 1;
            }
            std::printf("run %lld %s\n", static_cast<long long>(id),
                        what == "hide" ? "hidden" : "restored");
        } else if (what == "release") {
            if (!validName(command[1]) || !storage->releaseName(nameKey(command[1]))) {
                std::fprintf(stderr, "zarvok-board admin: no player %s\n",
                             machine::printable(command[1]).c_str());
                return 1;
            }
            std::printf("the name %s is released: the next upload under it claims it\n",
                        command[1].c_str());
        } else if (what == "backup") {
            std::string failed = storage->backup(command[1]);
            if (!failed.empty()) {
                std::fprintf(stderr, "zarvok-board admin: cannot back up: %s\n", failed.c_str());
                return 1;
            }
            std::printf("backed up to %s\n", command[1].c_str());
        } else if (what == "check") {
            std::string result = storage->check();
            std::printf("%s\n", result.c_str());
            return result == "ok" ? 0 : 1;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvok-board admin: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace board
