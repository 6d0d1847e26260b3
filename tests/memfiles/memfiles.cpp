// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "memfiles.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "machine/memory_files.h"

namespace memfiles {
namespace {

machine::MemoryFiles& served() {
    static machine::MemoryFiles files;
    return files;
}

} // namespace

void serve(const std::string& name, std::string contents) {
    served().hold(name, std::move(contents));
    machine::useDataFiles(served());
}

const std::string* contents(const std::string& name) {
    return served().contents(name);
}

bool serveDataFiles(const std::string& directory) {
    for (const char* name : {"Data1.dat", "epic2.sbm", "epic4.sbm"}) {
        std::ifstream in(directory + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (!in.is_open() || in.bad())
            return false;
        serve(name, std::move(bytes));
    }
    return true;
}

long opens() {
    return served().opens();
}

} // namespace memfiles
