# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

"""Prints 1 when a client of the X server in DISPLAY holds the pointer grabbed, else 0: it tries
to grab the pointer itself (libX11 through ctypes) and lets go at once."""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                             ctypes.c_ulong]
x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

GRAB_MODE_ASYNC, ALREADY_GRABBED = 1, 1
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("pointer_grabbed.py: cannot open the display")
result = x11.XGrabPointer(display, x11.XDefaultRootWindow(display), 0, 0, GRAB_MODE_ASYNC,
                          GRAB_MODE_ASYNC, 0, 0, 0)
x11.XUngrabPointer(display, 0)
x11.XCloseDisplay(display)
print(1 if result == ALREADY_GRABBED else 0)
