# Writes assets/scenes/level_3.json, the third level. Run from the repository root.
#
# Three roads from the west (north, middle and south) meet before the gate platform `Gate`; the one
# road left crosses it and then the courtyard platform `Court` on their grid routes, so two mazes
# stand in a row before the keep. Flying creeps cross both straight. Tower pads flank the three
# roads and the two platforms. Fifteen waves.
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import camera, keep, managers, pad, path, platform, ramped, sub, tree, wave

GATE = (-1, 0.02, 4.5)  # 6 x 6 tiles: x -4..2, z 1.5..7.5
COURT = (7, 0.02, 4.5)  # 6 x 6 tiles: x 4..10

north = [(-16, 0, 12), (-10, 0, 12), (-6, 0, 7.5)]
middle = [(-16, 0, 4.5), (-7, 0, 4.5)]
south = [(-16, 0, -3), (-10, 0, -3), (-6, 0, 1.5)]
trunk = [(-5, 0, 4.5), "Gate", (3, 0, 4.5), "Court", (11, 0, 4.5), (15, 0, 4.5)]
N = {"ref": "PathNorth"}
M = {"ref": "PathMiddle"}
S = {"ref": "PathSouth"}

# Each wave's creeps are tougher by a further `RAMP` of their template's hit points on top of what a
# sub-wave asks for,
RAMP = 0.27


# and pays `PAY` of what the wave lists.
PAY = 0.7



def scenery():
    trees = [(-14, 15), (-4, 13.5), (2, 14), (12, 12.5), (15.5, 9), (-14.5, 7), (-14.5, 2), (3, -3.5), (13, -2)]
    return ([tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(trees)] + [keep("Keep", (16.5, 0, 4.5))] +
            decorations(crystal_at=(7, 10.5), orb_at=(-1, -1.5), banner_at=(15.5, 8), banner_color="#7a3fa0"))


waves = ramped([
    wave([sub("Grunt", 5, spacing=1.2, path=M), sub("Grunt", 5, spacing=1.2, delay=1, path=N)], t=16),
    wave([sub("Imp", 6, spacing=0.8, path=S), sub("Bat", 5, spacing=1.2, delay=2, path=N)]),
    wave([sub("Warden", 5, spacing=1.4, path=M), sub("Grunt", 6, spacing=0.9, delay=1, path=S)], rsc=(70, 1)),
    wave([sub("Troll", 3, spacing=2, path=N), sub("Slime", 3, spacing=2, delay=1, path=S),
          sub("Knight", 2, spacing=2, delay=3, path=M)], rsc=(80, 1)),
    wave([sub("Crossbowman", 3, spacing=2, path=M), sub("Shaman", 2, spacing=3, delay=1, path=N),
          sub("Grunt", 8, spacing=0.7, delay=2, path=S)], rsc=(90, 2)),
    wave([sub("Broodmother", 2, spacing=4, path=N), sub("Bat", 8, spacing=0.8, delay=2, path=S),
          sub("Imp", 6, spacing=0.6, delay=3, path=M)], rsc=(90, 1)),
    wave([sub("Knight", 5, spacing=1.6, path=S), sub("Emberling", 3, spacing=2, delay=2, path=N),
          sub("Warden", 4, spacing=1.2, delay=3, path=M)], rsc=(100, 2)),
    wave([sub("Troll", 4, spacing=1.8, path=M), sub("Slime", 4, spacing=1.8, delay=2, path=N),
          sub("Shaman", 2, spacing=3, delay=1, path=S), sub("Spiderling", 10, spacing=0.4, delay=5)],
         rsc=(100, 2)),
    wave([sub("Grunt", 12, spacing=0.5, HP=1.4, path=N), sub("Crossbowman", 3, spacing=2, delay=3, path=S),
          sub("Bat", 8, spacing=0.7, delay=4, path=M)], rsc=(110, 2)),
    wave([sub("Broodmother", 3, spacing=3, path=S), sub("Knight", 6, spacing=1.4, delay=2, path=N),
          sub("Emberling", 3, spacing=2.5, delay=5, path=M)], rsc=(110, 2)),
    wave([sub("Warden", 7, spacing=1.0, HP=1.2, path=M), sub("Troll", 4, spacing=1.5, delay=2, path=S),
          sub("Shaman", 3, spacing=2.5, delay=3, path=N), sub("Imp", 10, spacing=0.4, delay=6, HP=1.5)],
         rsc=(120, 2)),
    wave([sub("Slime", 6, spacing=1.4, path=N), sub("Knight", 6, spacing=1.4, delay=2, path=S),
          sub("Bat", 10, spacing=0.6, delay=3, HP=1.3)], rsc=(120, 2)),
    wave([sub("Broodmother", 4, spacing=2.5, path=M), sub("Crossbowman", 4, spacing=1.8, delay=2, path=N),
          sub("Grunt", 14, spacing=0.45, delay=4, HP=1.5, path=S)], rsc=(130, 2)),
    wave([sub("Knight", 8, spacing=1.2, HP=1.2, path=M), sub("Troll", 6, spacing=1.4, delay=2, path=N),
          sub("Emberling", 4, spacing=2, delay=4, path=S), sub("Shaman", 3, spacing=2.5, delay=3)],
         rsc=(130, 2)),
    wave([sub("Warden", 8, spacing=1.0, HP=1.3, path=N), sub("Knight", 8, spacing=1.2, delay=2, HP=1.3, path=S),
          sub("Slime", 6, spacing=1.4, delay=4, path=M), sub("Broodmother", 3, spacing=3, delay=6),
          sub("Bat", 12, spacing=0.5, delay=5, HP=1.5)], t=20, rsc=(0, 0)),
], RAMP, PAY)

# Easy, Medium and Hard: their own start and pay (the hit-point multiplier comes on top).
BY_DIFFICULTY = {"life": [20, 18, 16], "rsc": [(), (), (140, 3)], "reward": [1, 0.95, 0.78]}

objects = (camera(back=7) + scenery() +
           road("North", north + [trunk[0]]) + road("Middle", middle + [trunk[0]]) +
           road("South", south + [trunk[0]]) + road("Trunk", [trunk[0], (-4, 0, 4.5)]) +
           road("Between", [(2, 0, 4.5), (4, 0, 4.5)]) + road("Out", [(10, 0, 4.5), (15, 0, 4.5), (16, 0, 4.5)]) +
           beneath_route([
               platform("Gate", GATE, 6, 6), platform("Court", COURT, 6, 6),
               pad("PadNorthWest", (-12, 0.02, 9.5), 6, 2), pad("PadSouthWest", (-12, 0.02, -0.5), 6, 2),
               pad("PadNorth", (3, 0.02, 10), 8, 2), pad("PadSouth", (3, 0.02, -1), 8, 2),
               path("PathNorth", north, nexts=["PathGate"]), path("PathMiddle", middle, nexts=["PathGate"]),
               path("PathSouth", south, nexts=["PathGate"]), path("PathGate", trunk)]) +
           indicators("PathNorth", "PathMiddle", "PathSouth") +
           managers(waves, 3, life=20, rsc=(180, 3), rsc_on_win=(150, 6), perk_points=2, by_difficulty=BY_DIFFICULTY,
                    start_timer=10,
                    # Continue goes back to the strip, where the endless level's star lock holds
                    game={"nextLevelName": "Menu"}) +
           interface("level_3"))

write_scene("level_3", objects)
