# The level's small extras: the sub-wave counter, the tutorial arrow and the load screen on the
# canvas (drawn above the screens), and at the scene root the difficulty's creep hit points, tower
# buff spots and the analytics progression.
# Refs name objects by their path from the scene root ("Canvas/LoadScreen/...").

from .hud import rt, stretch

PANEL_BG = "#1a2230"  # opaque: nothing of the level or another screen shows through
BACKDROP = "#0000005a"  # the dim layer over the rest of the screen, as the other screens have
BUTTON = "#34506a"
MIDDLE_CENTER = 4  # text alignment (engine TextAnchor)

# The load screen's wave grid: columns per row, rows in view, distance between buttons.
WAVE_BUTTON, WAVE_STEP, WAVE_COLUMNS, WAVE_ROWS = 56, 64, 10, 3

# Marker spots on a level's build platforms: (name, position, effect ids of DB/EffectDB.json).
# level_1: one tile of the maze crossing, where a tower gets Empower (damage +25%) for good.
BUFF_SPOTS = {"level_1": [("BuffSpotMaze", (2.5, 0.03, 6.5), [3])]}

# The sub-wave counter turns red for these (wave, sub-wave) pairs. level_1: its fourth wave's third
# sub-wave, the spiderling swarm.
HIGHLIGHTS = {"level_1": [(4, 3)]}

# The tutorial arrow points at the first ability button from wave 3 on, after that wave's second
# sub-wave has come (level_1's third wave has two).
TUTORIAL = {"level_1": {"appearOnWave": 3, "appearOnSubWave": 2}}


def text(name, rect, font, value="", align=MIDDLE_CENTER, color=None):
    t = {"type": "Text", "fontSize": font, "alignment": align, "text": value, "raycastTarget": False}
    if color:
        t["color"] = color
    return {"name": name, "components": [rect, t]}


def button(name, rect, caption, font=20, color=BUTTON):
    """A button: its engine button and image on the root, the caption as the child "Text"."""
    return {"name": name, "components": [rect, {"type": "Image", "color": color}, {"type": "Button"}],
            "children": [text("Text", stretch(4), font, caption)]}


def subwave_counter(level):
    """Under the wave read-out; red for the level's HIGHLIGHTS."""
    highlights = [{"waveNumber": w, "subwaveNumber": s} for w, s in HIGHLIGHTS.get(level, [])]
    return {"name": "SubwaveCounter", "components": [
        rt((0.5, 1), (0, -50), (260, 28)),
        {"type": "Text", "fontSize": 18, "alignment": MIDDLE_CENTER, "color": "#e8eef5", "raycastTarget": False},
        {"type": "Subwave", "highlightConditions": highlights}]}


def tutorial_arrow(settings):
    """Moves itself under the ability bar's first button at start-up and shows just below it."""
    arrow = {"type": "ArrowTutorialUI", "abilityBar": "Canvas/AbilityButtons/Bar", "buttonName": "Button0",
             "distance": 10}
    arrow.update(settings)
    return {"name": "TutorialArrow", "components": [
        rt((0.5, 0), (0, -4), (40, 40), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "icon_arrow_up", "color": "#ffd75a", "raycastTarget": False},
        arrow]}


def load_screen():
    """Resume, restart and close, and one button per wave; the screen copies the first wave button
    for every further wave and lays them out in a grid that scrolls by rows."""
    p = "Canvas/LoadScreen/Panel/"
    grid_w = WAVE_COLUMNS * WAVE_STEP - (WAVE_STEP - WAVE_BUTTON)
    width, height = grid_w + 2 * 30 + 64, 380
    first = button("buttonWave1", rt((0, 1), (30, -72), (WAVE_BUTTON, WAVE_BUTTON)), "1", font=22)
    bottom = [("Resume", "Resume"), ("Restart", "Restart"), ("Close", "Back")]
    # Over the whole canvas, as every screen: its dim backdrop keeps presses off the field and the
    # heads-up display while the screen is open; the panel sits in the middle.
    return {"name": "LoadScreen", "components": [
        stretch(0), {"type": "CanvasGroup"}, {"type": "Image", "color": BACKDROP},
        {"type": "UILoadScreen", "buttonResume": {"ref": p + "Resume"}, "buttonRestart": {"ref": p + "Restart"},
         "buttonClose": {"ref": p + "Close"}, "buttonWave1": {"ref": p + "buttonWave1"},
         "buttonScrollUp": {"ref": p + "ScrollUp"}, "buttonScrollDown": {"ref": p + "ScrollDown"},
         "columns": WAVE_COLUMNS, "visibleRows": WAVE_ROWS, "cellStep": [WAVE_STEP, WAVE_STEP]}],
        "children": [{"name": "Panel", "components": [rt((0.5, 0.5), (0, 0), (width, height)),
                                                      {"type": "Image", "color": PANEL_BG}], "children": [
            text("Title", rt((0.5, 1), (0, -14), (400, 40), (0.5, 1)), 30, "Load Wave"),
            first,
            button("ScrollUp", rt((1, 1), (-24, -72), (48, 56), (1, 1)), "\u25b2"),
            button("ScrollDown", rt((1, 1), (-24, -72 - (WAVE_ROWS - 1) * WAVE_STEP), (48, 56), (1, 1)), "\u25bc"),
        ] + [button(name, rt((0.5, 0), (-190 + 190 * i, 24), (170, 60), (0.5, 0)), caption)
             for i, (name, caption) in enumerate(bottom)]}]}


def canvas_items(level):
    """Items under the level's canvas, drawn above the screens."""
    items = [subwave_counter(level)]
    if level in TUTORIAL:
        items.append(tutorial_arrow(TUTORIAL[level]))
    return items + [load_screen()]


def buff_spot(name, position, effects):
    """A spot with a faint ring on the ground so that the player can see it."""
    return {"name": name, "position": list(position), "rotation": [90, 0, 0], "scale": [0.9, 0.9, 1],
            "components": [{"type": "TowerBuffSpot", "buffEffectPIDList": list(effects)},
                           {"type": "MeshRenderer", "shape": "quad", "sortingOrder": 0,
                            "material": {"color": "#ffd75ab0", "texture": "ring"}}]}


def scene_items(level):
    """Objects at the scene root."""
    return ([{"name": "HitPointManager", "components": [{"type": "HitPointManager"}]},
             {"name": "Analytics", "components": [{"type": "AnalyticsBootstrap"}, {"type": "AnalyticsProgression"}]}]
            + [buff_spot(*spot) for spot in BUFF_SPOTS.get(level, [])])
