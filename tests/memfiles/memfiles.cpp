// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "memfiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

namespace memfiles {
namespace {

struct File {
    std::string name;
    std::string bytes;
};

struct Stream {
    File* file = nullptr; // null: the slot is free
    size_t position = 0;
    bool writing = false;
    bool failed = false;
};

// The game has at most one file open at a time; a few slots leave room.
constexpr int kStreams = 8;

// A deque: serving another name leaves the open streams' files where they are.
std::deque<File>& files() {
    static std::deque<File> served;
    return served;
}

Stream streams[kStreams];
long openCount = 0;

File* find(const char* name) {
    for (File& f : files())
        if (f.name == name)
            return &f;
    return nullptr;
}

Stream& of(FILE* stream) {
    return *reinterpret_cast<Stream*>(stream);
}

[[noreturn]] void unserved(const char* what) {
    std::fprintf(stderr, "memfiles: %s\n", what);
    std::abort();
}

} // namespace

void serve(const std::string& name, std::string contents) {
    if (File* f = find(name.c_str()))
        f->bytes = std::move(contents);
    else
        files().push_back({name, std::move(contents)});
}

const std::string* contents(const std::string& name) {
    const File* f = find(name.c_str());
    return f ? &f->bytes : nullptr;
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
    return openCount;
}

bool serves(const char* name) {
    return find(name) != nullptr;
}

bool owns(const FILE* stream) {
    const auto at = reinterpret_cast<uintptr_t>(stream);
    return at >= reinterpret_cast<uintptr_t>(streams) &&
           at < reinterpret_cast<uintptr_t>(streams + kStreams);
}

FILE* open(const char* name, const char* mode) {
    File* file = find(name);
    if (std::strpbrk(mode, "a+") || (mode[0] != 'r' && mode[0] != 'w'))
        unserved("a served file is opened only to read or to write");
    if (mode[0] == 'w' && std::strchr(mode, 'x')) {
        errno = EEXIST;
        return nullptr;
    }
    Stream* slot =
        std::find_if(streams, streams + kStreams, [](const Stream& s) { return !s.file; });
    if (slot == streams + kStreams)
        unserved("too many served files open at once");
    *slot = Stream{file, 0, mode[0] == 'w', false};
    ++openCount;
    if (slot->writing)
        file->bytes.clear();
    return reinterpret_cast<FILE*>(slot);
}

size_t read(void* buffer, size_t size, size_t count, FILE* stream) {
    Stream& s = of(stream);
    if (s.writing) {
        s.failed = true;
        errno = EBADF;
        return 0;
    }
    if (size == 0 || count == 0)
        return 0;
    const std::string& bytes = s.file->bytes;
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    size_t n = s.position < bytes.size() ? std::min(wanted, bytes.size() - s.position) : 0;
    std::memcpy(buffer, bytes.data() + s.position, n);
    s.position += n;
    return n / size;
}

int seek(FILE* stream, long offset, int whence) {
    Stream& s = of(stream);
    long base = whence == SEEK_SET   ? 0
                : whence == SEEK_CUR ? static_cast<long>(s.position)
                : whence == SEEK_END ? static_cast<long>(s.file->bytes.size())
                                     : -1;
    if (base < 0 || (offset < 0 && base + offset < 0)) {
        errno = EINVAL;
        return -1;
    }
    if (offset > 0 && base > LONG_MAX - offset) {
        errno = EOVERFLOW;
        return -1;
    }
    s.position = static_cast<size_t>(base + offset);
    return 0;
}

int put(int c, FILE* stream) {
    Stream& s = of(stream);
    if (!s.writing) {
        s.failed = true;
        errno = EBADF;
        return EOF;
    }
    std::string& bytes = s.file->bytes;
    if (bytes.size() <= s.position)
        bytes.resize(s.position + 1, '\0'); // a write past the end leaves a hole of zeros
    bytes[s.position++] = static_cast<char>(c);
    return static_cast<unsigned char>(c);
}

int error(FILE* stream) {
    return of(stream).failed ? 1 : 0;
}

int close(FILE* stream) {
    of(stream).file = nullptr;
    return 0;
}

} // namespace memfiles
