# Writes assets/scenes/Menu.json, the scene the game opens on. Run from the repository root.
#
# The camera looks along +z at the level strip from 20 units away. The strip holds one card per level
# (level_1 to level_5 and level_endless); the player drags it sideways in the band of world
# heights -5..5 and it snaps to a card. The difficulty panel lies below that band, so a press on a
# button never starts a drag. The star rows move with the strip by living under the first card, one
# row per level at that level's place (the endless level earns none: it has no last wave). The
# tutorial picture waits below the screen and slides to the centre when level 1 is chosen.
from levelkit import screens, write_scene
from levelkit.hud import rt
from levelkit.menu import button, caption, card, loop_road, road, sprite, star_row, text, world_label

SPACING = 6


def crystal(name, position, color, **motion):
    """A small gem on a card; `motion` is the motion component."""
    return {"name": name, "position": list(position), "rotation": [0, 0, 45], "scale": [0.42, 0.42, 0.42],
            "components": [{"type": "MeshRenderer", "shape": "box", "sortingOrder": 3,
                            "material": {"color": color, "emissionColor": "#20304000"}}, motion]}


def flag(name, position, color):
    """A pennant on a pole that swings back and forth, with pauses."""
    return {"name": name, "position": list(position), "components": [
        {"type": "OscillateRotate", "axis": 2, "speed": 0.25, "rotateDuration": 2, "cooldown": 0.8}], "children": [
        sprite("Pole", (0, 0.35, 0), (0.06, 0.7), "#e8e2d0", order=3),
        sprite("Cloth", (0.2, 0.58, 0), (0.38, 0.24), color, order=3)]}


def tower_icon(name, position, color="#f2efe6"):
    return sprite(name, position, (0.55, 0.55), color, "icon_tower", order=3)


def keep(position):
    return sprite("Keep", position, (0.6, 0.6), "#e0564a", "icon_heart", order=3)


# Each picture is in the card's space: the map spans x -2.15..2.15 and y -0.9..2.0.
level1 = [road("RoadNorth", [(-2.1, 1.5, 0), (-0.9, 1.5, 0), (-0.4, 0.6, 0)]),
          road("RoadSouth", [(-2.1, -0.3, 0), (-0.9, -0.3, 0), (-0.4, 0.6, 0)]),
          road("RoadOut", [(-0.4, 0.6, 0), (2.1, 0.6, 0)]),
          sprite("Maze", (0.35, 0.6, -0.09), (1.1, 1.1), "#c9c2b4", "grid", order=2),
          tower_icon("Tower", (-1.3, 0.6, 0)), keep((1.75, 0.6, 0)),
          flag("Flag", (1.55, 1.05, 0), "#e0564a")]
level2 = [road("Road", [(-2.1, 1.6, 0), (1.3, 1.6, 0), (1.3, 0.6, 0), (-1.3, 0.6, 0), (-1.3, -0.4, 0),
                        (2.1, -0.4, 0)]),
          tower_icon("Tower1", (0.0, 1.1, 0)), tower_icon("Tower2", (0.2, 0.1, 0)),
          keep((1.8, -0.05, 0)), flag("Flag", (1.6, 0.35, 0), "#4a90d9"),
          crystal("Crystal", (-1.6, 1.2, -0.15), "#7fd3ff",
                  type="OscillateMove", axis=1, speed=2.5, magnitude=0.12)]
level3 = [road("RoadA", [(-2.1, 1.7, 0), (0.0, 0.6, 0)]), road("RoadB", [(-2.1, -0.5, 0), (0.0, 0.6, 0)]),
          road("RoadC", [(2.1, 1.7, 0), (0.0, 0.6, 0)]), road("RoadD", [(0.0, 0.6, 0), (0.0, -0.7, 0)]),
          keep((0.0, -0.55, 0)), tower_icon("Tower1", (-0.9, 0.6, 0)),
          tower_icon("Tower2", (0.9, 0.9, 0)), flag("Flag", (-1.6, 0.2, 0), "#f0a830"),
          crystal("Crystal", (1.5, -0.2, -0.15), "#ff9ad5",
                  type="OscillateMove", axis=1, speed=2, magnitude=0.1)]
level4 = [road("RoadRidge", [(2.1, 1.6, 0), (0.2, 1.6, 0), (0.3, 0.6, 0)]),
          road("RoadMarsh", [(2.1, -0.5, 0), (0.8, -0.5, 0), (0.3, 0.6, 0)]),
          road("RoadYard", [(0.3, 0.6, 0), (-2.1, 0.6, 0)]),
          sprite("Terrace", (1.1, 1.6, -0.08), (1.2, 0.7), "#7f9a4a", "square", order=2),
          sprite("Yard", (-0.6, 0.6, -0.09), (1.0, 0.9), "#c4b393", "grid", order=2),
          tower_icon("Tower", (1.2, 0.55, 0)), keep((-1.75, 0.6, 0)),
          flag("Flag", (-1.55, 1.05, 0), "#d0702a")]
level5 = [road("RoadWest", [(-1.2, 2.0, 0), (-1.2, 0.9, 0), (-0.45, 0.75, 0)]),
          road("RoadEast", [(1.2, 2.0, 0), (1.2, 1.3, 0), (0.45, 0.75, 0)]),
          loop_road("Ring", [(0.0, 0.75, 0), (0.7, 0.35, 0), (0.7, -0.35, 0), (0.0, -0.7, 0), (-0.7, -0.35, 0),
                             (-0.7, 0.35, 0)]),
          sprite("Gate", (-1.2, 1.45, -0.09), (0.8, 0.6), "#b9c2c9", "grid", order=2),
          keep((0.0, 0.0, 0)), tower_icon("Tower", (1.5, 0.3, 0)),
          crystal("Crystal", (-1.6, -0.2, -0.15), "#d8f4ff", type="RotateYAxis", speed=1.5)]
endless = [loop_road("Loop", [(-1.5, 1.6, 0), (1.5, 1.6, 0), (1.5, -0.4, 0), (-1.5, -0.4, 0)]),
           keep((0.0, 0.6, 0)),
           crystal("Gem", (0.0, 1.1, -0.2), "#b58cff", type="RotateYAxis", speed=2),
           sprite("Infinity", (0.0, 0.15, 0), (0.5, 0.5), "#b58cff", "ring", order=3)]

# The star rows: one per level, at the level's place, under the first card so they move with the strip.
stars_obj = {"name": "Stars", "position": [0, 0, 0], "components": [{"type": "Stars"}],
             "children": [star_row("Level%d" % (i + 1), i * SPACING) for i in range(5)]}

cards = [
    card("Level1", 0, 0, "Level 1", "Two roads meet on an open square", ("#2f4a35", "#6fa35d"), level1,
         extras=[stars_obj]),
    card("Level2", SPACING, 1, "Level 2", "A fork, and a ford to hold", ("#2e3f5c", "#7aa36a"), level2),
    card("Level3", 2 * SPACING, 3, "Level 3", "Three ways in to one keep", ("#5a3b2e", "#a39a5d"), level3),
    card("Level4", 3 * SPACING, 5, "Level 4", "Over the terraces, round the yard", ("#5a4426", "#a89a5e"),
         level4),
    card("Level5", 4 * SPACING, 7, "Level 5", "Winter ring round the keep", ("#2c3e50", "#9fb0bd"), level5),
    card("Endless", 5 * SPACING, 9, "Endless", "Waves without end", ("#3d2e5a", "#6d8f88"), endless,
         scene="level_endless"),
]
strip = {"name": "LevelStrip", "position": [0, 0.3, 0],
         "components": [{"type": "MenuLevels", "defaultColor": "#8a94a6"}], "children": cards}

panel = {"name": "DifficultyPanel", "position": [0, -6.15, -0.5], "components": [], "children": [
    button("Easy", -4.2, "#3f9d57", "Easy"),
    button("Medium", 0, "#d9912b", "Medium"),
    button("Hard", 4.2, "#c8463f", "Hard"),
    caption("Hint", "Choose a difficulty", 20, (0, 1.3, 0), size=(300, 30), color="#dfe6ee")]}

tutorial_lines = ("Creeps walk the roads to your keep. Build towers beside the roads and on the open "
                  "square: towers on the square make the creeps take the long way round.\n\n"
                  "Clear every wave to win. Each difficulty you finish earns a star, and stars unlock "
                  "the next levels.")
tutorial = {"name": "Tutorial", "position": [0, -15, -1], "components": [], "children": [
    world_label("Card", [
        {"name": "Panel", "components": [rt((0.5, 0.5), (0, 0), (800, 430)),
                                         {"type": "Image", "sprite": "white", "color": "#141b26"}],
         "children": [
             text("Heading", "How to play", (700, 50), 34, pos=(0, 150)),
             text("Body", tutorial_lines, (660, 220), 21, color="#dfe6ee", align=1, pos=(0, 10)),
             {"name": "Tap", "components": [rt((0.5, 0.5), (0, -160), (500, 36)),
                                            {"type": "Text", "text": "Tap anywhere to start", "fontSize": 22,
                                             "color": "#ffd21f", "alignment": 4},
                                            {"type": "UI_Flashing", "min": 0.3, "max": 1, "frequency": 0.8}]}]}],
        size=(800, 430), order=10)]}

# over the cards' world labels: the settings screen opens on top of everything and takes the presses
overlay = {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 20}, {"type": "RectTransform"}],
           "children": [
    {"name": "Title", "components": [rt((0.5, 1), (0, -14), (600, 60)),
                                     {"type": "Text", "text": "Brindlemoor", "fontSize": 46, "alignment": 4,
                                      "color": "#f4ead2"}]},
    {"name": "DragHint", "components": [rt((0.5, 1), (0, -74), (600, 30)),
                                        {"type": "Text", "text": "Tap or drag the cards to choose a level",
                                         "fontSize": 20, "alignment": 4, "color": "#c8d0dc"},
                                        {"type": "UI_Flashing", "min": 0.45, "max": 1, "frequency": 0.5,
                                         "inverse": True}]},
    {"name": "StarIcon", "components": [rt((1, 1), (-112, -20), (44, 44)),
                                        {"type": "Image", "sprite": "icon_star", "color": "#ffd21f"},
                                        {"type": "UI_AnimateScale", "magnitude": 0.12}]},
    # TotalStars and its text share the object: the star locks read the number back from it.
    {"name": "TotalStars", "components": [rt((1, 1), (-20, -20), (80, 44)),
                                          {"type": "Text", "text": "0", "fontSize": 36, "alignment": 3},
                                          {"type": "TotalStars"}]},
    screens.button("Settings", rt((0, 1), (16, -16), (150, 56), (0, 1)), "Settings", font=20),
    # Quit ends the game
    dict(screens.button("Quit", rt((0, 1), (176, -16), (120, 56), (0, 1)), "Quit", font=20),
         components=[rt((0, 1), (176, -16), (120, 56), (0, 1)), {"type": "Image", "color": screens.BUTTON},
                     {"type": "Button"}, {"type": "MenuQuit"}]),
    screens.settings_screen([("Settings",)]),
    {"name": "Events", "components": [{"type": "EventSystem"}]},
]}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20],
     "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#1f2a3c"}]},
    {"name": "Sun", "position": [0, 10, -10], "rotation": [35, -20, 0],
     "components": [{"type": "DirectionalLight", "color": "#fff4e0", "intensity": 0.8, "ambientColor": "#6a7388"}]},
    {"name": "GameSettings", "components": [{"type": "GameSettings"}]},
    {"name": "StartGame", "components": [{"type": "StartGame"}]},
    {"name": "TowerSaveManager", "components": [{"type": "TowerSaveManager"}]},
    # the counter first: its first frame sums the stars before the locks and the strip read it
    overlay,
    strip,
    panel,
    tutorial,
]

write_scene("Menu", objects)
