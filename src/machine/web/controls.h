// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The page's Controls dialog (controls.js) on the C++ side: the bindings the page's storage keeps,
// read when the page opens, and the calls the dialog makes.
#include "machine/web/page_input.h"

namespace machine::web {

// Reads the bindings the page's storage keeps into `input`, saying once what is wrong with any
// (left out), and gives the dialog `input`'s bindings to show and change.
void openControls(PageInput& input);

} // namespace machine::web

extern "C" {
// The page's storage: the value kept under `name` into `buffer` (at most `size` bytes, with its
// NUL); its length in bytes, or -1 when nothing is kept there.
int zarvok_page_kept(const char* name, char* buffer, int size);
// Keeps `value` under `name`, or nothing when it is null.
void zarvok_page_keep(const char* name, const char* value);
// What the page says once of the bindings it could not read.
void zarvok_page_controls_warn(const char* text);
// The bindings or what the dialog shows changed.
void zarvok_page_controls_changed();
}
