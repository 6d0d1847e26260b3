// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Files by descriptor, as the recordings and the screenshots use them: opened for reading without
// waiting for anybody, created only where no file is, read and written in pieces that a signal
// does not cut short. writeAll is the same on every system (os/descriptors.cpp); the rest is
// each system's own (posix/descriptors.cpp, windows/descriptors.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace machine::os {

// Opens `path` for reading. Not waiting for a FIFO's writer, and no device becomes the
// controlling terminal. Returns a descriptor, or -1 with errno.
int openToRead(const std::string& path);

// What an open file is.
enum class FileKind { Regular, Directory, Fifo, Socket, Device };

// The kind and the size of the open file `fd`; false with errno when they cannot be had.
bool describe(int fd, FileKind& kind, uint64_t& size);

// Creates `path` for writing, never over a file that is there (errno EEXIST); `permissions`
// as the umask leaves them. Returns a descriptor, or -1 with errno.
int createNew(const std::string& path, unsigned permissions);

// Reads up to `size` bytes, again when a signal interrupts. Returns how many (0 at the end),
// or -1 with errno.
long readSome(int fd, uint8_t* data, size_t size);

// Writes up to `size` bytes, again when a signal interrupts. Returns how many, or -1 with errno.
long writeSome(int fd, const uint8_t* data, size_t size);

// Writes all `size` bytes, in as many writes as the system takes them. False with errno, which is
// 0 when a write took nothing and gave no reason.
bool writeAll(int fd, const uint8_t* data, size_t size);

// Waits until what was written to `fd` is on the disk: 0, or -1 with errno.
int flush(int fd);

// Closes `fd`: 0, or -1 with errno.
int close(int fd);

// Removes the file at `path`, if it can.
void remove(const std::string& path);

// Makes the directory `path`, for everybody to read and its owner to write, if it can.
void makeDirectory(const std::string& path);

// `name` in `directory`, with the system's separator.
std::string inDirectory(const std::string& directory, const std::string& name);

// The directory that holds `path` (a directory itself, say): "/" for a name at the root, "."
// for a name without a directory.
std::string parentDirectory(const std::string& path);

// fopen for a file the program writes whole (a sound, a picture, a trace): `mode` is fopen's,
// always binary, and `path` is UTF-8 wherever the system's own names are not.
FILE* openStream(const std::string& path, const char* mode);

} // namespace machine::os
