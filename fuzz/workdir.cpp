// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "workdir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {
namespace {

const char* const kDataFiles[] = {"Data1.dat", "epic2.sbm", "epic4.sbm"};
std::string workDir;

void removeWorkDir() {
    for (const char* name : kDataFiles)
        std::remove((workDir + "/" + name).c_str());
    rmdir(workDir.c_str());
}

} // namespace

void enterWorkDir(bool withData) {
    char pattern[] = "/tmp/zarvok-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("zarvok fuzz: mkdtemp");
        std::exit(2);
    }
    workDir = pattern;
    std::atexit(removeWorkDir);
    if (withData)
        for (const char* name : kDataFiles) {
            std::ifstream in(std::string(ZARVOK_DATA_DIR) + "/" + name, std::ios::binary);
            std::ofstream out(workDir + "/" + name, std::ios::binary);
            if (!(out << in.rdbuf())) {
                std::fprintf(stderr, "zarvok fuzz: cannot copy %s from %s\n", name,
                             ZARVOK_DATA_DIR);
                std::exit(2);
            }
        }
    if (chdir(workDir.c_str()) != 0) {
        std::perror("zarvok fuzz: chdir");
        std::exit(2);
    }
}

} // namespace fuzz
