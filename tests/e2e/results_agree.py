# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

"""What `zarvok --results FILE --json` proves of a recording, checked against its headless
playback (`zarvok --play FILE --headless`): the same exit status, the recording's state as
expected, and for a recording that plays, its last game's score the one the playback prints
(none proven when the playback printed 0, as for a run without a game); for one refused, no game.
Prints a line saying what it found; exits 1 with what differs.
  python3 results_agree.py GAME FILE STATE    STATE: whole, cut, "out of step", damaged or
                                              "other data files"
"""
import json
import re
import subprocess
import sys

game, path, expected = sys.argv[1:4]
played = subprocess.run([game, "--play", path, "--headless"], capture_output=True)
proven = subprocess.run([game, "--results", path, "--json"], capture_output=True)
try:
    report = json.loads(proven.stdout)
except ValueError:
    sys.exit("%s: --results printed no JSON: %r" % (path, proven.stdout[:200]))
problems = []
if proven.returncode != played.returncode:
    problems.append("--results ended with %d, the headless playback with %d"
                    % (proven.returncode, played.returncode))
if report["status"] != played.returncode:
    problems.append("its status says %d" % report["status"])
state = report["recording"]["state"]
if state != expected:
    problems.append("its state is %r, not %r" % (state, expected))
score = re.search(rb"^score (\d+)$", played.stdout, re.M)
games = report["games"]
if score is None:
    if games:
        problems.append("games proven of a recording that does not play")
elif games and games[-1]["score"] != int(score.group(1)):
    problems.append("its last game scored %d, the playback's %s"
                    % (games[-1]["score"], score.group(1).decode()))
elif not games and int(score.group(1)) != 0:
    problems.append("no game proven, the playback's score %s" % score.group(1).decode())
if problems:
    sys.exit("%s: %s" % (path, "; ".join(problems)))
where = " at byte %d" % report["recording"]["byte"] if "byte" in report["recording"] else ""
last = "last game %d" % games[-1]["score"] if games else "no game"
print("%s: --results %s%s, status %d, %s" % (path, state, where, played.returncode, last))
