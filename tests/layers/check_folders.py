#!/usr/bin/env python3
"""Folders inside the game library that may not include one another.

They are one library, so the compiler lets any of them include any other; this reads the
include lines instead. No include runs both ways between two folders of a pair, and the
folders below the app never include it.
"""
import os
import re
import sys

source = os.path.abspath(sys.argv[1])

# pairs of folders whose includes may point one way only
ONE_WAY = [("game", "screens")]
# folder -> folders it never includes
NEVER = {"ads": ["app"], "promo": ["app"], "privacy": ["app"], "gate": ["app"]}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def includes(folder):
    """(file, line number, included path) of every quoted include in src/<folder>."""
    root = os.path.join(source, "src", folder)
    found = []
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        found.append((os.path.relpath(path, source), number, m.group(1)))
    return found


def into(folder, target):
    return [i for i in includes(folder) if i[2] == target]


failures = 0
for a, b in ONE_WAY:
    ab, ba = into(a, b), into(b, a)
    if ab and ba:
        failures += 1
        print(f"WRONG: src/{a} and src/{b} include each other")
        for file, number, _ in ab + ba:
            print(f"  {file}:{number}")
    else:
        print(f"ok: includes between src/{a} and src/{b} run one way")
for folder, targets in NEVER.items():
    for target in targets:
        up = into(folder, target)
        if up:
            failures += 1
            print(f"WRONG: src/{folder} includes src/{target}")
            for file, number, _ in up:
                print(f"  {file}:{number}")
        else:
            print(f"ok: src/{folder} never includes src/{target}")
sys.exit(1 if failures else 0)
