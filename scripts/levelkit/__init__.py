# Building blocks for the generated scene files (scripts/make_*.py). Run those from the repository root.
#
#   world      roads, paths, build platforms, creep sub-waves and waves, the camera rig, scenery, managers
#   interface  the in-level canvas: UIControl, the event system and the canvas, whose items come from
#   hud        life, resources, wave, build and ability bars, buttons, overlays and messages
#   screens    tower panel, pause, game-over and perk screens
#   additions  the level's small extras (sub-wave counter, tutorial arrow, load screen)
#
# write_scene() puts a scene in assets/scenes, or in $SCENE_OUT when set (the up-to-date check uses it).
import json
import os


def write_scene(name, objects):
    folder = os.environ.get("SCENE_OUT", "assets/scenes")
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
