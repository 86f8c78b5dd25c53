#!/usr/bin/env python3
"""Fails, naming the file and the line, when a source file includes a header of a layer above it.

The game may include the engine, the app both; the engine neither. Inside src/engine each folder may
include only its own folder and those below it:
    root helpers (Math, Log, Random, Input, Screen) < core < io < physics < render, audio < ui
    < platform < runtime
Usage: scripts/check-layering.py [SOURCE_ROOT]   (default: the repository's src/)
"""
import pathlib
import re
import sys

ENGINE_LEVELS = {"": 0, "core": 1, "io": 2, "physics": 3, "render": 4, "audio": 4, "ui": 5,
                 "platform": 6, "runtime": 7}
# Known upward includes, each to be moved away rather than copied:
# - every component is declared against the field visitor, which lives with the files but needs no
#   more than core;
# - a whole frame (world, then the interface on top) and the offscreen target's cleanup are drawn
#   from render, though composing both belongs above ui.
ALLOWED = {
    ("engine/core/GameObject.hpp", "engine/io/Serialize.hpp"),
    ("engine/render/SceneRenderer.cpp", "engine/ui/CanvasRenderer.hpp"),
    ("engine/render/OffscreenTarget.cpp", "engine/ui/CanvasRenderer.hpp"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def engine_folder(path):
    """The engine folder of 'engine/<folder>/X.hpp' ('' for the root helpers), or None."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2 or parts[0] != "engine":
        return None
    return parts[1] if len(parts) > 2 else ""


def problem(source, target):
    """Why `source` (relative to the source root) may not include `target`, or None."""
    top = pathlib.PurePosixPath(source).parts[0]
    wanted = pathlib.PurePosixPath(target).parts[0]
    if top == "engine" and wanted in ("game", "app"):
        return "the engine may not include " + wanted + " headers"
    if top == "game" and wanted == "app":
        return "the game may not include app headers"
    if top != "engine" or wanted != "engine" or (source, target) in ALLOWED:
        return None
    src, dst = engine_folder(source), engine_folder(target)
    if src not in ENGINE_LEVELS or dst not in ENGINE_LEVELS:
        unknown = src if src not in ENGINE_LEVELS else dst
        return "engine folder '" + unknown + "' has no place in the layer order"
    if dst != src and ENGINE_LEVELS[dst] >= ENGINE_LEVELS[src]:
        return "engine/" + (src or "(root)") + " may not include engine/" + (dst or "(root)") + \
            " (layers: root < core < io < physics < render, audio < ui < platform < runtime)"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h") or not path.is_file():
            continue
        source = path.relative_to(root).as_posix()
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            why = m and problem(source, m.group(1))
            if why:
                faults.append(f"{root / source}:{number}: includes \"{m.group(1)}\": {why}")
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
