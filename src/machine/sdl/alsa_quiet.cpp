// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/alsa_quiet.h"

#ifdef ZARVOK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace machine::sdl {

#ifdef ZARVOK_HAVE_ALSA
namespace {

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAlsa() {
    // SDL opens the same library (libasound.so.2), so this handler is the one it meets.
    snd_lib_error_set_handler(&sayNothing);
}
#else
void quietAlsa() {}
#endif

} // namespace machine::sdl
