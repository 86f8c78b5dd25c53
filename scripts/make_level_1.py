# Writes assets/scenes/level_1.json, the first real level. Run from the repository root.
#
# Two roads from the west (north and south) meet at a square build platform that the creeps cross
# on its grid route, so towers built on it maze them; one road leaves it to the east. Tower pads
# (platforms off the routes) line the roads. Ten waves mix every creep kind; gold and crystal. Easy
# keeps the full start and pay, so a player who only builds still wins; Medium and Hard start poorer
# and earn half of each wave's reward, so they need a plan.
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import camera, keep, managers, pad, path, platform, ramped, sub, tree, wave

MAZE = (1, 0.02, 4)  # centre of the crossing platform, 8 x 8 tiles


def scenery():
    trees = [(-15, 14), (-12, 15), (13, 12), (15, 9), (-10, -4.5), (13, -3), (6, 13), (-3, 14), (3, -4)]
    return ([tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(trees)] + [keep("Keep", (16, 0, 4))] +
            decorations(crystal_at=(1, 11), orb_at=(8, -1.5), banner_at=(15.5, 7)))


north = [(-16, 0, 10.5), (-8, 0, 10.5), (-5, 0, 6)]
south = [(-16, 0, -2.5), (-8, 0, -2.5), (-5, 0, 2)]
trunk = [(-4, 0, 4), "Maze", (6, 0, 4), (14, 0, 4)]
# Each wave's creeps are tougher by a further `RAMP` of their template's hit points on top of what a
# sub-wave asks for.
RAMP = 0.2
N = {"ref": "PathNorth"}
S = {"ref": "PathSouth"}

waves = ramped([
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
], RAMP)

# Easy, Medium and Hard: their own start and pay (the hit-point multiplier comes on top).
BY_DIFFICULTY = {"life": [20, 18, 15], "rsc": [(), (150, 1), (150, 2)], "reward": [1, 0.4, 0.5]}

objects = (camera() + scenery() +
           road("North", north + [trunk[0]]) + road("South", south + [trunk[0]]) +
           road("Out", [(5, 0, 4), (14, 0, 4), (15, 0, 4)]) +
           beneath_route([platform("Maze", MAZE, 8, 8),
            pad("PadNorthWest", (-11, 0.02, 8.5), 6, 2), pad("PadSouthWest", (-11, 0.02, -0.5), 6, 2),
            pad("PadWest", (-11, 0.02, 4), 4, 2),
            pad("PadNorthEast", (10, 0.02, 6.5), 6, 2), pad("PadSouthEast", (10, 0.02, 1.5), 6, 2),
            path("PathNorth", north, nexts=["PathTrunk"]), path("PathSouth", south, nexts=["PathTrunk"]),
            path("PathTrunk", trunk)]) + indicators("PathNorth", "PathSouth") +
           managers(waves, 1, life=20, rsc=(250, 4), rsc_on_win=(100, 5), perk_points=2,
                    by_difficulty=BY_DIFFICULTY, start_timer=8,
                    # winning level 1 earns the one star level 2 needs
                    game={"nextLevelName": "level_2"}) +
           interface("level_1"))

write_scene("level_1", objects)
