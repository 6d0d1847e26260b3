// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The process around the game: standard streams that are always open, writes that fail rather
// than kill, and a farewell known to have reached standard output.

namespace machine::os {

// Opens /dev/null on any of descriptors 0, 1 and 2 that was closed when the program started
// (as some launchers and daemons start programs). Otherwise the next file opened, the X
// connection, would take its number, and what the game prints would go into it. Call first
// thing. Returns false when /dev/null cannot be opened.
bool openStandardStreams();

// A write to a pipe whose reader has gone, or beyond the file-size limit, fails as a write
// (EPIPE, EFBIG) instead of killing the program with SIGPIPE or SIGXFSZ.
void ignoreWriteSignals();

// Whether everything written to standard output reached it. When not, says why on standard
// error; `error` is the errno of the last write, if known.
bool standardOutputWritten(int error);

// Whether standard error is a terminal, where somebody reads it.
bool standardErrorIsTerminal();

} // namespace machine::os
