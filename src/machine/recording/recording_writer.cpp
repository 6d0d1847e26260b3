// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/recording/recording_writer.h"

#include "machine/picture/crc32.h"
#include "machine/recording/recording_bytes.h"

namespace machine::recording {

std::vector<uint8_t> encodeHeader(const Header& header) {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicBytes);
    putFixed(out, header.format, 2);
    std::vector<uint8_t> rest;
    rest.push_back(static_cast<uint8_t>(header.program.size()));
    rest.insert(rest.end(), header.program.begin(), header.program.end());
    for (const DataFile& file : header.files) {
        rest.push_back(file.present ? 1 : 0);
        putFixed(rest, file.size, 8);
        putFixed(rest, file.crc, 4);
    }
    putFixed(out, rest.size() + 4, 2); // the bytes after this field, its checksum included
    out.insert(out.end(), rest.begin(), rest.end());
    putFixed(out, crc32(out.data(), out.size()), 4);
    return out;
}

Writer::Writer(const Header& header, Sink sink, Copy copy)
    : sink_(std::move(sink)), copy_(std::move(copy)) {
    send(encodeHeader(header));
}

void Writer::encode(std::vector<uint8_t>& out, Position& position, const Record& record) {
    out.push_back(static_cast<uint8_t>(record.kind));
    putVarint(out, record.call - position.call);
    putVarint(out, static_cast<uint64_t>(record.at - position.at));
    position.call = record.call;
    position.at = record.at;
    const int64_t* v = record.value;
    switch (record.kind) {
    case Kind::KeyHit:
    case Kind::Key:
    case Kind::Shift:
        out.push_back(static_cast<uint8_t>(v[0]));
        break;
    case Kind::MouseReset:
        out.push_back(v[0] != 0 ? 1 : 0);
        break;
    case Kind::MouseStatus:
        putVarint(out, static_cast<uint64_t>(v[0]));
        putVarint(out, static_cast<uint64_t>(v[1]));
        out.push_back(static_cast<uint8_t>(v[2]));
        break;
    case Kind::MouseMotion:
        putSigned(out, v[0]);
        putSigned(out, v[1]);
        break;
    case Kind::Clock:
        putVarint(out, static_cast<uint64_t>(v[0] - position.clock));
        position.clock = v[0];
        break;
    case Kind::Screenshot:
    case Kind::Fullscreen:
        break;
    case Kind::End:
        putSigned(out, v[0]);
        out.push_back(v[1] != 0 ? 1 : 0);
        break;
    }
}

std::vector<uint8_t> Writer::frame(const std::vector<uint8_t>& records) {
    std::vector<uint8_t> out;
    out.reserve(4 + records.size() + 4);
    putFixed(out, records.size(), 4);
    out.insert(out.end(), records.begin(), records.end());
    putFixed(out, crc32(out.data(), out.size()), 4);
    return out;
}

void Writer::add(const Record& record) {
    encode(chunk_, position_, record);
    if (chunk_.size() >= kChunkBytes)
        flush();
}

void Writer::flush() {
    if (chunk_.empty())
        return;
    send(frame(chunk_));
    chunk_.clear();
    if (!failed_)
        sentPosition_ = position_;
}

std::vector<uint8_t> Writer::closingChunk(const Record& end) const {
    std::vector<uint8_t> records = chunk_;
    Position position = position_;
    encode(records, position, end);
    return frame(records);
}

void Writer::send(const std::vector<uint8_t>& bytes) {
    if (!failed_ && !sink_(bytes.data(), bytes.size()))
        failed_ = true;
    if (copy_)
        copy_(bytes.data(), bytes.size());
    if (!failed_)
        sentBytes_ += bytes.size();
}

} // namespace machine::recording
