// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/memory_files.h"

#include <cerrno>
#include <utility>

#include "machine/os/memory_stream.h"

namespace machine {

void MemoryFiles::hold(const std::string& name, std::string bytes) {
    if (File* f = find(name.c_str()))
        f->bytes = std::move(bytes);
    else
        files_.push_back({name, std::move(bytes)});
}

const std::string* MemoryFiles::contents(const std::string& name) const {
    const File* f = find(name.c_str());
    return f ? &f->bytes : nullptr;
}

const MemoryFiles::File* MemoryFiles::find(const char* name) const {
    for (const File& f : files_)
        if (f.name == name)
            return &f;
    return nullptr;
}

MemoryFiles::File* MemoryFiles::find(const char* name) {
    return const_cast<File*>(static_cast<const MemoryFiles*>(this)->find(name));
}

FILE* MemoryFiles::openToRead(const char* name) {
    File* file = find(name);
    if (!file) {
        errno = ENOENT;
        return nullptr;
    }
    FILE* f = os::openMemoryStream(file->bytes, "rb");
    opens_ += f != nullptr;
    return f;
}

FILE* MemoryFiles::createNew(const char* name) {
    if (find(name)) {
        errno = EEXIST;
        return nullptr;
    }
    files_.push_back({name, {}});
    FILE* f = os::openMemoryStream(files_.back().bytes, "wb");
    if (!f) {
        files_.pop_back();
        return nullptr;
    }
    ++opens_;
    return f;
}

} // namespace machine
