// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Mouse: a thin reader of the mouse driver, used as a relative device.

class Mouse {
  public:
    int x;
    int y;
    int button_left;  // 1 pressed
    int button_right; // 2 pressed
    int error;        // -1 when a driver is installed, 0 when not
    int dx;           // mickeys since the last motion(); negative = left
    int dy;           // negative = up

    void reset();
    void get();
    void motion();
};
