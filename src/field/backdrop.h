// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Draws the play screen's backdrop: the main band and the two dials.
void Setup(float* cn, float* sn);
