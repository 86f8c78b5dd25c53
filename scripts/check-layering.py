#!/usr/bin/env python3
"""Fails, naming the file and the line, when a source file includes a header of a layer above it.

The game may include the engine, the app both; the engine neither. Inside src/engine and src/game
each folder may include only its own folder and those below it (folders sharing a level include
neither the other):
    engine: root helpers (Math, Log, Random, Input, Screen) < core < io < physics < render, audio
            < ui < platform < runtime
    game:   util < core < camera_audio < units < paths < waves, building < abilities < perks
            < saves < ui < additions < menu < content
Usage: scripts/check-layering.py [SOURCE_ROOT]   (default: the repository's src/)
"""
import pathlib
import re
import sys

ENGINE_LEVELS = {"": 0, "core": 1, "io": 2, "physics": 3, "render": 4, "audio": 4, "ui": 5,
                 "platform": 6, "runtime": 7}
GAME_LEVELS = {"util": 0, "core": 1, "camera_audio": 2, "units": 3, "paths": 4, "waves": 5, "building": 5,
               "abilities": 6, "perks": 7, "saves": 8, "ui": 9, "additions": 10, "menu": 11,
               "content": 12}
LEVELS = {"engine": ENGINE_LEVELS, "game": GAME_LEVELS}
ORDER = {"engine": "root < core < io < physics < render, audio < ui < platform < runtime",
         "game": "util < core < camera_audio < units < paths < waves, building < abilities < perks < saves"
                 " < ui < additions < menu < content"}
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
# Known upward calls in the game, by the file or folder that makes them and the header it needs;
# each to go through the event hub or a small interface owned by the lower layer:
PERK_MODIFIERS = "perk modifiers are folded in where the stat, gain or cost is read"
LEVEL_START = "the level controller starts the level's managers in order and opens the end screens"
MANAGER_QUERIES = "units and creeps ask the spawn and tower managers about the running level"
GAME_ALLOWED = {
    ("game/abilities", "game/perks/PerkManager.hpp"): PERK_MODIFIERS,
    ("game/core/GameControl.cpp", "game/perks/PerkManager.hpp"): PERK_MODIFIERS,
    ("game/core/RscManager.cpp", "game/perks/PerkManager.hpp"): PERK_MODIFIERS,
    ("game/core/TDSave.cpp", "game/perks/PerkManager.hpp"): "stored progress holds the bought perks",
    ("game/core/TDSave.cpp", "game/perks/Perk_DB.hpp"): "stored progress holds the bought perks",
    ("game/units", "game/perks/PerkManager.hpp"): PERK_MODIFIERS,
    ("game/waves", "game/perks/PerkManager.hpp"): PERK_MODIFIERS,
    ("game/core/GameControl.cpp", "game/building/TowerManager.hpp"): LEVEL_START,
    ("game/core/GameControl.cpp", "game/camera_audio/AudioManager.hpp"): LEVEL_START,
    ("game/core/GameControl.cpp", "game/paths/Path.hpp"): LEVEL_START,
    ("game/core/GameControl.cpp", "game/waves/SpawnManager.hpp"): LEVEL_START,
    ("game/core/GameControl.cpp", "game/ui/UIGameOverScreen.hpp"): LEVEL_START,
    ("game/core/GameControl.cpp", "game/ui/UILoadScreen.hpp"): LEVEL_START,
    ("game/units", "game/building/TowerManager.hpp"): MANAGER_QUERIES,
    ("game/units", "game/paths/BuildPlatform.hpp"): "a tower frees its build point when it goes",
    ("game/paths", "game/building/TowerManager.hpp"): MANAGER_QUERIES,
    ("game/paths", "game/waves/SpawnManager.hpp"): MANAGER_QUERIES,
    ("game/waves/Wave.cpp", "game/abilities/AbilityManager.hpp"): "a cleared wave pays ability points",
    ("game/waves/SpawnManager.cpp", "game/saves/TowerSaveManager.hpp"): "a cleared wave is saved after its rewards",
    ("game/camera_audio/CameraControl.cpp", "game/ui/UIControl.hpp"): "panning waits while a tower is dragged",
    ("game/saves/TowerSaveManager.cpp", "game/ui/UIHUD.hpp"): "a resumed level shows its wave at once",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder(path):
    """The folder of 'engine/<folder>/X.hpp' or 'game/<folder>/X.hpp' ('' for a file at the top)."""
    parts = pathlib.PurePosixPath(path).parts
    return parts[1] if len(parts) > 2 else ""


used_allowances = set()


def allowed_upward(source, target):
    """Whether the include is a listed exception (noting which entry allowed it)."""
    folder_of_source = str(pathlib.PurePosixPath(source).parent)
    for key in ((source, target), (folder_of_source, target)):
        if key in ALLOWED or key in GAME_ALLOWED:
            used_allowances.add(key)
            return True
    return False


def problem(source, target):
    """Why `source` (relative to the source root) may not include `target`, or None."""
    top = pathlib.PurePosixPath(source).parts[0]
    wanted = pathlib.PurePosixPath(target).parts[0]
    if top == "engine" and wanted in ("game", "app"):
        return "the engine may not include " + wanted + " headers"
    if top == "game" and wanted == "app":
        return "the game may not include app headers"
    if top not in LEVELS or wanted != top or allowed_upward(source, target):
        return None
    levels = LEVELS[top]
    src, dst = folder(source), folder(target)
    if src not in levels or dst not in levels:
        unknown = src if src not in levels else dst
        return top + " folder '" + unknown + "' has no place in the layer order"
    if dst != src and levels[dst] >= levels[src]:
        return top + "/" + (src or "(root)") + " may not include " + top + "/" + (dst or "(root)") + \
            " (layers: " + ORDER[top] + ")"
    return None


def main():
    real_root = pathlib.Path(__file__).resolve().parent.parent / "src"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else real_root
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
    if root.resolve() == real_root:  # on the real tree the lists hold only what is still needed
        for key in sorted((set(ALLOWED) | set(GAME_ALLOWED)) - used_allowances):
            faults.append(f"{key[0]} no longer includes \"{key[1]}\": remove it from the exceptions")
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
