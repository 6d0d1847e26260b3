// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The pictures that open and close the program.
#include "input/keyboard.h"
#include "input/mouse.h"
#include "screen/painter.h"
#include "shell/menu.h"

// The title picture, the wait a key cuts short, the fade; starts the menu's tick counts.
void Opening(Painter& p, Keyboard& k, Mouse& m, MenuState& menu);

// The closing picture for two seconds between two fades.
void Farewell(Painter& p);
