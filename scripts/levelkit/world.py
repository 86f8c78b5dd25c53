# The world of a level: roads, paths, platforms, waves, camera rig, scenery and the level's managers.
import math

ROAD_Y = 0.03
# The ground is drawn first; under terraces (steps drawn below the roads) it goes lower still.
GROUND_ORDER = -3
GROUND_ORDER_UNDER_TERRACES = -7


def road(name, points, width=1.4, color="#d9c39a", loop=False):
    pts = [[p[0], p[1] + ROAD_Y, p[2]] for p in points]
    c = {"type": "LineRenderer", "positions": pts, "startWidth": width, "endWidth": width, "sortingOrder": -2,
         "textureMode": "tile", "material": {"color": color, "texture": "noise", "textureScale": [0.25, 1]}}
    if loop:
        c["loop"] = True
    arrows = dict(c, startWidth=0.5, endWidth=0.5, sortingOrder=-1,
                  material={"color": "#ffffffb0", "texture": "arrow", "textureScale": [0.8, 1]})
    return [{"name": name + "Road", "components": [c]}, {"name": name + "Arrows", "components": [arrows]}]


def path(name, points, nexts=(), **fields):
    """points: (x, y, z) or the name of a platform, which is then that waypoint. `fields` are further
    Path fields (loop, warpToStart, fitPathToTerrain, ...)."""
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


def platform(name, center, tiles_x, tiles_z, color="#c9c2b4", tappable=True):
    """Lies flat (rotation x 90): its local x and y span the ground's x and z, one tile per grid unit.
    A tappable one carries the collider a tap on a build point hits."""
    comps = [{"type": "BuildPlatform", "nodeVisualizerPrefab": {"prefab": "visuals/NodeBlocked"}},
             {"type": "MeshRenderer", "shape": "quad",
              "material": {"color": color, "texture": "grid", "textureScale": [tiles_x, tiles_z]},
              "sortingOrder": -1}]
    if tappable:
        comps.append({"type": "BoxCollider", "size": [1, 1, 0.1]})
    return {"name": name, "layer": 29, "position": list(center), "rotation": [90, 0, 0],
            "scale": [tiles_x, tiles_z, 1], "components": comps}


def pad(name, center, tx, tz):
    """A tower pad: a platform beside the roads that no route crosses."""
    return platform(name, center, tx, tz, color="#b9b09c")


def sub(prefab, count, spacing=1.2, delay=0, **fields):
    s = {"prefab": {"prefab": "creeps/" + prefab}, "spawnCount": count, "spacing": spacing, "delay": delay}
    s.update(fields)
    return s


def ramped(waves, ramp, pay=1.0):
    """Each wave's creeps tougher by a further `ramp` of their template's hit points on top of what a
    sub-wave asks for (wave i by 1 + ramp * i), and each wave paying `pay` of what it lists."""
    for i, w in enumerate(waves):
        if pay != 1.0:
            w["rscGainOnCleared"] = [round(a * pay) for a in w["rscGainOnCleared"]]
        for s in w["subWaveList"]:
            s["HP"] = round(s.get("HP", 1) * (1 + ramp * i), 2)
    return waves


def wave(subs, t=14, rsc=(60, 1), life=0, perk=1):
    """perk None leaves the perk point gain out (the wave's own default)."""
    w = {"subWaveList": subs, "timeToNextWave": t, "rscGainOnCleared": list(rsc), "lifeGainOnCleared": life}
    if perk is not None:
        w["perkRscGainOnCleared"] = perk
    return w


def camera(pitch=58, height=19, back=9.5, limits=None, ground=(0, 0, 4), ground_size=(70, 50),
           ground_color="#7fb069", sky="#8fc1e3", sun=(52, -35), fov=55, ground_order=GROUND_ORDER):
    """The camera rig, the sun and the ground. The rig pivots on the ground point the camera looks at;
    the camera sits back along its view, so the starting view is the one the level was laid out for:
    eye at `height`, `back` south of the origin, pitched `pitch` degrees. No edge scrolling: headless
    runs have no real cursor and would drift. `ground_color`, `sky` and `sun` (pitch, yaw) give a level
    its own light and land; a level with terraces lays its ground under them (`ground_order`)."""
    dist = height / math.sin(math.radians(pitch))
    pivot_z = -back + dist * math.cos(math.radians(pitch))
    control = {"type": "CameraControl", "scrollCursorOnEdge": False, "linkPanLimitToZoom": True,
               "minPosX": -14, "maxPosX": 14, "minPosZ": -6, "maxPosZ": 12,
               "minZoomDistance": 10, "maxZoomDistance": 30, "limitExtX_ZOut": 6, "limitExtZ_ZOut": 4}
    control.update(limits or {})
    gx, gz = ground_size
    return [
        {"name": "CameraRig", "position": [0, 0, pivot_z], "rotation": [pitch, 0, 0], "components": [control],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -dist],
                       "components": [{"type": "Camera", "fieldOfView": fov, "backgroundColor": sky}]}]},
        {"name": "Sun", "position": [0, 10, 0], "rotation": [sun[0], sun[1], 0],
         "components": [{"type": "DirectionalLight", "color": "#fff4e0", "intensity": 0.8,
                         "ambientColor": "#6a7388"}]},
        # the terrain the build-point rays stop at (layer 31)
        {"name": "Ground", "layer": 31, "position": list(ground), "scale": [gx, 1, gz],
         "components": [{"type": "MeshRenderer", "shape": "plane",
                         "material": {"color": ground_color, "texture": "noise",
                                      "textureScale": [round(gx / 3.9), round(gz / 3.85)]},
                         "sortingOrder": ground_order},
                        {"type": "BoxCollider", "size": [1, 0.02, 1], "center": [0, -0.01, 0]}]},
    ]


def terraces(name, x, z, steps, rise=0.4, color="#9a8a4e", edge="#7d6f3c"):
    """A stepped hill on the terrain layer (31), so build-point rays and paths fitted to the terrain
    (`fitPathToTerrain`) climb it: one box per step, each `rise` higher and standing whole above
    the ground (the renderer has no depth buffer, so nothing may sink into the ground). `steps` are
    the (width, depth) of each step, widest first; each is drawn one order above the one below it,
    all under the roads (order -2), on a ground laid at `GROUND_ORDER_UNDER_TERRACES`. Returns the
    objects and the height of the terrain at a ground point (for laying roads)."""
    objects = []
    for i, (w, d) in enumerate(steps):
        h = rise * (i + 1)
        order = -2 - len(steps) + i
        objects.append({"name": "%s%d" % (name, i + 1), "layer": 31, "position": [x, h / 2, z], "scale": [w, h, d],
                        "components": [{"type": "MeshRenderer", "shape": "box", "sortingOrder": order,
                                        "material": {"color": color if i % 2 == 0 else edge, "texture": "noise",
                                                     "textureScale": [round(w / 2), round(d / 2)]}},
                                       {"type": "BoxCollider", "size": [1, 1, 1]}]})

    def height(px, pz):
        top = 0.0
        for i, (w, d) in enumerate(steps):
            if abs(px - x) <= w / 2 and abs(pz - z) <= d / 2:
                top = rise * (i + 1)
        return top

    return objects, height


def tree(name, x, z, trunk="#6b4a2b", crown="#3f7a3a", shape="cone"):
    return {"name": name, "position": [x, 0, z], "components": [], "children": [
        {"name": "Trunk", "position": [0, 0.4, 0], "scale": [0.25, 0.8, 0.25],
         "components": [{"type": "MeshRenderer", "shape": "cylinder", "material": {"color": trunk}}]},
        {"name": "Crown", "position": [0, 1.3, 0], "scale": [1.1, 1.3, 1.1],
         "components": [{"type": "MeshRenderer", "shape": shape, "castShadow": True,
                         "material": {"color": crown}}]}]}


def keep(name, position, roof="#8a3b2e"):
    """The castle the creeps walk to."""
    return {"name": name, "position": list(position), "components": [], "children": [
        {"name": "Hall", "position": [0, 0.8, 0], "scale": [2.2, 1.6, 2.8],
         "components": [{"type": "MeshRenderer", "shape": "box", "castShadow": True,
                         "material": {"color": "#9a8f80"}}]},
        {"name": "Roof", "position": [0, 2.0, 0], "scale": [2.4, 0.9, 3.0],
         "components": [{"type": "MeshRenderer", "shape": "cone", "material": {"color": roof}}]}]}


LIFE_HEADROOM = 10

AUDIO_CLIPS = {"playerWon": "win", "playerLost": "lose", "lostLife": "lost_life", "newWave": "new_wave",
               "waveCleared": "wave_cleared", "buildStart": "build", "buildComplete": "build_complete",
               "upgradeStart": "upgrade", "upgradeComplete": "upgrade_complete", "towerSold": "sell",
               "perkPurchased": "perk", "invalidAction": "invalid"}


EARLY_CALL_BONUS = (2, 0)  # gold per second left on the count-down when the player calls a wave early


def managers(waves, level_id, life=20, rsc=(250, 4), rsc_on_win=(100, 5), perk_points=2, start_timer=8,
             spawn=None, tower=None, game=None, by_difficulty=None):
    """The managers every level carries; `spawn`, `tower` and `game` add or override their fields.
    `level_id` is the level's number, stored as the highest level reached when it is won. Life is
    capped LIFE_HEADROOM above the start, so life gains count and a life-cap perk raises the cap.
    Life and resources regenerate, at no rate until a perk gives one.
    `by_difficulty` gives Easy, Medium and Hard their own start and pay (docs/content-format.md),
    any key left out keeping the level's values:
    {"life": [30, 20, 12], "rsc": [(320, 5), (), (200, 3)], "reward": [1.2, 1, 0.8]}."""
    by_difficulty = by_difficulty or {}
    sm = {"type": "SpawnManager", "spawnCDType": 0, "skippable": True, "autoStart": True,
          "startTimer": start_timer, "overrideType": 1, "waveList": waves,
          "earlyCallBonusPerSecond": list(EARLY_CALL_BONUS)}
    if "reward" in by_difficulty:
        sm["rscGainOnClearedMulByDifficulty"] = list(by_difficulty["reward"])
    sm.update(spawn or {})
    tm = {"type": "TowerManager", "gridSize": 1}
    tm.update(tower or {})
    # The end screens' Main Menu button leads to the menu; a level with a next one names it in `game`.
    gc = {"type": "GameControl", "levelID": level_id, "life": life, "capLife": True, "regenLife": True,
          "lifeCap": max([life] + list(by_difficulty.get("life", []))) + LIFE_HEADROOM,
          "rscGainOnWin": list(rsc_on_win), "mainMenuName": "Menu"}
    if "life" in by_difficulty:
        gc["lifeByDifficulty"] = list(by_difficulty["life"])
    gc.update(game or {})
    rm = {"type": "RscManager", "rscList": list(rsc), "regenerateRsc": True}
    if "rsc" in by_difficulty:
        rm["rscListByDifficulty"] = [list(r) for r in by_difficulty["rsc"]]
    return [
        # How the level went, for the game-over screen and the analytics record of its end.
        {"name": "GameControl", "components": [gc, {"type": "LevelStatistics"}]},
        {"name": "RscManager", "components": [rm]},
        {"name": "SpawnManager", "components": [sm]},
        {"name": "TowerManager", "components": [tm]},
        # Perks from DB/PerkDB.json: points to start with and one more for every cleared wave.
        {"name": "PerkManager", "components": [{"type": "PerkManager", "rsc": perk_points}]},
        # One synthesised clip per game event.
        {"name": "AudioManager", "components": [dict({"type": "AudioManager"}, **AUDIO_CLIPS)]},
        # The selected tower's range and the highlighted build node.
        {"name": "SelectControl", "components": [{"type": "SelectControl", "nIndicator": {"ref": "NodeIndicator"},
                                                  "rIndicator": {"ref": "RangeIndicator"}}]},
        {"name": "NodeIndicator", "active": False, "rotation": [90, 0, 0], "components": [
            {"type": "MeshRenderer", "shape": "quad", "sortingOrder": 0,
             "material": {"color": "#ffe06699", "texture": "square"}}]},
        {"name": "RangeIndicator", "active": False, "components": [
            {"type": "LineRenderer", "loop": True, "startWidth": 0.12, "endWidth": 0.12, "sortingOrder": 1,
             "material": {"color": "#ffffffc0"}}, {"type": "RangeIndicator"}]},
        # Abilities from DB/AbilityDB.json, paid from the regenerating ability pool.
        {"name": "AbilityManager", "components": [{"type": "AbilityManager", "rscCap": 100, "rscRegenRate": 2}]},
        # Wave save files; the first one kept survives scene loads, the copies of later scenes go.
        {"name": "TowerSaveManager", "components": [{"type": "TowerSaveManager"}]},
    ]
