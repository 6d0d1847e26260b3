// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/output_diversion.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "machine/os/files.h"

namespace machine::os {

OutputDiversion::OutputDiversion(Into into) : file_(into == Into::File) {
    if (!file_) {
        into_ = _open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        return;
    }
    // tmpfile() makes its file at the root of the drive, where a user may not write: the user's
    // own folder for temporary files instead, the file gone with its last descriptor.
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"zvk", 0, name))
        return;
    into_ = _wopen(name, _O_RDWR | _O_BINARY | _O_TRUNC | _O_TEMPORARY | _O_NOINHERIT);
    if (into_ < 0)
        DeleteFileW(name);
}

OutputDiversion::~OutputDiversion() {
    end();
    if (into_ >= 0)
        _close(into_);
}

void OutputDiversion::begin() {
    if (into_ < 0 || saved_ >= 0)
        return;
    std::fflush(stdout);
    saved_ = _dup(_fileno(stdout));
    if (saved_ >= 0 && _dup2(into_, _fileno(stdout)) != 0) {
        _close(saved_);
        saved_ = -1;
    }
}

void OutputDiversion::end() {
    if (saved_ < 0)
        return;
    std::fflush(stdout);
    _dup2(saved_, _fileno(stdout));
    _close(saved_);
    saved_ = -1;
}

std::string OutputDiversion::take() {
    if (!file_ || into_ < 0)
        return {};
    if (saved_ >= 0)
        std::fflush(stdout);
    // Standard output shares the file's position while it is led there: it is put back at the
    // end.
    std::string taken;
    if (_lseeki64(into_, taken_, SEEK_SET) < 0)
        return taken;
    uint8_t buffer[4096];
    for (long n; (n = readSome(into_, buffer, sizeof buffer)) > 0;)
        taken.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    taken_ += static_cast<int64_t>(taken.size());
    return taken;
}

} // namespace machine::os
