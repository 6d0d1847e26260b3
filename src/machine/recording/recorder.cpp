// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording/recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/os/files.h"
#include "machine/printable.h"

namespace machine {

using recording::Kind;
using recording::Record;

Recorder::Recorder(const recording::Header& header, recording::Writer::Sink sink,
                   recording::Writer::Copy copy)
    : writer_(header, std::move(sink), std::move(copy)) {}

void Recorder::add(const Record& record) {
    if (ended_)
        return;
    if (!writer_.pending())
        heldSince_ = record.at;
    writer_.add(record);
}

void Recorder::answer(Kind kind, const int64_t (&value)[3], uint64_t call, int64_t at, bool timed) {
    Record r;
    r.kind = kind;
    r.call = call;
    r.at = at;
    for (int i = 0; i < 3; ++i)
        r.value[i] = value[i];
    int k = static_cast<int>(kind);
    if (known_[k] && last_[k].sameAnswer(r) && !timed)
        return;
    known_[k] = true;
    last_[k] = r;
    add(r);
}

void Recorder::command(Kind kind, uint64_t call, int64_t at) {
    Record r;
    r.kind = kind;
    r.call = call;
    r.at = at;
    add(r);
}

void Recorder::end(int status, bool byProgram, uint64_t call, int64_t at) {
    if (ended_)
        return;
    Record r;
    r.kind = Kind::End;
    r.call = call;
    r.at = at;
    r.value[0] = status & 0xFF;
    r.value[1] = byProgram ? 1 : 0;
    add(r);
    writer_.flush();
    ended_ = true;
}

void Recorder::tick(int64_t now) {
    if (writer_.pending() && now - heldSince_ >= kHoldMicros)
        writer_.flush();
}

std::vector<uint8_t> Recorder::closingChunk(uint64_t call, int64_t at) const {
    Record r;
    r.kind = Kind::End;
    r.call = call;
    r.at = at;
    return writer_.closingChunk(r);
}

FileSink::FileSink(const std::string& path) : path_(path) {
    fd_ = os::createNew(path, 0644);
    if (fd_ < 0)
        error_ = errno == EEXIST ? "a file of that name is there already (a recording is "
                                   "never written over one: name a new file)"
                                 : std::strerror(errno);
}

FileSink::~FileSink() {
    if (fd_ >= 0)
        os::close(fd_);
}

bool FileSink::write(const uint8_t* data, size_t size) {
    if (os::writeAll(fd_, data, size))
        return true;
    std::fprintf(stderr, "zarvok: cannot write the recording %s: %s\n", printable(path_).c_str(),
                 errno != 0 ? std::strerror(errno) : "nothing written");
    return false;
}

std::vector<uint8_t> MemorySink::snapshot(const Recorder& recorder, uint64_t call,
                                          int64_t at) const {
    std::vector<uint8_t> copy = bytes_;
    if (!recorder.ended()) {
        std::vector<uint8_t> closing = recorder.closingChunk(call, at);
        copy.insert(copy.end(), closing.begin(), closing.end());
    }
    return copy;
}

} // namespace machine
