# Writes assets/scenes/level_2.json, the second level. Run from the repository root.
#
# One road from the west ends on the platform `Fork`, which the creeps cross to one of two branches:
# the upper road round the north, or the lower one over the ford platform `Ford`. Creeps take the
# shorter open branch, so towers that maze the ford (or the fork) push them north. Both branches
# meet before the keep. Tower pads line the entry road and sit between the branches. Twelve waves,
# tougher than the first level's, with less gold to start.
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import camera, keep, managers, pad, path, platform, ramped, sub, tree, wave

FORK = (-6, 0.02, 5)  # 6 x 6 tiles: x -9..-3, z 2..8
FORD = (5, 0.02, 0)  # 8 x 4 tiles: x 1..9, z -2..2

entry = [(-16, 0, 5), (-10, 0, 5), "Fork"]
upper = [(-2.5, 0, 7.5), (1, 0, 11), (9, 0, 11), (13, 0, 6)]
lower = [(-2.5, 0, 2.5), (0, 0, 0), "Ford", (10, 0, 0), (13, 0, 3)]
home = [(14, 0, 4.5), (15.5, 0, 4.5)]
U = {"ref": "PathUpper"}


def scenery():
    trees = [(-15, 13), (-11, 14.5), (-6, 12), (5, 14.5), (14, 12), (16, -1.5), (-14, -2), (-4, -3), (11, 8)]
    return ([tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(trees)] + [keep("Keep", (17, 0, 4.5))] +
            decorations(crystal_at=(5, 8.5), orb_at=(-12.5, 11), banner_at=(16, 7.5), banner_color="#2e6fb5"))


# Each wave's creeps are tougher by a further `RAMP` of their template's hit points on top of what a
# sub-wave asks for.
RAMP = 0.09



waves = ramped([
    wave([sub("Grunt", 6, spacing=1.2), sub("Imp", 4, spacing=0.9, delay=3)], t=16),
    wave([sub("Grunt", 6, spacing=1.0, HP=1.2), sub("Bat", 5, spacing=1.2, delay=2)]),
    wave([sub("Warden", 5, spacing=1.4), sub("Troll", 2, spacing=2, delay=3)], rsc=(70, 1)),
    wave([sub("Slime", 4, spacing=1.8), sub("Knight", 3, spacing=2, delay=2), sub("Imp", 6, spacing=0.6, delay=5)],
         rsc=(80, 1)),
    wave([sub("Crossbowman", 3, spacing=2), sub("Grunt", 8, spacing=0.7, delay=1, HP=1.4),
          sub("Shaman", 1, delay=3)], rsc=(90, 2)),
    wave([sub("Broodmother", 3, spacing=3.5), sub("Bat", 8, spacing=0.8, delay=2, HP=1.3)], rsc=(90, 1)),
    wave([sub("Knight", 5, spacing=1.6, HP=1.2), sub("Emberling", 3, spacing=2, delay=2),
          sub("Warden", 4, spacing=1.2, delay=4, HP=1.3)], rsc=(100, 2)),
    wave([sub("Troll", 5, spacing=1.6, HP=1.3), sub("Slime", 4, spacing=1.8, delay=2, HP=1.3),
          sub("Shaman", 2, spacing=3, delay=1)], rsc=(100, 2)),
    wave([sub("Grunt", 14, spacing=0.5, HP=1.8), sub("Crossbowman", 3, spacing=2, delay=3, HP=1.3),
          sub("Bat", 6, spacing=0.8, delay=4, HP=1.5)], rsc=(110, 2)),
    wave([sub("Broodmother", 3, spacing=3, HP=1.4), sub("Knight", 6, spacing=1.4, delay=2, HP=1.4),
          sub("Emberling", 3, spacing=2.5, delay=5, HP=1.3)], rsc=(110, 2)),
    wave([sub("Warden", 8, spacing=1.0, HP=1.6), sub("Troll", 5, spacing=1.5, delay=2, HP=1.5),
          sub("Shaman", 3, spacing=2.5, delay=3, HP=1.4), sub("Imp", 10, spacing=0.4, delay=6, HP=2)],
         rsc=(120, 2)),
    wave([sub("Knight", 8, spacing=1.2, HP=1.7), sub("Slime", 5, spacing=1.5, delay=2, HP=1.6),
          sub("Broodmother", 3, spacing=3, delay=4, HP=1.5), sub("Bat", 10, spacing=0.6, delay=3, HP=1.8),
          sub("Crossbowman", 3, spacing=2, delay=6, HP=1.5, path=U)], t=20, rsc=(0, 0)),
], RAMP)

# Easy, Medium and Hard: their own start and pay (the hit-point multiplier comes on top).
BY_DIFFICULTY = {"life": [20, 18, 14], "rsc": [(), (190, 3), (170, 3)], "reward": [1, 0.9, 0.75]}

objects = (camera(back=7.5) + scenery() +
           road("Entry", entry[:2] + [(-9, 0, 5)]) +
           road("Upper", [(-3, 0, 7)] + upper + [home[0]]) +
           road("Lower", [(-3, 0, 3)] + lower[:2] + [(1, 0, 0)]) +
           road("LowerOut", [(9, 0, 0)] + lower[3:] + [home[0]]) +
           road("Home", home + [(16, 0, 4.5)]) +
           beneath_route([
               platform("Fork", FORK, 6, 6), platform("Ford", FORD, 8, 4),
               pad("PadEntryNorth", (-12.5, 0.02, 8), 5, 2), pad("PadEntrySouth", (-12.5, 0.02, 2), 5, 2),
               pad("PadMiddle", (5, 0.02, 5.5), 6, 3), pad("PadNorth", (5, 0.02, 13), 6, 2),
               path("PathIn", entry, nexts=["PathUpper", "PathLower"]),
               path("PathUpper", upper, nexts=["PathHome"]), path("PathLower", lower, nexts=["PathHome"]),
               path("PathHome", home)]) + indicators("PathIn") +
           managers(waves, 2, life=20, rsc=(220, 3), rsc_on_win=(120, 5), perk_points=2, by_difficulty=BY_DIFFICULTY,
                    start_timer=10,
                    # Continue: back to the strip, since level 3 needs more stars than two wins give
                    game={"nextLevelName": "Menu"}) +
           interface("level_2"))

write_scene("level_2", objects)
