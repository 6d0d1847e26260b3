// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

// Holds a text file as lines and hands them out as words and checked numbers, with failures thrown
// as SourceError. Lines are indexed from 0, and callers must keep the index below the line count.
// Trailing blanks and carriage returns are dropped on reading, so whole lines can be compared.
Source::Source(const std::string& path) : path_(path) {
    std::ifstream in(path);
    if (!in)
        throw SourceError{path, "cannot read"};
    std::string text;
    while (std::getline(in, text)) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        lines_.push_back(text);
    }
}

bool Source::skippable(size_t n) const {
    const std::string& text = lines_[n];
    size_t first = text.find_first_not_of(" \t");
    // Only a '#' that comes first makes a comment; later in a line it belongs to the statement.
    return first == std::string::npos || text[first] == '#';
}

void Source::fail(size_t n, const std::string& what) const {
    // Indexes start at 0 but messages count from 1.
    throw SourceError{path_ + ":" + std::to_string(n + 1), what};
}

std::vector<std::string> Source::words(size_t n) const {
    std::istringstream in(lines_[n]);
    std::vector<std::string> result;
    std::string word;
    while (in >> word)
        result.push_back(word);
    return result;
}

int Source::number(size_t n, const std::string& w, int lo, int hi, const char* name) const {
    char* end = nullptr;
    long value = std::strtol(w.c_str(), &end, 10);
    // Text left after the digits, as in "12x", is an error. strtol clamps huge values to the
    // limits of long, which a range such as 1 to 9999 then rejects.
    if (w.empty() || *end != '\0' || value < lo || value > hi)
        fail(n, std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", not '" + w + "'");
    return static_cast<int>(value);
}

double Source::real(size_t n, const std::string& w, const char* name) const {
    char* end = nullptr;
    double value = std::strtod(w.c_str(), &end);
    if (w.empty() || *end != '\0')
        fail(n, std::string(name) + " must be a number, not '" + w + "'");
    return value;
}
