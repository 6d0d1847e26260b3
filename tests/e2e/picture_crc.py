# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

"""The CRC-32 of a screenshot's RGB picture (320x200, its rows without their filter bytes), as
the headless playback reports it: python3 picture_crc.py FILE.png"""
import sys
import zlib

data = open(sys.argv[1], 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    n = int.from_bytes(data[pos:pos + 4], 'big')
    if data[pos + 4:pos + 8] == b'IDAT':
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
print('%08x' % zlib.crc32(b''.join(raw[y * 961 + 1:(y + 1) * 961] for y in range(200))))
