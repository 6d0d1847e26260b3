// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/whole_file.h"

#include <atomic>
#include <cerrno>

#include "machine/os/files.h"
#include "machine/os/naming.h"
#include "machine/os/termination.h"

namespace machine::os {
namespace {

// The file an interruption removes: one at a time, so that a handler of a signal reads it with
// one load wherever the signal lands.
std::atomic<const char*> removedOnRequest{nullptr};

bool removeOnRequest(const char* path) {
    endAtOnceOnRequest(removedOnRequest);
    const char* none = nullptr;
    return removedOnRequest.compare_exchange_strong(none, path) || (errno = EBUSY, false);
}

void keepOnRequest(const char* path) {
    removedOnRequest.compare_exchange_strong(path, nullptr);
}

} // namespace

WholeFile::~WholeFile() {
    spoiled();
}

bool WholeFile::create(const std::string& directory, const std::string& prefix,
                       const std::string& suffix, unsigned permissions,
                       WhenInterrupted interrupted) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        hidden_ = inDirectory(directory, prefix + uniqueMark() + suffix);
        // Watched before it is made, so that an interruption at no moment leaves it behind. A
        // file there already under that name is a leftover of an earlier process of this
        // number.
        if (interrupted == WhenInterrupted::Removed && !removeOnRequest(hidden_.c_str()))
            return false;
        watched_ = interrupted == WhenInterrupted::Removed;
        fd_ = createHidden(hidden_, permissions);
        if (fd_ >= 0)
            return made_ = true;
        int error = errno;
        if (watched_)
            keepOnRequest(hidden_.c_str());
        watched_ = false;
        if (error != EEXIST)
            return (errno = error, false);
    }
    return false;
}

bool WholeFile::write(const uint8_t* data, size_t size) {
    return writeAll(fd_, data, size) || spoiled();
}

bool WholeFile::flush() {
    return os::flush(fd_) == 0 || spoiled();
}

bool WholeFile::close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || os::close(fd) == 0 || spoiled();
}

bool WholeFile::nameReplacing(const std::string& path) {
    return close() && made() && named(os::nameReplacing(hidden_, path));
}

bool WholeFile::nameWithoutReplacing(const std::string& path) {
    return close() && made() && named(os::nameWithoutReplacing(hidden_, path));
}

// Whether there is a file to name: not when it could not be made, nor once it is gone.
bool WholeFile::made() const {
    return made_ || (errno = ENOENT, false);
}

// Once named, the hidden name has gone; it stays watched until then, as a naming that is a
// second name and a removal leaves the hidden one for a moment.
bool WholeFile::named(bool done) {
    if (!done)
        return false;
    made_ = false;
    if (watched_)
        keepOnRequest(hidden_.c_str());
    watched_ = false;
    return true;
}

// Removes what there is of a file that cannot be whole; false, with errno as it was.
bool WholeFile::spoiled() {
    int error = errno;
    if (fd_ >= 0)
        os::close(fd_);
    fd_ = -1;
    if (made_)
        os::remove(hidden_);
    made_ = false;
    if (watched_)
        keepOnRequest(hidden_.c_str());
    watched_ = false;
    errno = error;
    return false;
}

} // namespace machine::os
