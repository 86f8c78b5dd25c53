# Writes assets/scenes/level_4.json, the fourth level. Run from the repository root.
#
# The creeps come from the east this time. The ridge road climbs over a terraced hill (the path
# follows the terrain), the marsh road runs along the south; both meet before the yard platform `Yard`, which the
# creeps cross on its grid route to the keep in the west. The yard road is a loop that warps: a creep
# that reaches the keep costs life and starts the yard again, round after round, until it falls.
# Flying creeps cross the yard straight. An autumn evening; fourteen waves, two of them led by golems.
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import (GROUND_ORDER_UNDER_TERRACES, camera, keep, managers, pad, path, platform, ramped,
                            sub, terraces, tree, wave)

YARD = (-4, 0.02, 5)  # 8 x 6 tiles: x -8..0, z 2..8
RIDGE, ridge_height = terraces("Ridge", 7, 11, [(14, 7), (10, 5), (6, 3)], color="#7f9a4a", edge="#6b853c")

ridge = [(17, 0, 10.5), (12.5, 0, 10.5), (7, 0, 10.5), (1.5, 0, 10.5), (2, 0, 7.5)]
marsh = [(17, 0, -1.5), (9, 0, -1.5), (2, 0, 2.5)]
yard = [(1, 0, 5), "Yard", (-9, 0, 5), (-15, 0, 5)]
R = {"ref": "PathRidge"}
M = {"ref": "PathMarsh"}

# Each wave's creeps are tougher by a further `RAMP` of their template's hit points on top of what a
# sub-wave asks for,
RAMP = 0.3


# and pays `PAY` of what the wave lists.
PAY = 0.7



def ridge_road():
    """The ridge road laid on the hill: one point every half unit along the straight over the top."""
    x0, x1 = ridge[1][0], ridge[3][0]
    over = [(x0 - i * 0.5, 0, 10.5) for i in range(int((x0 - x1) / 0.5) + 1)]
    return ([ridge[0]] + [(x, round(ridge_height(x, z) + 0.03, 3), z) for x, _, z in over] + ridge[4:] +
            [yard[0]])


def scenery():
    autumn = ["#b5651d", "#c98a2b", "#8f3b1b"]
    trees = [(-15, 14), (-9, 14.5), (-2, 14), (13, 14.5), (16, 5), (-15, -2.5), (-5, -3), (4, -3.5), (14, 3)]
    return ([tree("Tree%d" % i, x, z, crown=autumn[i % 3], shape="sphere" if i % 2 else "cone")
             for i, (x, z) in enumerate(trees)] + RIDGE + [keep("Keep", (-16.5, 0, 5), roof="#3b4f7a")] +
            decorations(crystal_at=(-4, 11.5), orb_at=(10, 5), banner_at=(-15.5, 8), banner_color="#d0702a"))


waves = ramped([
    wave([sub("Grunt", 5, spacing=1.2, path=R), sub("Imp", 4, spacing=1.0, delay=1, path=M)], t=16),
    wave([sub("Bat", 6, spacing=1.0, path=R), sub("Grunt", 5, spacing=1.0, delay=1, path=M)]),
    wave([sub("Warden", 5, spacing=1.4, path=M), sub("Slime", 3, spacing=2, delay=1, path=R)], rsc=(70, 1)),
    wave([sub("Knight", 4, spacing=1.8, path=R), sub("Bat", 6, spacing=0.8, delay=2, path=M),
          sub("Shaman", 1, delay=3, path=R)], rsc=(80, 1)),
    wave([sub("Troll", 4, spacing=1.8, path=M), sub("Crossbowman", 3, spacing=2, delay=1, path=R),
          sub("Imp", 8, spacing=0.6, delay=3, path=M)], rsc=(90, 2)),
    wave([sub("Broodmother", 2, spacing=4, path=R), sub("Bat", 8, spacing=0.7, delay=2, path=M),
          sub("Emberling", 2, spacing=2, delay=4, path=R)], rsc=(90, 2)),
    # the first golem, with a guard
    wave([sub("Golem", 1, HP=0.6, path=M), sub("Warden", 5, spacing=1.2, delay=2, path=M),
          sub("Grunt", 8, spacing=0.6, delay=1, path=R)], rsc=(110, 2)),
    wave([sub("Knight", 6, spacing=1.4, path=R), sub("Slime", 4, spacing=1.6, delay=2, path=M),
          sub("Shaman", 2, spacing=3, delay=3, path=M)], rsc=(100, 2)),
    wave([sub("Bat", 12, spacing=0.5, HP=1.3, path=R), sub("Crossbowman", 4, spacing=1.8, delay=3, path=M),
          sub("Troll", 3, spacing=2, delay=4, path=R)], rsc=(110, 2)),
    wave([sub("Broodmother", 3, spacing=3, path=M), sub("Emberling", 3, spacing=2.5, delay=2, path=R),
          sub("Imp", 12, spacing=0.4, delay=4, HP=1.4, path=R)], rsc=(110, 2)),
    wave([sub("Warden", 8, spacing=1.0, HP=1.2, path=R), sub("Knight", 6, spacing=1.4, delay=2, path=M),
          sub("Bat", 8, spacing=0.6, delay=3, HP=1.3)], rsc=(120, 2)),
    wave([sub("Troll", 6, spacing=1.4, path=M), sub("Slime", 6, spacing=1.4, delay=2, path=R),
          sub("Shaman", 3, spacing=2.5, delay=3)], rsc=(120, 2)),
    wave([sub("Knight", 8, spacing=1.2, HP=1.2, path=R), sub("Crossbowman", 4, spacing=1.8, delay=2, path=M),
          sub("Broodmother", 3, spacing=3, delay=4, path=M), sub("Bat", 10, spacing=0.5, delay=5, HP=1.4)],
         rsc=(130, 2)),
    # two golems lead the last wave
    wave([sub("Golem", 1, HP=1.2, path=R), sub("Golem", 1, delay=6, HP=1.2, path=M),
          sub("Warden", 8, spacing=1.0, delay=2, HP=1.3, path=M), sub("Emberling", 4, spacing=2, delay=4, path=R),
          sub("Imp", 14, spacing=0.4, delay=8, HP=1.5)], t=20, rsc=(0, 0)),
], RAMP, PAY)

# Easy, Medium and Hard: their own start and pay (the hit-point multiplier comes on top).
BY_DIFFICULTY = {"life": [20, 20, 18], "rsc": [(), (170, 4), (150, 3)], "reward": [1, 0.9, 0.7]}

objects = (camera(pitch=60, height=20, back=8.5, ground_color="#a89a5e", sky="#e7b98d", sun=(38, 40),
                  ground_order=GROUND_ORDER_UNDER_TERRACES,
                  limits={"minPosX": -15, "maxPosX": 15}) +
           scenery() +
           road("Ridge", ridge_road()) + road("Marsh", marsh + [yard[0]]) +
           road("Out", [(-8, 0, 5), (-15, 0, 5), (-16, 0, 5)]) +
           [{"name": "SearchSettings", "components": [{"type": "AStar", "flyingBypass": True}]}] +
           beneath_route([
               platform("Yard", YARD, 8, 6, color="#c4b393"),
               pad("PadRidge", (7, 0.02, 5.5), 6, 2), pad("PadMarsh", (11, 0.02, 1.5), 6, 2),
               pad("PadYardNorth", (-4, 0.02, 11), 6, 2),
               pad("PadWestNorth", (-12, 0.02, 8), 6, 2), pad("PadWestSouth", (-12, 0.02, 2), 6, 2),
               path("PathRidge", ridge, nexts=["PathYard"], fitPathToTerrain=True, fitPath_stepSize=0.5,
                    fitPath_heightOffset=0.03),
               path("PathMarsh", marsh, nexts=["PathYard"]),
               path("PathYard", yard, loop=True, warpToStart=True)]) +
           indicators("PathRidge", "PathMarsh") +
           managers(waves, 4, life=20, rsc=(200, 4), rsc_on_win=(160, 6), perk_points=2, by_difficulty=BY_DIFFICULTY,
                    start_timer=10,
                    # Continue goes back to the strip, where the next level's star lock holds
                    game={"nextLevelName": "Menu"}) +
           interface("level_4"))

write_scene("level_4", objects)
