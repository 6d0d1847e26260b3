// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Recordings made wrong on purpose from a good one (docs/recording-format.md), each with its
// checksums made right again where the point is what lies beneath them.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

size_t headerEnd(const Bytes& good);
// The header naming another program version.
Bytes withVersion(const Bytes& good, const std::string& version);
// The header naming another Data1.dat (its checksum changed).
Bytes withOtherDataFile(const Bytes& good);
// The end marker moved `micros` and `calls` machine calls later.
Bytes endingLater(const Bytes& good, uint64_t micros, uint64_t calls = 1);
// A run whose replay takes minutes: its end comes 100 billion machine calls on, each answered
// as the last of its kind was (as many as the format allows in that time).
Bytes endlessReplay(const Bytes& good);
// The first shift-state answer turned into a key-test answer: the playback finds a record of
// the wrong kind at its call.
Bytes outOfStep(const Bytes& good);
// The bytes as a string, as HTTP carries them.
std::string text(const Bytes& bytes);
