// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording/opening.h"

#include <utility>

#include "machine/version.h"

namespace machine::recording {

// The parse comes first because the data file check needs the header it fills in; when only that
// check fails, `out` already holds the parsed recording though the result is false.
bool openFile(const std::string& path, Recording& out, Problem& problem) {
    return readFile(path, out, problem) && checkDataFiles(out.header, problem);
}

bool openBytes(std::vector<uint8_t> bytes, Recording& out, Problem& problem) {
    return parse(std::move(bytes), out, problem) && checkDataFiles(out.header, problem);
}

std::string refusal(const std::string& shown, const Problem& problem) {
    return "cannot play " + shown + ": " + problem.what + " (byte " +
           std::to_string(problem.offset) + ")";
}

// The data files are taken as they are at this call, so they must not change between it and the
// run.
Header newHeader() {
    Header header;
    header.program = programVersion();
    takeDataFiles(header.files);
    return header;
}

} // namespace machine::recording
