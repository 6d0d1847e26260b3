// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A stream of the C library's own (fopencookie) over the bytes: an open costs no system call, as
// the game opens its picture once per row. fmemopen would not do: it refuses a seek past the end,
// and its buffer does not grow.
#include <stdio_ext.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

#include "machine/os/memory_stream.h"

namespace machine::os {
namespace {

struct Cookie {
    std::string* bytes;
    int64_t position;
    // The stream's buffer, a picture row and more: without one the C library reads a byte at a
    // time, and one of its own would be a second allocation every open.
    char buffer[512];
};

ssize_t readSome(void* cookie, char* buffer, size_t size) {
    Cookie& c = *static_cast<Cookie*>(cookie);
    const auto held = static_cast<int64_t>(c.bytes->size());
    if (c.position >= held)
        return 0;
    const size_t n = std::min(size, static_cast<size_t>(held - c.position));
    std::memcpy(buffer, c.bytes->data() + c.position, n);
    c.position += static_cast<int64_t>(n);
    return static_cast<ssize_t>(n);
}

ssize_t writeSome(void* cookie, const char* buffer, size_t size) {
    Cookie& c = *static_cast<Cookie*>(cookie);
    std::string& bytes = *c.bytes;
    const auto end = static_cast<uint64_t>(c.position) + size;
    try {
        if (bytes.size() < end)
            bytes.resize(static_cast<size_t>(end), '\0');
    } catch (const std::exception&) { // a seek far past what memory holds
        errno = EFBIG;
        return 0;
    }
    std::memcpy(&bytes[static_cast<size_t>(c.position)], buffer, size);
    c.position = static_cast<int64_t>(end);
    return static_cast<ssize_t>(size);
}

int seek(void* cookie, off64_t* offset, int whence) {
    Cookie& c = *static_cast<Cookie*>(cookie);
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? c.position
                         : whence == SEEK_END ? static_cast<int64_t>(c.bytes->size())
                                              : -1;
    if (base < 0 || (*offset < 0 && base + *offset < 0)) {
        errno = EINVAL;
        return -1;
    }
    if (*offset > 0 && base > INT64_MAX - *offset) {
        errno = EOVERFLOW;
        return -1;
    }
    c.position = base + *offset;
    *offset = c.position;
    return 0;
}

// The game has one data file open at a time; a few more slots leave room, and beyond them a
// cookie is allocated. No allocation of ours at every open: under the sanitizers, an allocation
// costs more than the rest of an open.
constexpr int kSlots = 8;
Cookie slots[kSlots];
std::atomic<bool> taken[kSlots];

Cookie* take() {
    for (int i = 0; i < kSlots; ++i)
        if (!taken[i].exchange(true, std::memory_order_acquire))
            return &slots[i];
    return new (std::nothrow) Cookie;
}

int close(void* cookie) {
    auto* c = static_cast<Cookie*>(cookie);
    if (c >= slots && c < slots + kSlots)
        taken[c - slots].store(false, std::memory_order_release);
    else
        delete c;
    return 0;
}

} // namespace

FILE* openMemoryStream(std::string& bytes, const char* mode) {
    const bool reading = std::strcmp(mode, "rb") == 0;
    if (!reading && std::strcmp(mode, "wb") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    Cookie* cookie = take();
    if (!cookie) {
        errno = ENOMEM;
        return nullptr;
    }
    cookie->bytes = &bytes;
    cookie->position = 0;
    FILE* f = ::fopencookie(cookie, mode, {readSome, writeSome, seek, close});
    if (!f) {
        close(cookie);
        return nullptr;
    }
    // One thread uses a data file's stream from its open to its close: the C library's lock on
    // every call would be a third of what an open, a seek and a read cost.
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    std::setvbuf(f, cookie->buffer, _IOFBF, sizeof cookie->buffer);
    if (!reading)
        bytes.clear();
    return f;
}

} // namespace machine::os
