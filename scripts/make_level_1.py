# Writes assets/scenes/level_1.json, the first real level. Run from the repository root.
#
# Two roads from the west (north and south) meet at a square build platform that the creeps cross
# on its grid route, so towers built on it maze them; one road leaves it to the east. Tower pads
# (platforms off the routes) line the roads. Ten waves mix every creep kind; gold and crystal.
import json
import math

ROAD_Y = 0.03


def road(name, points, width=1.4, color="#d9c39a"):
    pts = [[p[0], p[1] + ROAD_Y, p[2]] for p in points]
    c = {"type": "LineRenderer", "positions": pts, "startWidth": width, "endWidth": width, "sortingOrder": -2,
         "textureMode": "tile", "material": {"color": color, "texture": "noise", "textureScale": [0.25, 1]}}
    arrows = dict(c, startWidth=0.5, endWidth=0.5, sortingOrder=-1,
                  material={"color": "#ffffffb0", "texture": "arrow", "textureScale": [0.8, 1]})
    return [{"name": name + "Road", "components": [c]}, {"name": name + "Arrows", "components": [arrows]}]


def path(name, points, nexts=()):
    """points: (x, y, z) or the name of a platform, which is then that waypoint."""
    children, refs = [], []
    for i, p in enumerate(points):
        if isinstance(p, str):
            refs.append({"ref": p})
        else:
            children.append({"name": "wp%d" % i, "position": list(p), "components": []})
            refs.append({"ref": "%s/wp%d" % (name, i)})
    comp = {"type": "Path", "waypointTList": refs, "nextPath": [{"ref": n} for n in nexts], "dynamicOffset": 0.3}
    return {"name": name, "components": [comp], "children": children}


def platform(name, center, tiles_x, tiles_z, color="#c9c2b4"):
    # Lies flat (rotation x 90): its local x and y span the ground's x and z, one tile per grid unit.
    return {"name": name, "layer": 29, "position": list(center), "rotation": [90, 0, 0],
            "scale": [tiles_x, tiles_z, 1],
            "components": [{"type": "BuildPlatform", "nodeVisualizerPrefab": {"prefab": "visuals/NodeBlocked"}},
                           {"type": "MeshRenderer", "shape": "quad",
                            "material": {"color": color, "texture": "grid", "textureScale": [tiles_x, tiles_z]},
                            "sortingOrder": -1}]}


def sub(prefab, count, spacing=1.2, delay=0, **fields):
    s = {"prefab": {"prefab": "creeps/" + prefab}, "spawnCount": count, "spacing": spacing, "delay": delay}
    s.update(fields)
    return s

MAZE = (1, 0.02, 4)  # centre of the crossing platform, 8 x 8 tiles


# The view the level was laid out for: eye at height 19, 9.5 south of the origin, pitched 58 degrees.
PITCH = 58
DIST = 19 / math.sin(math.radians(PITCH))
PIVOT_Z = -9.5 + DIST * math.cos(math.radians(PITCH))


def camera():
    return [
        # The rig pivots on the ground point the camera looks at; the camera sits DIST back along its
        # view, so the starting view is the one the level was laid out for. No edge scrolling: headless
        # runs have no real cursor and would drift.
        {"name": "CameraRig", "position": [0, 0, PIVOT_Z], "rotation": [PITCH, 0, 0],
         "components": [{"type": "CameraControl", "scrollCursorOnEdge": False, "linkPanLimitToZoom": True,
                         "minPosX": -14, "maxPosX": 14, "minPosZ": -6, "maxPosZ": 12,
                         "minZoomDistance": 10, "maxZoomDistance": 30,
                         "limitExtX_ZOut": 6, "limitExtZ_ZOut": 4}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -DIST],
                       "components": [{"type": "Camera", "fieldOfView": 55, "backgroundColor": "#8fc1e3"}]}]},
        {"name": "Sun", "position": [0, 10, 0], "rotation": [52, -35, 0],
         "components": [{"type": "DirectionalLight", "color": "#fff4e0", "intensity": 0.8,
                         "ambientColor": "#6a7388"}]},
        # the terrain the build-point rays stop at (layer 31)
        {"name": "Ground", "layer": 31, "position": [0, 0, 4], "scale": [70, 1, 50],
         "components": [{"type": "MeshRenderer", "shape": "plane",
                         "material": {"color": "#7fb069", "texture": "noise", "textureScale": [18, 13]},
                         "sortingOrder": -3},
                        {"type": "BoxCollider", "size": [1, 0.02, 1], "center": [0, -0.01, 0]}]},
    ]


def pad(name, center, tx, tz):
    return platform(name, center, tx, tz, color="#b9b09c")


def scenery():
    out = []
    trees = [(-15, 14), (-12, 15), (13, 12), (15, 9), (-10, -4.5), (13, -3), (6, 13), (-3, 14), (3, -4)]
    for i, (x, z) in enumerate(trees):
        out.append({"name": "Tree%d" % i, "position": [x, 0, z], "components": [], "children": [
            {"name": "Trunk", "position": [0, 0.4, 0], "scale": [0.25, 0.8, 0.25],
             "components": [{"type": "MeshRenderer", "shape": "cylinder", "material": {"color": "#6b4a2b"}}]},
            {"name": "Crown", "position": [0, 1.3, 0], "scale": [1.1, 1.3, 1.1],
             "components": [{"type": "MeshRenderer", "shape": "cone", "castShadow": True,
                             "material": {"color": "#3f7a3a"}}]}]})
    out.append({"name": "Keep", "position": [16, 0, 4], "components": [], "children": [
        {"name": "Hall", "position": [0, 0.8, 0], "scale": [2.2, 1.6, 2.8],
         "components": [{"type": "MeshRenderer", "shape": "box", "castShadow": True,
                         "material": {"color": "#9a8f80"}}]},
        {"name": "Roof", "position": [0, 2.0, 0], "scale": [2.4, 0.9, 3.0],
         "components": [{"type": "MeshRenderer", "shape": "cone", "material": {"color": "#8a3b2e"}}]}]})
    return out


def wave(subs, t=14, rsc=(60, 1), life=0, perk=1):
    return {"subWaveList": subs, "timeToNextWave": t, "rscGainOnCleared": list(rsc), "lifeGainOnCleared": life,
            "perkRscGainOnCleared": perk}



def rt(anchor, pos, size, pivot=None):
    """A rectangle pinned to one point of its parent (anchor and pivot in 0..1, sizes in canvas units)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, anchor, pos, size, font=22, children=()):
    return {"name": name, "components": [rt(anchor, pos, size)], "children": [
        {"name": "Text", "components": [rt((0.5, 0.5), (0, 0), size), {"type": "Text", "fontSize": font}]}]
        + list(children)}


def interface():
    canvas = [
        label("Life", (0, 1), (16, -12), (200, 36)),
        # one Rsc item per resource type, cloned beside the first by the bar's layout
        {"name": "RscBar", "components": [rt((0, 1), (16, -52), (300, 36)),
                                          {"type": "HorizontalLayoutGroup", "spacing": 12}], "children": [
            {"name": "Rsc", "components": [rt((0, 0.5), (0, 0), (120, 36))], "children": [
                {"name": "Image", "components": [rt((0, 0.5), (0, 0), (28, 28)), {"type": "Image"}]},
                {"name": "Text", "components": [rt((0, 0.5), (34, 0), (86, 36)),
                                                {"type": "Text", "fontSize": 22}]}]}]},
        label("Wave", (0.5, 1), (0, -12), (260, 36)),
        {"name": "TextMessage", "components": [rt((0.5, 0.5), (0, 160), (700, 40)), {"type": "Text", "fontSize": 24}]},
        {"name": "OverlayText", "components": [rt((0.5, 0.5), (0, 0), (160, 30)), {"type": "Text", "fontSize": 18}]},
        {"name": "HUD", "components": [{"type": "UIHUD", "waveItem": {"ref": "Canvas/Wave"},
                                        "lifeItem": {"ref": "Canvas/Life"}, "rscItem": {"ref": "Canvas/RscBar/Rsc"}}]},
        {"name": "Messages", "components": [{"type": "RectTransform"},
                                            {"type": "UIMessage", "messageObj": {"ref": "Canvas/TextMessage"}}]},
        {"name": "TextOverlay", "components": [{"type": "RectTransform"},
                                               {"type": "UIOverlayText", "rootOverlayItem": {"ref": "Canvas/OverlayText"}}]},
        {"name": "Events", "components": [{"type": "EventSystem"}]},
    ]
    return [{"name": "UIControl", "components": [{"type": "UIControl", "showTextOverlay": True}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": canvas}]


north = [(-16, 0, 10.5), (-8, 0, 10.5), (-5, 0, 6)]
south = [(-16, 0, -2.5), (-8, 0, -2.5), (-5, 0, 2)]
trunk = [(-4, 0, 4), "Maze", (6, 0, 4), (14, 0, 4)]
N = {"ref": "PathNorth"}
S = {"ref": "PathSouth"}

waves = [
    wave([sub("Grunt", 4, spacing=1.5, path=N), sub("Grunt", 4, spacing=1.5, delay=0.7, path=S)], t=16),
    wave([sub("Grunt", 5, path=N), sub("Bat", 4, spacing=1.5, delay=2, path=S)]),
    wave([sub("Warden", 4, spacing=1.6, path=S), sub("Grunt", 5, spacing=1.0, delay=1, path=N)]),
    wave([sub("Troll", 3, spacing=2, path=N), sub("Slime", 3, spacing=2, delay=1, path=S),
          sub("Spiderling", 6, spacing=0.5, delay=4)], rsc=(70, 1)),
    wave([sub("Knight", 4, spacing=2, path=S), sub("Shaman", 1, delay=1, path=N),
          sub("Grunt", 6, spacing=0.8, delay=1.5, path=N)], rsc=(100, 2)),
    wave([sub("Broodmother", 2, spacing=4, path=N), sub("Bat", 6, spacing=0.9, delay=2, path=S)], rsc=(80, 1)),
    wave([sub("Crossbowman", 3, spacing=2, path=S), sub("Emberling", 2, spacing=2, delay=1, path=N),
          sub("Warden", 4, spacing=1.2, delay=3)], rsc=(90, 2)),
    wave([sub("Knight", 5, spacing=1.6, path=N), sub("Troll", 3, spacing=2, delay=1, path=S),
          sub("Slime", 3, spacing=2, delay=4, path=S), sub("Shaman", 2, spacing=3, delay=2)], rsc=(90, 2)),
    wave([sub("Grunt", 10, spacing=0.6, HP=1.5, path=S), sub("Bat", 6, spacing=0.8, delay=2, path=N),
          sub("Broodmother", 2, spacing=5, delay=3, path=N), sub("Crossbowman", 2, spacing=2, delay=5)],
         rsc=(100, 2)),
    wave([sub("Knight", 6, spacing=1.4, HP=1.3, path=N), sub("Warden", 6, spacing=1.2, delay=1, path=S),
          sub("Troll", 4, spacing=1.8, delay=3), sub("Emberling", 2, spacing=3, delay=6),
          sub("Shaman", 2, spacing=4, delay=2)], t=20, rsc=(0, 0)),
]

managers = [
    {"name": "GameControl", "components": [{"type": "GameControl", "life": 20, "lifeCap": 20,
                                             "rscGainOnWin": [100, 5]}]},
    {"name": "RscManager", "components": [{"type": "RscManager", "rscList": [250, 4]}]},
    {"name": "SpawnManager", "components": [{"type": "SpawnManager", "spawnCDType": 0, "skippable": True,
                                              "autoStart": True, "startTimer": 8, "overrideType": 1,
                                              "waveList": waves}]},
    {"name": "TowerManager", "components": [{"type": "TowerManager", "gridSize": 1}]},
    # Perks from DB/PerkDB.json: two points to start with and one more for every cleared wave.
    {"name": "PerkManager", "components": [{"type": "PerkManager", "rsc": 2}]},
    # Abilities from DB/AbilityDB.json, paid from the regenerating ability pool.
    # One synthesised clip per game event.
    {"name": "AudioManager", "components": [{"type": "AudioManager", "playerWon": "win", "playerLost": "lose",
                                              "lostLife": "lost_life", "newWave": "new_wave",
                                              "waveCleared": "wave_cleared", "buildStart": "build",
                                              "buildComplete": "build_complete", "upgradeStart": "upgrade",
                                              "upgradeComplete": "upgrade_complete", "towerSold": "sell",
                                              "perkPurchased": "perk", "invalidAction": "invalid"}]},
    {"name": "AbilityManager", "components": [{"type": "AbilityManager", "rscCap": 100, "rscRegenRate": 2}]},
]

objects = (camera() + scenery() +
           road("North", north + [trunk[0]]) + road("South", south + [trunk[0]]) +
           road("Out", [(5, 0, 4), (14, 0, 4), (15, 0, 4)]) +
           [platform("Maze", MAZE, 8, 8),
            pad("PadNorthWest", (-11, 0.02, 8.5), 6, 2), pad("PadSouthWest", (-11, 0.02, -0.5), 6, 2),
            pad("PadWest", (-11, 0.02, 4), 4, 2),
            pad("PadNorthEast", (10, 0.02, 6.5), 6, 2), pad("PadSouthEast", (10, 0.02, 1.5), 6, 2),
            path("PathNorth", north, nexts=["PathTrunk"]), path("PathSouth", south, nexts=["PathTrunk"]),
            path("PathTrunk", trunk)] +
           managers + interface())

with open("assets/scenes/level_1.json", "w") as f:
    json.dump({"objects": objects}, f, indent=1)
    f.write("\n")
