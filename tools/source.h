// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A text source of the asset builder, read line by line, and the error that names a line of it.
#include <string>
#include <vector>

struct SourceError {
    std::string where; // "file:line", or the file alone
    std::string what;
};

class Source {
  public:
    // Reads the whole file; a file that cannot be read is a SourceError.
    explicit Source(const std::string& path);

    const std::string& path() const { return path_; }
    size_t size() const { return lines_.size(); }
    // Line n (from 0), without its line break and trailing blanks.
    const std::string& line(size_t n) const { return lines_[n]; }
    // True for a blank line or a comment (a line whose first non-blank is '#').
    bool skippable(size_t n) const;

    [[noreturn]] void fail(size_t n, const std::string& what) const;
    // The blank-separated words of line n.
    std::vector<std::string> words(size_t n) const;
    // Word w of line n as an integer in lo..hi; anything else fails with `name` in the message.
    int number(size_t n, const std::string& w, int lo, int hi, const char* name) const;
    double real(size_t n, const std::string& w, const char* name) const;

  private:
    std::string path_;
    std::vector<std::string> lines_;
};
