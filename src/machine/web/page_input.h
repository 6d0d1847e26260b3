// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The page's input events, turned into what the machine's keyboard and mouse do. The page sends
// only what it saw, and so does a browser's pad: values it could not have sent are ignored.
#include <cstdint>

#include "machine/controls/held_keys.h"
#include "machine/controls/padmap.h"
#include "machine/controls/pads.h"
#include "machine/web/page.h"

namespace machine::web {

class PageInput {
  public:
    // One event of the page (web/page.h), taken at `now`.
    void take(PageEvent kind, const int values[3], int64_t now);

    // The on-screen buttons and the pads repeat as held keys do (machine/controls/held_keys.h).
    int64_t nextRepeat() const { return held_.nextRepeat(); }
    bool repeat(int64_t now) { return held_.repeat(now); }

  private:
    void padState(int pad, int buttons, int analog, int64_t now);

    HeldKeys held_;
    Pads pads_{held_};
};

} // namespace machine::web
