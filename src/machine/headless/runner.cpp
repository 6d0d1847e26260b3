// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/headless/runner.h"

#include <optional>

#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/os/output_diversion.h"

namespace machine {

RunEnd runToEnd(const std::function<void()>& entry, Console console) {
    std::optional<os::OutputDiversion> diversion;
    if (console != Console::Shown) {
        diversion.emplace(console == Console::Kept ? os::OutputDiversion::Into::File
                                                   : os::OutputDiversion::Into::Nothing);
        diversion->begin();
    }
    RunEnd end;
    try {
        entry();
        // The end a recording's end marker and a playback's last check are made at.
        dos::exit(0);
    } catch (const ProgramExit& exit) {
        end.status = exit.status;
    } catch (const TimeLimit&) {
        end.status = -1;
        end.timedOut = true;
    }
    if (diversion) {
        diversion->end();
        end.printed = diversion->take();
    }
    return end;
}

} // namespace machine
