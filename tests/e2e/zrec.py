# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Reading and writing the bytes of a recording (docs/recording-format.md), for the scripts that
# make damaged or unusual recordings out of a good one.
import struct
import zlib


def varint(b, i):
    """The unsigned LEB128 number at b[i], and where the next field starts."""
    v = s = 0
    while True:
        x = b[i]
        i += 1
        v |= (x & 0x7F) << s
        s += 7
        if not x & 0x80:
            return v, i


def enc(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    return bytes(out + bytes([v]))


def chunk(records):
    """A chunk holding the given records: its length, the records, its checksum."""
    body = struct.pack('<I', len(records)) + records
    return body + struct.pack('<I', zlib.crc32(body))


def header_end(data):
    return 12 + struct.unpack_from('<H', data, 10)[0]


def last_chunk(data):
    """Where the last chunk starts, its records, and where its last record (the end marker)
    starts in them."""
    pos = header_end(data)
    while pos < len(data):
        start, n = pos, struct.unpack_from('<I', data, pos)[0]
        pos += 8 + n
    recs, i = data[start + 4:start + 4 + n], 0
    while i < len(recs):
        last, kind = i, recs[i]
        _, i = varint(recs, i + 1)
        _, i = varint(recs, i)
        for _ in range({5: 2, 6: 2, 7: 1, 10: 1}.get(kind, 0)):
            _, i = varint(recs, i)
        i += kind in (1, 2, 3, 4, 5, 10)
    return start, recs, last


def answers(data, kind):
    """The answers of one kind (a record's first field) in a whole recording, in order."""
    pos, found = header_end(data), []
    while pos + 4 <= len(data):
        n = struct.unpack_from('<I', data, pos)[0]
        recs, i = data[pos + 4:pos + 4 + n], 0
        pos += 8 + n
        while i < len(recs):
            k = recs[i]
            _, i = varint(recs, i + 1)
            _, i = varint(recs, i)
            for _ in range({5: 2, 6: 2, 7: 1, 10: 1}.get(k, 0)):
                _, i = varint(recs, i)
            if k in (1, 2, 3, 4, 5, 10):
                if k == kind:
                    found.append(recs[i])
                i += 1
    return found
