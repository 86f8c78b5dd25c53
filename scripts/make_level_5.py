# Writes assets/scenes/level_5.json, the fifth and last authored level. Run from the repository root.
#
# Winter, and the creeps come down from the north: the west road crosses the gate platform `Gate`
# (towers on it maze them), the east road winds down the pass. Both end on the ring round the keep,
# a loop that never lets go: a creep that reaches the keep costs life and walks the ring again, lap
# after lap, until it falls. Towers are placed by dragging them from the build bar. Fifteen waves,
# three of them led by golems.
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import camera, keep, managers, pad, path, platform, ramped, sub, tree, wave

GATE = (-9, 0.02, 9)  # 6 x 5 tiles: x -12..-6, z 6.5..11.5

west = [(-9, 0, 16), (-9, 0, 12.5), "Gate", (-9, 0, 5.5), (-4, 0, 5)]
east = [(9, 0, 16), (9, 0, 11), (5, 0, 8.5), (3.5, 0, 5)]
ring = [(0, 0, 4), (3.5, 0, 2.5), (3.5, 0, -0.5), (0, 0, -2), (-3.5, 0, -0.5), (-3.5, 0, 2.5)]
W = {"ref": "PathWest"}
E = {"ref": "PathEast"}

# Each wave's creeps are tougher by a further `RAMP` of their template's hit points on top of what a
# sub-wave asks for,
RAMP = 0.26


# and pays `PAY` of what the wave lists.
PAY = 0.7



def scenery():
    pines = [(-15, 14), (-14, 9), (-3, 15), (3, 14.5), (14.5, 14), (15, 6), (-15, 1), (-9, -3), (9, -3), (14, -1.5)]
    return ([tree("Pine%d" % i, x, z, trunk="#4a3a2a", crown="#e8f0f2" if i % 3 == 0 else "#2f5a48")
             for i, (x, z) in enumerate(pines)] + [keep("Keep", (0, 0, 0.5), roof="#4a6a8a")] +
            decorations(crystal_at=(-13, 5.5), orb_at=(14, 3.5), banner_at=(-5, 13.5), banner_color="#3a78c0"))


waves = ramped([
    wave([sub("Grunt", 5, spacing=1.2, path=W), sub("Grunt", 5, spacing=1.2, delay=1, path=E)], t=16),
    wave([sub("Imp", 8, spacing=0.7, path=E), sub("Bat", 4, spacing=1.2, delay=2, path=W)]),
    wave([sub("Warden", 5, spacing=1.4, path=W), sub("Knight", 3, spacing=2, delay=1, path=E)], rsc=(70, 1)),
    wave([sub("Troll", 4, spacing=1.8, path=E), sub("Slime", 4, spacing=1.8, delay=1, path=W),
          sub("Shaman", 1, delay=3, path=E)], rsc=(80, 1)),
    # the first golem
    wave([sub("Golem", 1, HP=0.6, path=W), sub("Grunt", 10, spacing=0.6, delay=2, path=E)], rsc=(100, 2)),
    wave([sub("Broodmother", 2, spacing=4, path=E), sub("Crossbowman", 3, spacing=2, delay=2, path=W),
          sub("Bat", 8, spacing=0.7, delay=3)], rsc=(90, 2)),
    wave([sub("Knight", 6, spacing=1.4, path=W), sub("Emberling", 3, spacing=2, delay=2, path=E),
          sub("Warden", 5, spacing=1.2, delay=3, path=E)], rsc=(100, 2)),
    wave([sub("Troll", 5, spacing=1.6, path=W), sub("Slime", 5, spacing=1.6, delay=2, path=E),
          sub("Shaman", 2, spacing=3, delay=1), sub("Spiderling", 12, spacing=0.4, delay=5, path=E)],
         rsc=(100, 2)),
    wave([sub("Imp", 14, spacing=0.4, HP=1.4, path=E), sub("Crossbowman", 4, spacing=1.8, delay=3, path=W),
          sub("Bat", 10, spacing=0.6, delay=4)], rsc=(110, 2)),
    # a golem on each road
    wave([sub("Golem", 1, HP=0.7, path=W), sub("Golem", 1, delay=8, HP=0.7, path=E),
          sub("Knight", 6, spacing=1.4, delay=2, path=E)], rsc=(120, 3)),
    wave([sub("Warden", 8, spacing=1.0, HP=1.2, path=W), sub("Troll", 5, spacing=1.5, delay=2, path=E),
          sub("Shaman", 3, spacing=2.5, delay=3), sub("Imp", 10, spacing=0.4, delay=6, HP=1.5)], rsc=(120, 2)),
    wave([sub("Broodmother", 4, spacing=2.5, path=W), sub("Knight", 6, spacing=1.4, delay=2, path=E),
          sub("Bat", 12, spacing=0.5, delay=3, HP=1.3)], rsc=(120, 2)),
    wave([sub("Slime", 8, spacing=1.2, path=E), sub("Crossbowman", 5, spacing=1.6, delay=2, path=W),
          sub("Emberling", 4, spacing=2, delay=4), sub("Grunt", 16, spacing=0.4, delay=5, HP=1.5)],
         rsc=(130, 2)),
    wave([sub("Knight", 8, spacing=1.2, HP=1.2, path=W), sub("Troll", 6, spacing=1.4, delay=2, path=E),
          sub("Warden", 6, spacing=1.2, delay=4), sub("Shaman", 3, spacing=2.5, delay=3)], rsc=(130, 2)),
    # the golems' march
    wave([sub("Golem", 2, spacing=6, HP=1.2, path=W), sub("Golem", 1, delay=4, HP=1.2, path=E),
          sub("Knight", 8, spacing=1.2, delay=2, HP=1.3, path=E), sub("Broodmother", 3, spacing=3, delay=6),
          sub("Bat", 12, spacing=0.5, delay=5, HP=1.5)], t=20, rsc=(0, 0)),
], RAMP, PAY)

# Easy, Medium and Hard: their own start and pay (the hit-point multiplier comes on top).
BY_DIFFICULTY = {"life": [20, 24, 20], "rsc": [(), (290, 4), ()], "reward": [1, 1.1, 1]}

objects = (camera(pitch=56, height=20, back=10.5, ground_color="#9fb0bd", sky="#a9c3d6", sun=(60, 20),
                  limits={"minPosZ": -8, "maxPosZ": 14}) +
           scenery() +
           road("West", [p for p in west if not isinstance(p, str)][:2] + [(-9, 0, 6.5)] + west[3:] + [ring[0]],
                color="#b8a78a") +
           road("East", east + [ring[0]], color="#b8a78a") +
           road("Ring", ring, loop=True, color="#b8a78a") +
           beneath_route([
               platform("Gate", GATE, 6, 5, color="#b9c2c9"),
               pad("PadBetween", (0, 0.02, 11), 6, 3), pad("PadPass", (12.5, 0.02, 9), 3, 6),
               pad("PadRingWest", (-6, 0.02, 1), 3, 4), pad("PadRingEast", (6, 0.02, 1), 3, 4),
               pad("PadRingSouth", (0, 0.02, -4), 6, 2), pad("PadKeepNorth", (0, 0.02, 7), 4, 2),
               path("PathWest", west, nexts=["PathRing"]), path("PathEast", east, nexts=["PathRing"]),
               path("PathRing", ring, loop=True)]) +
           indicators("PathWest", "PathEast") +
           managers(waves, 5, life=20, rsc=(260, 4), rsc_on_win=(180, 8), perk_points=2, by_difficulty=BY_DIFFICULTY,
                    start_timer=10,
                    # Continue goes back to the strip, where the endless level's star lock holds
                    game={"nextLevelName": "Menu"}) +
           interface("level_5", ui_control={"buildMode": 1}))

write_scene("level_5", objects)
