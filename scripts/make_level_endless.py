# Writes assets/scenes/level_endless.json, the endless level. Run from the repository root.
#
# Two roads from the west meet before the wide field platform `Field`, which the creeps cross on its
# grid route to the keep in the east; tower pads flank the entry and the way out. The waves never
# end: the spawn manager's generator makes each one as it is needed, more creeps, tougher and richer
# in reward with every wave, new kinds joining as the waves go on and some leaving again. Counts and
# rewards level off after a while, hit points never do: they grow by 30 % of the template's with
# every wave, so every defence falls in the end, once the field is full of towers (on Hard the
# built-in player falls between waves 105 and 145).
from levelkit import write_scene
from levelkit.decor import beneath_route, decorations, indicators, road
from levelkit.interface import interface
from levelkit.world import camera, keep, managers, pad, path, platform, tree

FIELD = (-1, 0.02, 4.5)  # 12 x 8 tiles: x -7..5, z 0.5..8.5

north = [(-16, 0, 11), (-10, 0, 11), (-8.5, 0, 7)]
south = [(-16, 0, -2), (-10, 0, -2), (-8.5, 0, 2)]
trunk = [(-8, 0, 4.5), "Field", (6, 0, 4.5), (15, 0, 4.5)]


def curve(start, rate=0.0, lo=-1, hi=-1, dev=0.0):
    c = {"startValue": start, "incrementRate": rate}
    if dev:
        c["deviation"] = dev
    if lo >= 0:
        c["limitMin"] = lo
    if hi >= 0:
        c["limitMax"] = hi
    return c


def item(prefab, pid, first=0, last=-1, odds=curve(1), interval=curve(1.2), hp=curve(1, 0.3),
         sh=curve(1, 0.3), speed=curve(1, 0.004, hi=1.3), gold=curve(1)):
    """One creep kind: the wave window [first, last] (last -1: no end), its odds and stat curves (HP,
    shield and speed multiply the template's), and its gold per creep (a multiple of the template's)."""
    return {"prefab": {"prefab": "creeps/" + prefab}, "unitPrefabID": pid, "minWave": first, "maxWave": last,
            "attOdds": odds, "attInterval": interval, "attHP": hp, "attSH": sh, "attSpeed": speed,
            "attRscGain": [gold, curve(0)]}


generator = {
    "attTotalUnitCount": curve(5, 0.5, hi=48, dev=0.1),
    "attSubWaveCount": curve(1, 0.1, hi=2),
    "attLifeGainOnCleared": curve(0, 0.02, hi=1),
    "attRscGainOnCleared": [curve(30, 2, hi=140), curve(1, 0.05, hi=3)],
    "attPerkRscGainOnCleared": curve(1),
    "attAbilityRscGainOnCleared": curve(5, 0.2, hi=20),
    "waveIntervalMin": 6, "waveIntervalMax": 10,
    "useAllPath": True, "limitSubWaveCountToPath": True, "similarSubWave": False,
    "genItemList": [
        # the foot soldier: always there, ever less likely as others join
        item("Grunt", 0, odds=curve(4, -0.1, lo=1), interval=curve(1.1, -0.01, lo=0.5)),
        # bats come in the early waves and leave again
        item("Bat", 1, first=3, last=40, odds=curve(1, 0.05, hi=3), interval=curve(1, dev=0.2)),
        item("Warden", 2, first=5, odds=curve(0.5, 0.05, hi=2.5)),
        item("Slime", 7, first=8, last=80, odds=curve(1, 0.02, hi=2), interval=curve(1.6, -0.01, lo=1)),
        item("Knight", 3, first=12, odds=curve(0.5, 0.04, hi=3), interval=curve(1.5, -0.01, lo=0.9),
             hp=curve(1, 0.26)),
        item("Troll", 4, first=18, odds=curve(0.5, 0.03, hi=2), interval=curve(1.6, -0.01, lo=1)),
    ],
}


def scenery():
    trees = [(-15, 14), (-5, 13.5), (4, 14), (12, 12.5), (15.5, 9), (-14, 4.5), (-3, -2.5), (13, -2), (7, -3)]
    return ([tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(trees)] + [keep("Keep", (16.5, 0, 4.5))] +
            decorations(crystal_at=(-1, 11), orb_at=(-12.5, 4.5), banner_at=(15.5, 8), banner_color="#d08a1e"))


objects = (camera(back=7) + scenery() +
           road("North", north + [trunk[0]]) + road("South", south + [trunk[0]]) +
           road("Out", [(5, 0, 4.5), (15, 0, 4.5), (16, 0, 4.5)]) +
           beneath_route([
               platform("Field", FIELD, 12, 8),
               pad("PadNorthWest", (-12.5, 0.02, 8), 5, 2), pad("PadSouthWest", (-12.5, 0.02, 1), 5, 2),
               pad("PadNorthEast", (10, 0.02, 7.5), 6, 2), pad("PadSouthEast", (10, 0.02, 1.5), 6, 2),
               path("PathNorth", north, nexts=["PathField"]), path("PathSouth", south, nexts=["PathField"]),
               path("PathField", trunk)]) +
           indicators("PathNorth", "PathSouth") +
           managers([], 6, life=30, rsc=(250, 4), rsc_on_win=(0, 0), perk_points=2, start_timer=10,
                    spawn={"endlessMode": True, "generator": generator},
                    game={"levelNumber": 6}) +
           interface("level_endless"))

write_scene("level_endless", objects)
