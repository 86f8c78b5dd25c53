# Writes assets/scenes/paths_*.json, one level per path feature. Run from the repository root.
import json, sys

ROAD_Y = 0.03

def camera():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 14, -8.5], "rotation": [55, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "backgroundColor": "#8fc1e3"}]},
        {"name": "Sun", "position": [0, 10, 0], "rotation": [52, -35, 0],
         "components": [{"type": "DirectionalLight", "color": "#fff4e0", "intensity": 0.8, "ambientColor": "#6a7388"}]},
        {"name": "Ground", "position": [0, 0, 4], "scale": [60, 1, 40],
         "components": [{"type": "MeshRenderer", "shape": "plane",
                         "material": {"color": "#7fb069", "texture": "noise", "textureScale": [16, 12]},
                         "sortingOrder": -3}]},
    ] + decorations()

def managers(life, waves, **spawn):
    sm = {"type": "SpawnManager", "spawnCDType": 0, "skippable": True, "autoStart": True, "startTimer": 2,
          "overrideType": 1, "waveList": waves}
    sm.update(spawn)
    return [
        {"name": "GameControl", "components": [{"type": "GameControl", "life": life, "lifeCap": life,
                                                 "rscGainOnWin": [50, 5]}]},
        {"name": "RscManager", "components": [{"type": "RscManager", "rscList": [100, 0]}]},
        {"name": "SpawnManager", "components": [sm]},
    ]

def road(name, points, width=1.4, color="#d9c39a", loop=False):
    pts = [[p[0], p[1] + ROAD_Y, p[2]] for p in points]
    c = {"type": "LineRenderer", "positions": pts, "startWidth": width, "endWidth": width, "sortingOrder": -2,
         "textureMode": "tile", "material": {"color": color, "texture": "noise", "textureScale": [0.25, 1]}}
    if loop: c["loop"] = True
    return [{"name": name + "Road", "components": [c]}]

def indicator(path_name):
    """Scrolling arrows along the route creeps take from path_name, redrawn when towers change it."""
    name = path_name + "Indicator"
    line = {"type": "LineRenderer", "startWidth": 0.5, "endWidth": 0.5, "sortingOrder": -1, "textureMode": "tile",
            "material": {"color": "#ffffffc0", "texture": "arrow", "textureScale": [0.8, 1]}}
    return {"name": name, "components": [line, {"type": "PathIndicator", "path": {"ref": path_name},
                                                 "rend": {"ref": name}, "scrollSpeed": 0.5}]}

def decorations():
    """Props that move on their own: a spinning crystal, a bobbing orb, a swinging banner, and a
    legend whose arrow pulses and whose text flashes."""
    return [
        {"name": "CrystalPlinth", "position": [-10, 0.3, 11.5], "scale": [0.9, 0.6, 0.9],
         "components": [{"type": "MeshRenderer", "shape": "cylinder", "material": {"color": "#9a9488"},
                         "castShadow": True}]},
        {"name": "Crystal", "position": [-10, 1.2, 11.5], "rotation": [45, 0, 45], "scale": [0.6, 0.6, 0.6],
         "components": [{"type": "MeshRenderer", "shape": "box",
                         "material": {"color": "#7fd8ff", "emissionColor": "#2a5a80"}},
                        {"type": "RotateYAxis", "speed": 2}]},
        {"name": "OrbPedestal", "position": [10, 0.25, 11.5], "scale": [0.7, 0.5, 0.7],
         "components": [{"type": "MeshRenderer", "shape": "box", "material": {"color": "#9a9488"},
                         "castShadow": True}]},
        {"name": "Orb", "position": [10, 1.2, 11.5], "scale": [0.6, 0.6, 0.6],
         "components": [{"type": "MeshRenderer", "shape": "sphere",
                         "material": {"color": "#ffd36e", "emissionColor": "#806020"}},
                        {"type": "OscillateMove", "axis": 1, "speed": 2.5, "magnitude": 0.25}]},
        {"name": "BannerPole", "position": [0, 1, 12], "scale": [0.12, 2, 0.12],
         "components": [{"type": "MeshRenderer", "shape": "cylinder", "material": {"color": "#6b4a2f"},
                         "castShadow": True}]},
        {"name": "Banner", "position": [0, 1.6, 12], "children": [
            {"name": "Cloth", "position": [0.45, 0, 0], "scale": [0.9, 0.6, 0.05],
             "components": [{"type": "MeshRenderer", "shape": "box", "material": {"color": "#c0392b"}}]}],
         "components": [{"type": "OscillateRotate", "axis": 1, "speed": 0.6, "rotateDuration": 1.5,
                         "cooldown": 0.4}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "RouteLegend", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [16, 16], "sizeDelta": [220, 40]},
                {"type": "Image", "color": "#142032b0", "raycastTarget": False}], "children": [
                {"name": "Arrow", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5],
                     "anchoredPosition": [22, 0], "sizeDelta": [26, 26]},
                    {"type": "Image", "sprite": "arrow", "color": "#ffffff", "raycastTarget": False},
                    {"type": "UI_AnimateScale", "magnitude": 0.3}]},
                {"name": "Label", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                     "anchoredPosition": [44, 0], "sizeDelta": [170, 32]},
                    {"type": "Text", "text": "Creep route", "fontSize": 20, "color": "#ffffff", "alignment": 3,
                     "raycastTarget": False},
                    {"type": "UI_Flashing", "min": 0.35, "max": 1, "frequency": 0.8}]}]}]},
    ]

def path(name, points, nexts=(), platforms=None, **fields):
    """points: list of (x, y, z) or a platform name (the platform object is then that waypoint)."""
    children, refs = [], []
    for i, p in enumerate(points):
        if isinstance(p, str):
            refs.append({"ref": p})
        else:
            children.append({"name": "wp%d" % i, "position": list(p), "components": []})
            refs.append({"ref": "%s/wp%d" % (name, i)})
    comp = {"type": "Path", "waypointTList": refs, "nextPath": [{"ref": n} for n in nexts], "dynamicOffset": 0.3}
    comp.update(fields)
    return {"name": name, "components": [comp], "children": children}

def platform(name, center, tiles_x, tiles_z):
    # Lies flat (rotation x 90): its local x and y span the ground's x and z, one tile per grid unit. Drawn
    # with the roads, under the route indicator.
    return {"name": name, "layer": 29, "position": list(center), "rotation": [90, 0, 0],
            "scale": [tiles_x, tiles_z, 1],
            "components": [{"type": "BuildPlatform", "nodeVisualizerPrefab": {"prefab": "visuals/NodeBlocked"}},
                           {"type": "MeshRenderer", "shape": "quad",
                            "material": {"color": "#c9c2b4", "texture": "grid", "textureScale": [tiles_x, tiles_z]},
                            "sortingOrder": -2}]}

def sub(prefab, count, spacing=1.2, delay=0, **fields):
    s = {"prefab": {"prefab": "creeps/" + prefab}, "spawnCount": count, "spacing": spacing, "delay": delay}
    s.update(fields)
    return s

def wave(subs, t=6, rsc=(20, 1), life=0):
    return {"subWaveList": subs, "timeToNextWave": t, "rscGainOnCleared": list(rsc), "lifeGainOnCleared": life}

def write(name, objects):
    with open("assets/scenes/%s.json" % name, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")

# ---- paths_plain: one winding path ----
plain = [(-13, 0, 0), (-6, 0, 0), (-6, 0, 7), (6, 0, 7), (6, 0, 0), (13, 0, 0)]
write("paths_plain", camera() + road("Main", plain) + [path("Path", plain), indicator("Path")] + managers(10, [
    wave([sub("Grunt", 5)]),
    wave([sub("Grunt", 3), sub("Knight", 2, delay=2, spacing=2)]),
    wave([sub("Troll", 3, spacing=1.5), sub("Warden", 3, delay=1)]),
    wave([sub("Knight", 3), sub("Grunt", 6, spacing=0.6, delay=1, HP=1.5)], t=8),
]))

# ---- paths_platform: a platform the creeps cross ----
pp = [(-13, 0, 3), (-4, 0, 3), "Platform", (4, 0, 3), (13, 0, 3)]
write("paths_platform",
      camera() + road("In", [(-13, 0, 3), (-3, 0, 3)]) + road("Out", [(3, 0, 3), (13, 0, 3)]) +
      [platform("Platform", (0, 0.02, 3), 6, 4), path("Path", pp), indicator("Path")] + managers(10, [
          wave([sub("Grunt", 4), sub("Imp", 3, delay=2, spacing=0.8)]),
          wave([sub("Warden", 3), sub("Slime", 2, delay=2, spacing=2)]),
          wave([sub("Shaman", 1), sub("Grunt", 4, delay=0.5, spacing=0.8)]),
          wave([sub("Knight", 3, spacing=1.5), sub("Troll", 2, delay=1)], t=8),
      ]))

# ---- paths_branches: a platform at the end of a path with two next paths ----
write("paths_branches",
      camera() + road("In", [(-13, 0, 3), (-3, 0, 3)]) +
      road("North", [(3, 0, 5.5), (8, 0, 8.5), (13, 0, 8.5)]) +
      road("South", [(3, 0, 0.5), (8, 0, -1.5), (13, 0, -1.5)]) +
      [platform("Platform", (0, 0.02, 3), 6, 6),
       path("PathIn", [(-13, 0, 3), (-4, 0, 3), "Platform"], nexts=["PathNorth", "PathSouth"]),
       path("PathNorth", [(3.5, 0, 5.5), (8, 0, 8.5), (13, 0, 8.5)]),
       path("PathSouth", [(3.5, 0, 0.5), (8, 0, -1.5), (13, 0, -1.5)]), indicator("PathIn")] +
      managers(10, [
          wave([sub("Imp", 4, spacing=0.8), sub("Grunt", 5, delay=1)]),
          wave([sub("Troll", 3), sub("Spiderling", 6, spacing=0.5, delay=1)]),
          wave([sub("Broodmother", 1), sub("Grunt", 4, delay=1)]),
          wave([sub("Knight", 4, spacing=1.5)], t=8),
      ]))

# ---- paths_two_starts: two start paths meeting on one ----
north = [(-13, 0, 8), (-5, 0, 8), (-1, 0, 3.5)]
south = [(-13, 0, -1), (-5, 0, -1), (-1, 0, 2.5)]
trunk = [(0, 0, 3), (13, 0, 3)]
write("paths_two_starts",
      camera() + road("North", north + [trunk[0]]) + road("South", south + [trunk[0]]) + road("Trunk", trunk) +
      [path("PathNorth", north, nexts=["PathTrunk"]), path("PathSouth", south, nexts=["PathTrunk"]),
       path("PathTrunk", trunk), indicator("PathNorth"), indicator("PathSouth")] +
      managers(10, [
          wave([sub("Grunt", 3), sub("Grunt", 3, delay=0.6), sub("Imp", 3, delay=2, spacing=0.8)]),
          wave([sub("Warden", 3, path={"ref": "PathNorth"}), sub("Troll", 3, path={"ref": "PathSouth"})]),
          wave([sub("Crossbowman", 2), sub("Emberling", 2, delay=1), sub("Grunt", 4, delay=2)]),
      ]))

# ---- paths_bypass: flying creeps cross the platforms straight ----
write("paths_bypass",
      camera() + road("In", [(-13, 0, 3), (-6, 0, 3)]) + road("Mid", [(-1, 0, 3), (1, 0, 3)]) +
      road("Out", [(6, 0, 3), (13, 0, 3)]) +
      [{"name": "SearchSettings", "components": [{"type": "AStar", "flyingBypass": True}]},
       platform("PlatformWest", (-3.5, 0.02, 3), 4, 6), platform("PlatformEast", (3.5, 0.02, 3), 4, 6),
       path("Path", [(-13, 0, 3), (-6, 0, 3), "PlatformWest", (0, 0, 3), "PlatformEast", (6, 0, 3),
                     (13, 0, 3)]), indicator("Path")] +
      managers(10, [
          wave([sub("Bat", 4), sub("Grunt", 3, delay=1), sub("Imp", 2, delay=2)]),
          wave([sub("Bat", 6, spacing=0.7)]),
          wave([sub("Grunt", 3), sub("Bat", 4, delay=1.5)]),
      ]))

# ---- paths_loop: creeps walk onto a loop and go round it ----
lead = [(-13, 0, 3), (-7, 0, 3)]
ring = [(-5, 0, 3), (-5, 0, 8), (5, 0, 8), (5, 0, -1), (-5, 0, -1)]
write("paths_loop",
      camera() + road("Lead", lead + [ring[0]]) + road("Ring", ring, loop=True) +
      [path("PathLead", lead, nexts=["PathRing"]), path("PathRing", ring, loop=True), indicator("PathLead")] +
      managers(10, [
          wave([sub("Grunt", 3), sub("Imp", 2, delay=1.5)]),
          wave([sub("Troll", 2), sub("Grunt", 2, delay=1)]),
          wave([sub("Knight", 3)]),
      ], spawnCDType=1))

# ---- paths_loop_warp: a loop whose creeps jump back to its start ----
warp = [(-13, 0, 3), (-5, 0, 7), (5, 0, 7), (13, 0, 3)]
write("paths_loop_warp",
      camera() + road("Warp", warp) +
      [path("Path", warp, loop=True, warpToStart=True), indicator("Path")] +
      managers(10, [
          wave([sub("Grunt", 2), sub("Imp", 2, delay=1.5)]),
          wave([sub("Warden", 2), sub("Grunt", 2, delay=1)]),
          wave([sub("Slime", 2)]),
      ]))

# ---- paths_terrain: a path fitted to a hill ----
hill = {"name": "Hill", "layer": 31, "position": [0, -3, 3], "scale": [9, 9, 9],
        "components": [{"type": "MeshRenderer", "shape": "sphere", "material": {"color": "#8aa865"}},
                       {"type": "SphereCollider", "radius": 0.5}]}
over = [(-13, 0, 3), (-6, 0, 3), (6, 0, 3), (13, 0, 3)]
def hill_height(x):
    r2 = 4.5 * 4.5 - x * x
    return max(0.0, -3 + r2 ** 0.5) if r2 > 0 else 0.0

over_road = [(x / 2.0, round(hill_height(x / 2.0) + 0.05, 3), 3) for x in range(-26, 27)]
write("paths_terrain",
      camera() + road("Over", over_road) +
      [hill, path("Path", over, fitPathToTerrain=True, fitPath_stepSize=0.5, fitPath_heightOffset=0.05), indicator("Path")] +
      managers(10, [
          wave([sub("Grunt", 4), sub("Imp", 2, delay=2)]),
          wave([sub("Troll", 2), sub("Bat", 3, delay=1)]),
          wave([sub("Knight", 2), sub("Grunt", 4, delay=1)]),
      ]))
