#!/usr/bin/env python3
"""Folders inside the game library that may not include one another.

They are one library, so the compiler lets any of them include any other; this reads the
include lines instead. No include runs both ways between two folders of a pair, the
folders below the app never include it, and the kinder rules (childfirst/), which game/ and
screens/ call, take from the app only its services that stand on the lower layers alone.
"""
import os
import re
import sys

source = os.path.abspath(sys.argv[1])

# pairs of folders whose includes may point one way only
ONE_WAY = [("game", "screens")]
# folder -> folders it never includes
NEVER = {
    "ads": ["app", "childfirst"],
    "promo": ["app", "childfirst"],
    "privacy": ["app", "childfirst"],
    "gate": ["app", "childfirst"],
    "childfirst": ["game", "screens"],
}
# folder -> folder whose headers it may include only where they reach nothing but LOWER
SERVICES_ONLY = {"childfirst": "app"}
# the layers below the game library
LOWER = {"runtime", "platform", "art", "localization", "assets"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]*)"')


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
                        found.append((os.path.relpath(path, source), number, m.group(2), m.group(1)))
    return found


def header_includes(header):
    """The quoted includes of src/<header> and of the source file beside it that implements it."""
    found = []
    base = os.path.join(source, "src", os.path.splitext(header)[0])
    for path in (os.path.join(source, "src", header), base + ".cpp"):
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                found += [m.group(1) for m in map(INCLUDE.match, f) if m]
    return found


def reaches_above(header, seen=None):
    """The first include that src/<header> or its implementation reaches, directly or through
    its own folder's headers, outside LOWER; None when it stands on them alone."""
    seen = set() if seen is None else seen
    if header in seen:
        return None
    seen.add(header)
    folder = header.split("/", 1)[0]
    for inc in header_includes(header):
        top = inc.split("/", 1)[0]
        if top in LOWER:
            continue
        if top != folder:
            return inc
        above = reaches_above(inc, seen)
        if above:
            return above
    return None


def into(folder, target):
    return [i for i in includes(folder) if i[2] == target]


failures = 0
for a, b in ONE_WAY:
    ab, ba = into(a, b), into(b, a)
    if ab and ba:
        failures += 1
        print(f"WRONG: src/{a} and src/{b} include each other")
        for file, number, _, _ in ab + ba:
            print(f"  {file}:{number}")
    else:
        print(f"ok: includes between src/{a} and src/{b} run one way")
for folder, targets in NEVER.items():
    for target in targets:
        up = into(folder, target)
        if up:
            failures += 1
            print(f"WRONG: src/{folder} includes src/{target}")
            for file, number, _, _ in up:
                print(f"  {file}:{number}")
        else:
            print(f"ok: src/{folder} never includes src/{target}")
for folder, target in SERVICES_ONLY.items():
    wrong = [(i, reaches_above(i[3])) for i in into(folder, target)]
    wrong = [(i, above) for i, above in wrong if above]
    if wrong:
        failures += 1
        print(f"WRONG: src/{folder} includes headers of src/{target} that reach above the lower layers")
        for (file, number, _, header), above in wrong:
            print(f"  {file}:{number} {header} -> {above}")
    else:
        print(f"ok: src/{folder} takes from src/{target} only headers on the lower layers")
sys.exit(1 if failures else 0)
