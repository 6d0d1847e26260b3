// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Standard output led away from where it goes, for a while: into nothing, when what the program
// prints is not wanted (a benchmark's, a clip's), or into a file of its own that is read back
// (a test's, the libretro core's, which hands it to the frontend's log). The descriptor itself is
// led away, so whatever writes to it, by stdio or not, is caught.
#include <cstdint>
#include <string>

namespace machine::os {

class OutputDiversion {
  public:
    enum class Into { Nothing, File };
    explicit OutputDiversion(Into into);
    ~OutputDiversion(); // standard output back, if it is led away; the file gone
    OutputDiversion(const OutputDiversion&) = delete;
    OutputDiversion& operator=(const OutputDiversion&) = delete;

    // Leads standard output away, after what stdio holds for it went where it was going; and
    // back, after what stdio holds went into the diversion. May be done again and again, around
    // each turn of a program that runs in turns. Where a descriptor cannot be had, standard
    // output stays where it is.
    void begin();
    void end();
    // What went into the file since the last take: empty for Nothing.
    std::string take();

  private:
    int into_ = -1;  // the file, or the null device
    int saved_ = -1; // where standard output went, while it is led away
    bool file_ = false;
    int64_t taken_ = 0; // the file's bytes read so far
};

} // namespace machine::os
