#!/usr/bin/env python3
"""Each layer may include its own folders and those below it, nothing above.

For every case a probe file that includes one header is compiled with the flags the build uses
for a real file of a layer's folder (from compile_commands.json): the includes that point up
must fail, the ones that point down must compile.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
web = "--web" in sys.argv[3:]  # the browser build: its backend and the layers it has

# folder of the probe, header it includes, whether that must compile
CASES = [
    ("runtime", "render/Renderer.h", False),
    ("runtime", "platform/Services.h", False),
    ("runtime", "art/Draw.h", False),
    ("render", "runtime/Stage.h", True),
    ("render", "backend/Session.h", False),
    ("platform", "platform/Store.h", True),
    ("platform", "runtime/Log.h", False),
    ("backend", "render/Renderer.h", True),
    ("backend", "backend/headless/HeadlessBackend.h", False),
    ("backend", "app/Root.h", False),
    ("backend/headless", "backend/Session.h", True),
    ("backend/headless", "app/Root.h", False),
    ("backend/headless", "backend/sdl/SdlBackend.h", False),
    ("backend/sdl", "art/sound/SoundBank.h", False),
    ("backend/sdl", "backend/headless/HeadlessBackend.h", False),
    ("art", "runtime/MovieClip.h", True),
    ("art", "localization/LocPWK.h", False),
    ("art", "app/Main.h", False),
    ("assets", "runtime/Log.h", False),
    ("localization", "assets/Assets.h", True),
    ("localization", "art/Draw.h", False),
    ("localization", "app/Main.h", False),
    ("localization", "screens/MainMenu.h", False),
    ("app", "screens/MainMenu.h", True),
    ("game", "app/Main.h", True),
    ("promo", "localization/LocTAVIMO.h", True),
    ("app", "backend/Session.h", False),
]

# The browser build has no desktop renderer: its backend stands on the shared backend, the
# runtime and the platform only.
WEB_CASES = [
    ("backend/web", "backend/Session.h", True),
    ("backend/web", "runtime/PictureCache.h", True),
    ("backend/web", "platform/Store.h", True),
    ("backend/web", "render/Renderer.h", False),
    ("backend/web", "app/Root.h", False),
    ("backend/web", "screens/MainMenu.h", False),
    ("backend/web", "backend/headless/HeadlessBackend.h", False),
    ("backend/web", "backend/sdl/SdlBackend.h", False),
    ("backend", "backend/web/WebBackend.h", False),
    ("runtime", "backend/web/CanvasRenderer.h", False),
    ("platform", "backend/web/WebServices.h", False),
]
if web:
    CASES = WEB_CASES

with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)


def command_for(folder):
    """The compile command of a source file directly in src/<folder>."""
    want = os.path.join(source, "src", folder)
    for c in commands:
        # The page's program sits beside the web backend but stands on the whole game.
        if os.path.dirname(c["file"]) == want and os.path.basename(c["file"]) != "WebMain.cpp":
            return c
    return None


failures = 0
probes = tempfile.mkdtemp()
for folder, header, allowed in CASES:
    entry = command_for(folder)
    if entry is None:
        print(f"no compiled file in src/{folder}")
        failures += 1
        continue
    probe = os.path.join(probes, "probe.cpp")
    with open(probe, "w") as f:
        f.write(f'#include "{header}"\n')
    args = shlex.split(entry["command"])
    out = args.index("-o")
    del args[out : out + 2]
    args[args.index("-c") + 1] = probe
    args += ["-fsyntax-only"]
    r = subprocess.run(args, cwd=entry["directory"], capture_output=True, text=True)
    os.remove(probe)
    compiled = r.returncode == 0
    verdict = "ok" if compiled == allowed else "WRONG"
    print(f"{verdict}: src/{folder} including {header} {'compiles' if compiled else 'fails'}")
    if compiled != allowed:
        failures += 1
        print(r.stderr[:2000])
os.rmdir(probes)
sys.exit(1 if failures else 0)
