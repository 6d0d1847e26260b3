// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "screen/images.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "machine/dos.h"

void LoadData2(const char* msg, char* i, int len, unsigned pos) {
    FILE* f = dos::fopenRead(msg);
    if (!f) {
        // Only a name that does not exist is created: an existing file that cannot be read (no
        // permission, or not a regular file: a directory, FIFO or device) is left exactly as it
        // was, and nothing is read.
        if (FILE* created = dos::fopenNew(msg)) {
            std::fputc('0', created);
            std::fclose(created);
        }
        f = dos::fopenRead(msg);
        if (!f)
            return;
    }
    if (std::fseek(f, static_cast<uint16_t>(pos), SEEK_SET) == 0) {
        // A short read keeps the rest of i as it was.
        [[maybe_unused]] std::size_t got = std::fread(i, 1, len, f);
    }
    std::fclose(f);
}

void Video(char* i, unsigned start) {
    for (unsigned k = 0; k < 160; ++k) {
        uint8_t v = static_cast<uint8_t>(i[k]);
        dos::poke(static_cast<uint16_t>(start + 2 * k), v >> 4);
        dos::poke(static_cast<uint16_t>(start + 2 * k + 1), v & 15);
    }
}

namespace {

// The picture is never held whole: one row buffer, one file access per row, 199 rows.
void drawImage(const char* name) {
    std::unique_ptr<char[]> row(new (std::nothrow) char[320]()); // cleared: a missing file
    if (!row)                                                    // shows black
        return;
    for (unsigned r = 0; r < 199; ++r) {
        LoadData2(name, row.get(), 160, 160 * r);
        Video(row.get(), 320 * r);
    }
}

} // namespace

void Title() {
    drawImage("epic2.sbm");
}

void Title2() {
    drawImage("epic4.sbm");
}
