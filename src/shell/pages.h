// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The information pages: HOW TO PLAY and READ THIS!, two pages each, each until a key or click.
#include "input/keyboard.h"
#include "screen/painter.h"

void HowToPlay(Painter& p, Keyboard& k);
void ReadThis(Painter& p, Keyboard& k);
