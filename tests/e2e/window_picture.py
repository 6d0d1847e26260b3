# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

"""What a window of the X server in DISPLAY shows, read back from the server (libX11's XGetImage
through ctypes): what the player sees, where a screenshot holds only the game's frame buffer.
  python3 window_picture.py crc WINDOW        the CRC-32 of its pixels, row by row
  python3 window_picture.py png WINDOW FILE   the picture, as a PNG to look at"""
import ctypes
import struct
import sys
import zlib

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class XImage(ctypes.Structure):
    # The fields of Xlib's XImage up to the ones read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2
what, window = sys.argv[1], int(sys.argv[2], 0)
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("window_picture.py: cannot open the display")
attributes = (ctypes.c_int * 64)()  # XWindowAttributes begins with x, y, width, height
if not x11.XGetWindowAttributes(display, window, attributes):
    sys.exit("window_picture.py: no such window")
width, height = attributes[2], attributes[3]
pointer = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
if not pointer:
    sys.exit("window_picture.py: cannot read the window")
image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
if image.bits_per_pixel != 32:
    sys.exit("window_picture.py: %d bits a pixel, not 32" % image.bits_per_pixel)
data = ctypes.string_at(image.data, image.bytes_per_line * height)
rows = [data[y * image.bytes_per_line:y * image.bytes_per_line + 4 * width] for y in range(height)]
x11.XCloseDisplay(display)
if what == "crc":
    crc = 0
    for row in rows:
        crc = zlib.crc32(row, crc)
    print("%08x" % crc)
else:
    raw = b"".join(b"\0" + bytes(v for i in range(0, len(row), 4)
                                 for v in (row[i + 2], row[i + 1], row[i])) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))

    with open(sys.argv[3], "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
