// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/runs/store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "machine/os/data_folder.h"
#include "machine/os/files.h"
#include "machine/os/locks.h"
#include "machine/os/settings_file.h"
#include "machine/recording/recording_reader.h"
#include "machine/runs/results_cache.h"

namespace machine::runs {
namespace {

// Keeps the runs as files in one folder, where the name alone tells when a run began. create takes
// the first free name of a second and holds the file; load passes over held files and foreign
// names, has Proofs prove the rest, and rewrites the cache if that changed it. prune then removes
// what runsNotKept names, so it needs the runs of a load and the table made from them. Store
// itself remembers only the folder's path, and each call looks at the disk anew.
const char kCache[] = "results.cache";
// The cache holds a line of a few dozen bytes for each run and game: far less than this.
constexpr uint64_t kLargestCache = uint64_t{16} << 20;

// The bytes of the regular file at `path`, up to `most`; false when it cannot be read whole.
bool readWhole(const std::string& path, uint64_t most, std::vector<uint8_t>& bytes) {
    int fd = os::openToRead(path);
    if (fd < 0)
        return false;
    os::FileKind kind;
    uint64_t size = 0;
    // The size is checked against `most` before any memory is taken for it.
    bool ok = os::describe(fd, kind, size) && kind == os::FileKind::Regular && size <= most;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        long n;
        while (got < bytes.size() &&
               (n = os::readSome(fd, bytes.data() + got, bytes.size() - got)) > 0)
            got += static_cast<size_t>(n);
        // A file that became shorter after it was measured ends the loop early and is refused.
        ok = got == bytes.size();
    }
    os::close(fd);
    return ok;
}

// Two digits at `at` of `text`, as a number.
bool digits(const std::string& text, size_t at, size_t count, int& value) {
    // At most five digits come here (a name of 30 characters less 20 before the number and 5
    // after), so an int holds the value.
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Seconds since 1970 of a UTC date and time, by the civil calendar (no time zone: the names are
// UTC wherever the player is).
int64_t secondsOf(int y, int m, int d, int hh, int mm, int ss) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970. For that last date y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080
    // - 719468 gives 0.
    int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hh * 3600 + mm * 60 + ss;
}

} // namespace

std::string runsFolder() {
    std::string data = os::dataFolder();
    return data.empty() ? "" : os::inDirectory(data, "runs");
}

bool runName(const std::string& name, int64_t& began) {
    // run-YYYYMMDD-HHMMSS-N.zrec
    int y, mo, d, h, mi, s, n;
    const std::string tail = ".zrec";
    // The length is tested first because the comparisons after it index up to name[19] and count
    // back from the end.
    if (name.size() < 25 || name.size() > 30 || name.compare(0, 4, "run-") != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0 || name[12] != '-' ||
        name[19] != '-' || !digits(name, 4, 4, y) || !digits(name, 8, 2, mo) ||
        !digits(name, 10, 2, d) || !digits(name, 13, 2, h) || !digits(name, 15, 2, mi) ||
        !digits(name, 17, 2, s) || !digits(name, 20, name.size() - tail.size() - 20, n))
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return false;
    began = secondsOf(y, mo, d, h, mi, s);
    return true;
}

std::string runFileName(int64_t began, int n) {
    // The civil date of the day, back from the days since 1970.
    int64_t days = (began >= 0 ? began : began - 86399) / 86400, second = began - days * 86400;
    // The reverse of secondsOf. For 5097600 days is 59, z 719527, era 4, doe 135139, yoe 370 and
    // doy 0, so the name starts with run-19700301-000000.
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which the next line
    // moves on to the following year.
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    int64_t y = yoe + era * 400 + (m <= 2);
    char name[128];
    std::snprintf(name, sizeof name, "run-%04lld%02lld%02lld-%02lld%02lld%02lld-%d.zrec",
                  static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                  static_cast<long long>(second / 3600), static_cast<long long>(second / 60 % 60),
                  static_cast<long long>(second % 60), n);
    return name;
}

std::string Store::path(const std::string& name) const {
    return os::inDirectory(folder_, name);
}

int Store::create(int64_t now, std::string& name, std::string& error) const {
    // Not looked at: if the folder could not be made, createNew fails below and gives the reason.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::u8path(folder_), ignored);
    for (int n = 0; n < kRunsPerSecond; ++n) {
        name = runFileName(now, n);
        int fd = os::createNew(path(name), 0644);
        if (fd >= 0) {
            os::holdForWriting(fd);
            return fd;
        }
        // Only a name already taken is worth trying with the next number; other errors end the
        // search.
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return -1;
        }
    }
    error = "a file of each name is there already";
    return -1;
}

std::vector<Run> Store::load(const Replay& replay, std::vector<std::string>& warnings) const {
    std::vector<uint8_t> text;
    ResultsCache cache;
    // When the cache cannot be read it stays empty, and each run is replayed.
    if (readWhole(path(kCache), kLargestCache, text))
        cache = parseCache(std::string(text.begin(), text.end()));

    std::vector<Run> runs;
    Proofs proofs(std::move(cache));
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::u8path(folder_), error)) {
        Run run;
        run.name = entry.path().filename().u8string();
        std::vector<uint8_t> bytes;
        // The name test also passes over the cache file, which lies in the same folder. A held
        // file is skipped before it is read, as its recording is still growing.
        if (!runName(run.name, run.began) || os::heldByAnother(path(run.name)) ||
            !readWhole(path(run.name), recording::kLongestRecording, bytes))
            continue;
        run.games = proofs.prove(run.name, std::move(bytes), replay, warnings);
        runs.push_back(std::move(run));
    }
    if (proofs.changed())
        writeSettingsFile(path(kCache), cacheText(proofs.proven()));
    return runs;
}

void Store::prune(const std::vector<Run>& runs, const Table& table) const {
    // The names come from an earlier load, so whether a file is held is asked again just before it
    // is removed.
    for (const std::string& name : runsNotKept(runs, table))
        if (!os::heldByAnother(path(name)))
            os::remove(path(name));
}

} // namespace machine::runs
