// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// SDL reaches the sound card through ALSA's library, which writes its own complaints to standard
// error (a dozen lines when a machine has no sound card at all). The program says what matters
// in one line of its own instead.

namespace machine::sdl {

// Turns ALSA's messages off for the rest of the run. Does nothing where the program was built
// without ALSA's library.
void quietAlsa();

} // namespace machine::sdl
