# Writes assets/scenes/paths_*.json, one level per path feature. Run from the repository root.
#
# Small test levels without an interface: a fixed camera, roads without painted arrows, one route
# indicator per start path, the moving props and short waves with a small reward.
from levelkit import write_scene
from levelkit.decor import banner, beneath_route, crystal, indicator, orb, road
from levelkit.world import path, platform, sub
from levelkit.world import wave as kit_wave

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

def route(path_name):
    """The route indicator in white, a little wider than a kit level's."""
    return indicator(path_name, color="#ffffffc0", width=0.5)

def build_platform(name, center, tiles_x, tiles_z):
    """A platform drawn with the roads, under the route indicator; nothing taps here."""
    return beneath_route([platform(name, center, tiles_x, tiles_z, tappable=False)])[0]

def wave(subs, t=6):
    return kit_wave(subs, t=t, rsc=(20, 1), perk=None)

def decorations():
    """The props that move on their own and a legend whose arrow pulses and whose text flashes."""
    return crystal("Crystal", -10, 11.5) + orb("Orb", 10, 11.5) + banner("Banner", 0, 12) + [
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

# ---- paths_plain: one winding path ----
plain = [(-13, 0, 0), (-6, 0, 0), (-6, 0, 7), (6, 0, 7), (6, 0, 0), (13, 0, 0)]
write_scene("paths_plain", camera() + road("Main", plain) + [path("Path", plain), route("Path")] + managers(10, [
    wave([sub("Grunt", 5)]),
    wave([sub("Grunt", 3), sub("Knight", 2, delay=2, spacing=2)]),
    wave([sub("Troll", 3, spacing=1.5), sub("Warden", 3, delay=1)]),
    wave([sub("Knight", 3), sub("Grunt", 6, spacing=0.6, delay=1, HP=1.5)], t=8),
]))

# ---- paths_platform: a platform the creeps cross ----
pp = [(-13, 0, 3), (-4, 0, 3), "Platform", (4, 0, 3), (13, 0, 3)]
write_scene("paths_platform",
      camera() + road("In", [(-13, 0, 3), (-3, 0, 3)]) + road("Out", [(3, 0, 3), (13, 0, 3)]) +
      [build_platform("Platform", (0, 0.02, 3), 6, 4), path("Path", pp), route("Path")] + managers(10, [
          wave([sub("Grunt", 4), sub("Imp", 3, delay=2, spacing=0.8)]),
          wave([sub("Warden", 3), sub("Slime", 2, delay=2, spacing=2)]),
          wave([sub("Shaman", 1), sub("Grunt", 4, delay=0.5, spacing=0.8)]),
          wave([sub("Knight", 3, spacing=1.5), sub("Troll", 2, delay=1)], t=8),
      ]))

# ---- paths_branches: a platform at the end of a path with two next paths ----
write_scene("paths_branches",
      camera() + road("In", [(-13, 0, 3), (-3, 0, 3)]) +
      road("North", [(3, 0, 5.5), (8, 0, 8.5), (13, 0, 8.5)]) +
      road("South", [(3, 0, 0.5), (8, 0, -1.5), (13, 0, -1.5)]) +
      [build_platform("Platform", (0, 0.02, 3), 6, 6),
       path("PathIn", [(-13, 0, 3), (-4, 0, 3), "Platform"], nexts=["PathNorth", "PathSouth"]),
       path("PathNorth", [(3.5, 0, 5.5), (8, 0, 8.5), (13, 0, 8.5)]),
       path("PathSouth", [(3.5, 0, 0.5), (8, 0, -1.5), (13, 0, -1.5)]), route("PathIn")] +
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
write_scene("paths_two_starts",
      camera() + road("North", north + [trunk[0]]) + road("South", south + [trunk[0]]) + road("Trunk", trunk) +
      [path("PathNorth", north, nexts=["PathTrunk"]), path("PathSouth", south, nexts=["PathTrunk"]),
       path("PathTrunk", trunk), route("PathNorth"), route("PathSouth")] +
      managers(10, [
          wave([sub("Grunt", 3), sub("Grunt", 3, delay=0.6), sub("Imp", 3, delay=2, spacing=0.8)]),
          wave([sub("Warden", 3, path={"ref": "PathNorth"}), sub("Troll", 3, path={"ref": "PathSouth"})]),
          wave([sub("Crossbowman", 2), sub("Emberling", 2, delay=1), sub("Grunt", 4, delay=2)]),
      ]))

# ---- paths_bypass: flying creeps cross the platforms straight ----
write_scene("paths_bypass",
      camera() + road("In", [(-13, 0, 3), (-6, 0, 3)]) + road("Mid", [(-1, 0, 3), (1, 0, 3)]) +
      road("Out", [(6, 0, 3), (13, 0, 3)]) +
      [{"name": "SearchSettings", "components": [{"type": "AStar", "flyingBypass": True}]},
       build_platform("PlatformWest", (-3.5, 0.02, 3), 4, 6), build_platform("PlatformEast", (3.5, 0.02, 3), 4, 6),
       path("Path", [(-13, 0, 3), (-6, 0, 3), "PlatformWest", (0, 0, 3), "PlatformEast", (6, 0, 3),
                     (13, 0, 3)]), route("Path")] +
      managers(10, [
          wave([sub("Bat", 4), sub("Grunt", 3, delay=1), sub("Imp", 2, delay=2)]),
          wave([sub("Bat", 6, spacing=0.7)]),
          wave([sub("Grunt", 3), sub("Bat", 4, delay=1.5)]),
      ]))

# ---- paths_loop: creeps walk onto a loop and go round it ----
lead = [(-13, 0, 3), (-7, 0, 3)]
ring = [(-5, 0, 3), (-5, 0, 8), (5, 0, 8), (5, 0, -1), (-5, 0, -1)]
write_scene("paths_loop",
      camera() + road("Lead", lead + [ring[0]]) + road("Ring", ring, loop=True) +
      [path("PathLead", lead, nexts=["PathRing"]), path("PathRing", ring, loop=True), route("PathLead")] +
      managers(10, [
          wave([sub("Grunt", 3), sub("Imp", 2, delay=1.5)]),
          wave([sub("Troll", 2), sub("Grunt", 2, delay=1)]),
          wave([sub("Knight", 3)]),
      ], spawnCDType=1))

# ---- paths_loop_warp: a loop whose creeps jump back to its start ----
warp = [(-13, 0, 3), (-5, 0, 7), (5, 0, 7), (13, 0, 3)]
write_scene("paths_loop_warp",
      camera() + road("Warp", warp) +
      [path("Path", warp, loop=True, warpToStart=True), route("Path")] +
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
write_scene("paths_terrain",
      camera() + road("Over", over_road) +
      [hill, path("Path", over, fitPathToTerrain=True, fitPath_stepSize=0.5, fitPath_heightOffset=0.05), route("Path")] +
      managers(10, [
          wave([sub("Grunt", 4), sub("Imp", 2, delay=2)]),
          wave([sub("Troll", 2), sub("Bat", 3, delay=1)]),
          wave([sub("Knight", 2), sub("Grunt", 4, delay=1)]),
      ]))
