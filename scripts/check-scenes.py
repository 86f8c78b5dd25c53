#!/usr/bin/env python3
"""Checks that the generated scenes in assets/scenes are what their scripts write today.

Every scripts/make_*.py that builds on levelkit is run with SCENE_OUT set to a temporary folder;
each scene it writes must equal the committed one. After changing a script or levelkit, run the
script (or all of them: scripts/check-scenes.py --write) and commit the scenes."""
import filecmp
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent
scripts = sorted(p for p in (root / "scripts").glob("make_*.py") if "levelkit" in p.read_text())
write = "--write" in sys.argv[1:]
stale = []
with tempfile.TemporaryDirectory() as out:
    for script in scripts:
        subprocess.run([sys.executable, str(script)], cwd=root, check=True, env=dict(os.environ, SCENE_OUT=out))
    for scene in sorted(pathlib.Path(out).iterdir()):
        committed = root / "assets" / "scenes" / scene.name
        if committed.exists() and filecmp.cmp(scene, committed, shallow=False):
            continue
        if write:
            shutil.copyfile(scene, committed)
            print("wrote", committed.relative_to(root))
        else:
            stale.append(scene.name)
if stale:
    print("scenes out of date with their scripts (run scripts/check-scenes.py --write):", ", ".join(stale))
    sys.exit(1)
