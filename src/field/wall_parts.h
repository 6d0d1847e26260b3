// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Helpers the wall's operations share.
#include "field/p1class.h"

// Takes the lowest free entry of the moving table for a new segment and gives its index, or -1
// when entries 0..246 are all in use. Taking entry `top` itself raises `top`, which never falls
// and never passes 247.
int takeMovingEntry(Segments& ms);

// The speaker sweeps from `low` up to `high` Hz and back down, `times` over with no pause, and
// is then switched off.
void warble(int times, int low, int high);
