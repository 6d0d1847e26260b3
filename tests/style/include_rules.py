# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The rules of HACKING.md's "What may include what", checked on every C++ file of src/: one line
# for each file that breaks one, naming the file and the rule.
#   include_rules.py SOURCE_DIR
import re
import sys
from pathlib import Path

GAME_ROOMS = ("shell", "field", "screen", "input")
GAME_CLASSES = ("Painter", "Wall", "Segments", "Fort", "Trig", "Keyboard", "Mouse")
# The one room that ties the game to the machine (program/game.cpp: its entry routine and the
# shared values the results of a run are read from) and holds the window program's main().
BINDING_ROOM = "program"
# os/files.h, the files by descriptor, is implemented in descriptors.cpp on each side: the two
# files.cpp are the data files' opens that machine/dos.h declares.
OS_IMPLEMENTED_AS = {"files": "descriptors"}
WINDOWS_TESTS = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|WIN32|__MINGW32__|"
                           r"__MINGW64__|_MSC_VER|__CYGWIN__)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Comments, then string and character literals (raw strings first), so that a word in a comment or
# a message is not taken for code.
CODE_ONLY = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

broken = []


def rule(path, line, what):
    broken.append(f"src/{path.as_posix()}:{line}: {what} (HACKING.md, What may include what)")


def code_of(text):
    """The text with comments and literals blanked, lines kept where they were."""
    return CODE_ONLY.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def included(src, path, quote, name):
    """The file of src/ that an include names, or None for one outside the tree."""
    candidates = [path.parent / name] if quote == '"' else []
    candidates.append(src / name)
    for candidate in candidates:
        if candidate.is_file():
            return candidate.resolve().relative_to(src.resolve())
    return None


def room_of(relative):
    return relative.parts[0] if len(relative.parts) > 1 else ""


def check_file(src, path):
    relative = path.relative_to(src)
    in_game = room_of(relative) in GAME_ROOMS
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        if WINDOWS_TESTS.search(line):
            rule(relative, number, "tests for Windows in the preprocessor: platforms differ in os/")
        found = INCLUDE.match(line)
        if not found:
            continue
        target = included(src, path, found.group(1), found.group(2))
        if target is None:
            continue
        if in_game:
            if room_of(target) not in GAME_ROOMS and target.as_posix() != "machine/dos.h":
                rule(relative, number, f"the game includes {target.as_posix()}: of the machine "
                     "layer it includes machine/dos.h alone")
        elif room_of(target) in GAME_ROOMS and room_of(relative) != BINDING_ROOM:
            rule(relative, number, f"includes {target.as_posix()} of the game: outside the game, "
                 f"only src/{BINDING_ROOM}/ knows it (program/game.h gives the game to the rest)")
    if in_game:
        for number, line in enumerate(text.splitlines(), 1):
            if "SDL" in line:
                rule(relative, number, "the game mentions SDL")
    else:
        classes = re.compile(r"\b(" + "|".join(GAME_CLASSES) + r")\b")
        for number, line in enumerate(code_of(text).splitlines(), 1):
            for name in classes.findall(line):
                rule(relative, number, f"names the game's class {name}")


def check_os(src):
    os_dir = src / "machine" / "os"
    for header in sorted(os_dir.glob("*.h")):
        if (os_dir / f"{header.stem}.cpp").is_file():
            continue  # plain code, compiled on both
        implementation = OS_IMPLEMENTED_AS.get(header.stem, header.stem) + ".cpp"
        for side in ("posix", "windows"):
            if not (os_dir / side / implementation).is_file():
                rule(header.relative_to(src), 1,
                     f"has no implementation os/{side}/{implementation}")
    for side, other in (("posix", "windows"), ("windows", "posix")):
        for source in sorted((os_dir / side).glob("*.cpp")):
            # A side's own helper has its header beside it (windows/text.h).
            if (not (os_dir / other / source.name).is_file()
                    and not source.with_suffix(".h").is_file()):
                rule(source.relative_to(src), 1, f"has no namesake in os/{other}/: each side "
                     "implements the same headers")


def main():
    src = Path(sys.argv[1]) / "src"
    files = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h") and p.is_file())
    if not files:
        print(f"include rules: no C++ file in {src}")
        return 1
    for path in files:
        check_file(src, path)
    check_os(src)
    for line in broken:
        print(f"include rules: {line}")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
