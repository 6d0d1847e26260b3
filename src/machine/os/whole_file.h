// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A file written whole or not at all: made under a hidden name beside the place it is for, and
// given that place's name only once it is whole, so that a full disk, a file-size limit, a crash
// or an interruption never leaves half of one under its name. A file never named is removed.
// The same on every system (whole_file.cpp), on the system's names (naming.h).
#include <cstddef>
#include <cstdint>
#include <string>

namespace machine::os {

// What a request from outside to end the program (SIGINT, SIGTERM, SIGHUP) does to a file not yet
// named.
enum class WhenInterrupted {
    // Nothing of the file's own: the program ends as it ends (os/termination.h).
    LeftToTheProgram,
    // The file is removed, and the program ends at once (os/termination.h's endAtOnceOnRequest).
    // One file of a process at a time. On Windows, not while another opening of it by its name
    // holds it (Windows removes no file so held).
    Removed,
};

class WholeFile {
  public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // Makes the hidden file in `directory`, for writing: named `prefix`, a mark of this process
    // and a number, then `suffix`; `permissions` as the umask leaves them. Once for each
    // WholeFile. False with errno (EBUSY: another file is removed when interrupted).
    bool create(const std::string& directory, const std::string& prefix, const std::string& suffix,
                unsigned permissions,
                WhenInterrupted interrupted = WhenInterrupted::LeftToTheProgram);

    // The hidden file's path, for a writer that opens it by its name.
    const std::string& path() const { return hidden_; }

    // Writes all of `size` bytes; waits until what was written is on the disk; closes the file.
    // False with errno, and the file is then removed: one that may not be whole is never named.
    bool write(const uint8_t* data, size_t size);
    bool flush();
    bool close();

    // Gives the file, closed first, the name `path`: over a file of that name, or only where no
    // file has it (false with errno EEXIST otherwise, and the file stays, to be named otherwise).
    bool nameReplacing(const std::string& path);
    bool nameWithoutReplacing(const std::string& path);

  private:
    bool made() const;
    bool named(bool done);
    bool spoiled();

    std::string hidden_;
    int fd_ = -1;
    bool made_ = false;    // the hidden file is there, under hidden_
    bool watched_ = false; // and removed when the program is interrupted
};

} // namespace machine::os
