# Writes the tower templates under assets/prefabs/towers/, the visuals towers, creeps and status
# effects spawn under assets/prefabs/visuals/ and the tower database DB/TowerDB.json. Run from the
# repository root.
# The turrets fire the shot templates of assets/prefabs/shots/.
import json, os

TOWERS = 'assets/prefabs/towers'
VISUALS = 'assets/prefabs/visuals'


def write(folder, name, obj):
    with open(os.path.join(folder, name + '.json'), 'w') as f:
        json.dump(obj, f, indent=2)
        f.write('\n')


def part(name, shape, color, pos, scale, rot=None, emission=None, children=None, shadow=False):
    mat = {"color": color}
    if emission: mat["emissionColor"] = emission
    c = {"type": "MeshRenderer", "shape": shape, "material": mat}
    if shadow: c["castShadow"] = True
    o = {"name": name, "position": pos, "scale": scale, "components": [c]}
    if rot: o["rotation"] = rot
    if children: o["children"] = children
    return o


def empty(name, pos, children=None):
    o = {"name": name, "position": pos, "components": []}
    if children: o["children"] = children
    return o


def base(color, h=0.35, w=0.8, shape="cylinder"):
    return part("Base", shape, color, [0, h / 2, 0], [w, h, w], shadow=True)


def turret(y, head, barrel=None, muzzles=((0, 0, 0.55),)):
    """A turning head at height y; the barrel (if any) pitches; shoot points sit at the muzzles."""
    pitch_children = ([barrel] if barrel else []) + [empty("Muzzle%d" % i, list(m)) for i, m in enumerate(muzzles)]
    return empty("Turret", [0, y, 0], [head, empty("Barrel", [0, 0, 0], pitch_children)])


def vis(prefab, duration=1.0):
    return {"obj": {"prefab": "visuals/" + prefab}, "autoDestroy": True, "duration": duration}


def stats(cost, sell, **kw):
    s = {"cost": cost, "sellValue": sell, "buildDuration": kw.pop("build", 1.0),
         "sellDuration": kw.pop("sellDur", 0.5)}
    s.update(kw)
    return s


# Upgrades cost crystal: every level above the first asks for at least this much of the second
# resource, so crystal is what a defence grows with and none of it lies idle.
UPGRADE_CRYSTAL = 2


def tower(fname, unit, children, turret_refs=True, muzzles=1):
    for level in unit.get("statsList", [])[1:]:
        level["cost"][1] = max(level["cost"][1], UPGRADE_CRYSTAL)
    comp = {"type": "UnitTower", "effectBuilding": vis("BuildDust", 1.0), "effectBuilt": vis("BuildFlash", 0.6),
            "effectSold": vis("BuildDust", 1.0), "effectDestroyed": vis("Wreck", 1.5)}
    if turret_refs:
        comp.update({"turretPivot": {"ref": "Turret"}, "barrelPivot": {"ref": "Turret/Barrel"},
                     "shootPoint": [{"ref": "Turret/Barrel/Muzzle%d" % i} for i in range(muzzles)]})
    comp["targetPoint"] = {"ref": "Aim"}
    comp.update(unit)
    obj = {"name": fname, "layer": 28, "components": [comp, {"type": "SphereCollider", "radius": 0.45,
                                                               "center": [0, 0.4, 0]}],
           "children": children + [empty("Aim", [0, 0.45, 0])]}
    write(TOWERS, fname, obj)


# ---- visuals: short-lived pooled effects -----------------------------------------------------------

def burst(name, color, count=14, speed=2.0, life=0.5, size=0.12, gravity=0.0, radius=0.2, additive=True):
    write(VISUALS, name, {"name": name, "components": [{
        "type": "ParticleEffect", "playOnAwake": True, "loop": False, "duration": 0.1, "burstCount": count,
        "maxParticles": count, "spreadAngle": 180, "shapeRadius": radius, "startLifetime": life,
        "startSpeed": speed, "speedVariation": 0.4, "startSize": size, "startColor": color,
        "endColor": color[:7] + "00", "gravity": gravity, "additive": additive}]})


def ring(name, color, size):
    write(VISUALS, name, {"name": name, "components": [], "children": [
        part("Ring", "cylinder", color, [0, 0.05, 0], [size, 0.04, size], emission=color[:7])]})


burst("BuildDust", "#c9b48acc", count=16, speed=1.2, life=0.8, size=0.2, gravity=-1, radius=0.4, additive=False)
burst("BuildFlash", "#fff3b0ff", count=20, speed=3.0, life=0.4, size=0.1)
burst("Wreck", "#5a4a3aff", count=24, speed=2.5, life=0.9, size=0.16, gravity=-4, additive=False)
burst("CoinBurst", "#ffd84aff", count=10, speed=1.8, life=0.7, size=0.12, gravity=-3)
burst("MineBlast", "#ff8a3aff", count=30, speed=4.0, life=0.5, size=0.18)
burst("SpikeJab", "#d0d0d0ff", count=8, speed=1.5, life=0.3, size=0.08)
ring("PulseRing", "#8ae0ffaa", 4.0)

# creeps (scripts/make_creep_templates.py names them): spawn, destruction, arrival, the Emberling's pulse
burst("CreepSpawnPuff", "#e6e2d8cc", count=12, speed=1.0, life=0.5, size=0.14, gravity=-0.5, radius=0.3,
      additive=False)
burst("CreepBurst", "#c8463cff", count=18, speed=2.2, life=0.6, size=0.12, gravity=-3)
burst("CreepArrive", "#b080ffff", count=16, speed=1.5, life=0.6, size=0.12, gravity=1)
ring("EmberPulse", "#ff8a3aaa", 4.0)
# status effects (DB/EffectDB.json names them): shown where an effect lands
burst("ChillSpark", "#bfefffff", count=10, speed=1.2, life=0.4, size=0.08)
burst("StunStars", "#fff080ff", count=8, speed=0.8, life=0.6, size=0.1, gravity=1)
burst("PoisonPuff", "#7fd04acc", count=10, speed=0.8, life=0.7, size=0.12, gravity=0.5, additive=False)
burst("EmpowerGlow", "#ff9040ff", count=10, speed=1.0, life=0.5, size=0.1, gravity=1.5)
burst("HasteGlow", "#80ffb0ff", count=10, speed=1.0, life=0.5, size=0.1, gravity=1.5)
burst("RallyGlow", "#d080ffff", count=8, speed=0.8, life=0.5, size=0.1, gravity=1.5)
burst("RegenGlow", "#60e060ff", count=8, speed=0.6, life=0.6, size=0.1, gravity=1.5)

# ---- tower templates --------------------------------------------------------------------------------
# prefabIDs are positions in DB/TowerDB.json; ids 12 and 13 are reached only by replacing upgrades.
# Resources: [gold, crystal].

tower("Cannon", {
    "prefabID": 0, "unitName": "Cannon", "icon": "tower_cannon", "desp": "Fires straight shells at the leading creep",
    "shootObject": {"prefab": "shots/Bullet"},
    "upgradeTowerList": [{"prefab": "towers/GreatCannon"}],
    "statsList": [
        stats([50, 0], [30, 0], hp=12, damageMin=4, damageMax=6, attackRange=3.2, cooldown=0.8, damageType=0),
        stats([45, 0], [60, 0], hp=16, damageMin=6, damageMax=9, attackRange=3.6, cooldown=0.7, damageType=0)]},
    [base("#6d6a63"), turret(0.5, part("Head", "box", "#8a5a3c", [0, 0, 0], [0.5, 0.3, 0.5]),
                             part("Tube", "cylinder", "#3a3a3a", [0, 0, 0.3], [0.16, 0.5, 0.16], rot=[90, 0, 0]))])

tower("Mortar", {
    "prefabID": 1, "unitName": "Mortar", "icon": "tower_mortar", "desp": "Lobs shells that burst on the ground",
    "targetGroup": 1, "shootObject": {"prefab": "shots/Shell"}, "snapAiming": True,
    "statsList": [
        stats([70, 0], [40, 0], hp=12, damageMin=4, damageMax=6, aoeRange=1.0, attackRange=4.5, cooldown=1.8,
              damageType=2),
        stats([60, 0], [75, 0], hp=16, damageMin=6, damageMax=9, aoeRange=1.3, attackRange=5, cooldown=1.6,
              damageType=2)]},
    # low and wide, with a fat mortar tube standing almost upright: squat beside the long-barrelled
    # cannon and the tall catapult frame
    [base("#55606b", h=0.22, w=1.0, shape="box"),
     part("Sandbags", "cylinder", "#8a7d5c", [0, 0.3, 0], [0.85, 0.16, 0.85]),
     turret(0.38, part("Ring", "cylinder", "#4a5a44", [0, 0, 0], [0.5, 0.12, 0.5]),
            part("Tube", "cylinder", "#262626", [0, 0.2, 0.05], [0.4, 0.45, 0.4], rot=[20, 0, 0]),
            muzzles=((0, 0.45, 0.15),))])

tower("Catapult", {
    "prefabID": 2, "unitName": "Catapult", "icon": "tower_catapult", "desp": "Hurls boulders on a high curve",
    "targetGroup": 1, "shootObject": {"prefab": "shots/CurveShell"},
    "statsList": [
        stats([80, 0], [45, 0], hp=14, damageMin=7, damageMax=10, aoeRange=0.8, attackRange=5.5, cooldown=2.4,
              damageType=2),
        stats([70, 0], [85, 0], hp=18, damageMin=10, damageMax=14, aoeRange=1.0, attackRange=6, cooldown=2.1,
              damageType=2)]},
    # a tall open frame of two posts with the throwing arm raised between them
    [base("#7a5b3a", h=0.12, w=0.95, shape="box"),
     part("PostL", "box", "#5e4124", [-0.36, 0.55, 0], [0.09, 0.9, 0.09]),
     part("PostR", "box", "#5e4124", [0.36, 0.55, 0], [0.09, 0.9, 0.09]),
     part("Axle", "box", "#9b7448", [0, 0.95, 0], [0.8, 0.07, 0.07]),
     turret(0.95, part("Hub", "box", "#9b7448", [0, 0, 0], [0.16, 0.16, 0.16]),
            part("Arm", "box", "#5e4124", [0, 0.25, -0.2], [0.08, 0.08, 0.7], rot=[-45, 0, 0]),
            muzzles=((0, 0.48, -0.45),))])

tower("Prism", {
    "prefabID": 3, "unitName": "Prism", "icon": "tower_prism", "desp": "A crystal that burns creeps with a beam",
    "shootObject": {"prefab": "shots/Beam"},
    "statsList": [
        stats([55, 1], [30, 1], hp=10, damageMin=3, damageMax=4, attackRange=3.5, cooldown=0.6, damageType=1),
        stats([50, 1], [55, 2], hp=13, damageMin=5, damageMax=6, attackRange=4, cooldown=0.5, damageType=1)]},
    # a square plinth under a tall crystal turned on its edge
    [base("#e0e0ea", h=0.2, w=0.8, shape="box"),
     turret(0.75, part("Crystal", "box", "#b070ff", [0, 0, 0], [0.32, 0.95, 0.32], rot=[0, 45, 0],
                       emission="#5020a0"),
            muzzles=((0, 0.5, 0),))])

tower("FrostSpire", {
    "prefabID": 4, "unitName": "Frost Spire", "icon": "tower_frost", "desp": "Chills creeps: they walk at 60 %",
    "shootObject": {"prefab": "shots/FrostBurst"},
    "statsList": [
        stats([45, 0], [25, 0], hp=10, damageMin=1, damageMax=2, attackRange=3.2, cooldown=1.0, damageType=0,
              effectOnHitIDList=[0]),
        stats([40, 1], [45, 0], hp=13, damageMin=2, damageMax=3, attackRange=3.8, cooldown=0.8, damageType=0,
              effectOnHitIDList=[0])]},
    # a cluster of ice shards leaning out from a low round base
    [base("#9fc4d8", h=0.2, w=0.9),
     part("ShardL", "cone", "#b8e4f8", [-0.25, 0.4, 0], [0.25, 0.5, 0.25], rot=[0, 0, 25]),
     part("ShardR", "cone", "#b8e4f8", [0.25, 0.4, 0], [0.25, 0.5, 0.25], rot=[0, 0, -25]),
     turret(0.55, part("Shard", "cone", "#d8f4ff", [0, 0, 0], [0.3, 0.6, 0.3], emission="#4090c0"),
            muzzles=((0, 0.35, 0),))])

tower("Tesla", {
    "prefabID": 5, "unitName": "Tesla Coil", "icon": "tower_tesla", "desp": "Lightning strikes two creeps at once",
    "shootObject": {"prefab": "shots/Lightning"}, "targetCountPerAttack": 2,
    "unlockUpgradeViaPerk": True, "upgradeTowerList": [{"prefab": "towers/StormSpire"}],
    "statsList": [
        stats([75, 1], [40, 1], hp=10, damageMin=3, damageMax=6, attackRange=3.0, cooldown=1.2, damageType=1),
        stats([65, 1], [75, 2], hp=14, damageMin=5, damageMax=8, attackRange=3.4, cooldown=1.0, damageType=1)]},
    # a thin coil through two wide copper discs, the orb high on top
    [base("#3d4450", h=0.15, w=0.6),
     part("Coil", "cylinder", "#b87333", [0, 0.6, 0], [0.16, 0.9, 0.16]),
     part("DiscLow", "cylinder", "#c88343", [0, 0.5, 0], [0.7, 0.05, 0.7]),
     part("DiscHigh", "cylinder", "#c88343", [0, 0.85, 0], [0.5, 0.05, 0.5]),
     turret(1.2, part("Orb", "sphere", "#9ad8ff", [0, 0, 0], [0.3, 0.3, 0.3], emission="#2a7ab0"),
            muzzles=((0, 0.1, 0),))])

tower("PulseTower", {
    "prefabID": 6, "unitName": "Pulse Tower", "icon": "tower_pulse", "desp": "Shakes every creep around it",
    "towerType": 1, "isTurret": False, "isAOE": True, "shootPoint": [{"ref": "Top"}],
    "shootEffObj_AOE": vis("PulseRing", 0.4),
    "statsList": [
        stats([60, 0], [35, 0], hp=14, damageMin_AOE=2, damageMax_AOE=3, attackRange_AOE=2.0, cooldown_AOE=1.4,
              damageType=2),
        stats([55, 0], [65, 0], hp=18, damageMin_AOE=3, damageMax_AOE=5, attackRange_AOE=2.4, cooldown_AOE=1.2,
              damageType=2)]},
    # a round stepped drum, widest at the ground
    [base("#6b4a7a", h=0.2, w=0.95),
     part("Step", "cylinder", "#8a5a9a", [0, 0.3, 0], [0.7, 0.2, 0.7]),
     part("Drum", "cylinder", "#c080e0", [0, 0.45, 0], [0.45, 0.15, 0.45], emission="#402050"),
     empty("Top", [0, 0.55, 0])], turret_refs=False)

tower("Beacon", {
    "prefabID": 7, "unitName": "War Beacon", "icon": "tower_beacon", "desp": "Towers around it hit 25 % harder",
    "towerType": 2, "isTurret": False, "isSupport": True,
    "statsList": [
        stats([60, 2], [35, 1], hp=10, attackRange_Support=2.5, effectOnHitIDList_Support=[3]),
        stats([50, 2], [60, 2], hp=13, attackRange_Support=3.2, effectOnHitIDList_Support=[3, 4])]},
    [base("#8a7a5a", h=0.2, w=0.6),
     part("Pole", "cylinder", "#5a4a30", [0, 0.6, 0], [0.1, 1.0, 0.1]),
     part("Flame", "sphere", "#ffb030", [0, 1.15, 0], [0.25, 0.3, 0.25], emission="#ff7000")], turret_refs=False)

tower("Mint", {
    "prefabID": 8, "unitName": "Crystal Mint", "icon": "tower_mint", "desp": "Pays gold and crystal during waves",
    "towerType": 3, "isTurret": False, "isResource": True, "shootPoint": [{"ref": "Top"}],
    "shootEffObj_Resource": vis("CoinBurst", 0.8),
    "statsList": [
        stats([80, 0], [50, 0], hp=10, cooldown_Rsc=8, rscGain=[10, 1]),
        stats([70, 0], [90, 0], hp=13, cooldown_Rsc=7, rscGain=[15, 2])]},
    # a small strongbox under a large gem
    [base("#b8a070", h=0.3, w=0.55, shape="box"),
     part("Gem", "sphere", "#60e0c0", [0, 0.62, 0], [0.5, 0.55, 0.5], emission="#208060"),
     empty("Top", [0, 0.9, 0])], turret_refs=False)

tower("SpikeTrap", {
    "prefabID": 9, "unitName": "Spike Trap", "icon": "tower_spikes", "desp": "Venomed spikes jab and poison whatever walks over them",
    "towerType": 4, "isTurret": False, "isMine": True, "destroyOnTrigger": False, "targetGroup": 1,
    "shootPoint": [{"ref": "Top"}], "shootEffObj_Mine": vis("SpikeJab", 0.4), "canBeTargeted": False,
    "statsList": [
        stats([30, 0], [15, 0], hp=8, damageMin_Mine=3, damageMax_Mine=4, aoeRange_Mine=0.6, cooldown_Mine=1.2,
              damageType=1, effectOnHitIDList_Mine=[2]),
        stats([30, 0], [30, 0], hp=10, damageMin_Mine=5, damageMax_Mine=6, aoeRange_Mine=0.7, cooldown_Mine=1.0,
              damageType=1, effectOnHitIDList_Mine=[2])]},
    [part("Plate", "box", "#6a6a6a", [0, 0.03, 0], [0.8, 0.06, 0.8]),
     part("Spike1", "cone", "#d0d0d0", [0.2, 0.15, 0.2], [0.12, 0.2, 0.12]),
     part("Spike2", "cone", "#d0d0d0", [-0.2, 0.15, -0.2], [0.12, 0.2, 0.12]),
     part("Spike3", "cone", "#d0d0d0", [0.2, 0.15, -0.2], [0.12, 0.2, 0.12]),
     part("Spike4", "cone", "#d0d0d0", [-0.2, 0.15, 0.2], [0.12, 0.2, 0.12]),
     empty("Top", [0, 0.2, 0])], turret_refs=False)

tower("BlastMine", {
    "prefabID": 10, "unitName": "Blast Mine", "icon": "tower_mine", "desp": "Goes off once under a creep",
    "towerType": 4, "isTurret": False, "isMine": True, "destroyOnTrigger": True, "targetGroup": 1,
    "shootPoint": [{"ref": "Top"}], "shootEffObj_Mine": vis("MineBlast", 0.6), "canBeTargeted": False,
    "statsList": [
        stats([25, 0], [10, 0], hp=5, damageMin_Mine=14, damageMax_Mine=18, aoeRange_Mine=1.4, damageType=2),
        stats([25, 0], [20, 0], hp=6, damageMin_Mine=22, damageMax_Mine=26, aoeRange_Mine=1.7, damageType=2)]},
    [part("Shell", "sphere", "#4a4a30", [0, 0.06, 0], [0.45, 0.12, 0.45]),
     part("Fuse", "cylinder", "#ff4020", [0, 0.15, 0], [0.06, 0.08, 0.06], emission="#a01000"),
     empty("Top", [0, 0.15, 0])], turret_refs=False)

tower("Wall", {
    "prefabID": 11, "unitName": "Wall", "icon": "tower_wall", "desp": "Blocks a tile; creeps walk around it",
    "towerType": 5, "isTurret": False,
    "statsList": [stats([10, 0], [5, 0], hp=20), stats([15, 0], [15, 0], hp=40)]},
    [part("Block", "box", "#a89c88", [0, 0.3, 0], [0.9, 0.6, 0.9], shadow=True),
     part("Cap", "box", "#8c8070", [0, 0.65, 0], [0.95, 0.1, 0.95])], turret_refs=False)

tower("GreatCannon", {
    "prefabID": 12, "unitName": "Great Cannon", "icon": "tower_greatcannon", "hideInInspector": True,
    "desp": "Two barrels, heavier shells", "shootObject": {"prefab": "shots/Bullet"},
    "statsList": [
        stats([90, 3], [100, 0], hp=20, damageMin=7, damageMax=10, attackRange=4, cooldown=0.6, damageType=0),
        stats([80, 0], [140, 0], hp=26, damageMin=10, damageMax=14, attackRange=4.4, cooldown=0.5, damageType=0)]},
    [base("#5a5750", h=0.45, w=1.0, shape="box"), turret(0.65, part("Head", "box", "#6e3f24", [0, 0, 0], [0.65, 0.35, 0.6]),
                                    part("Tubes", "box", "#2a2a2a", [0, 0, 0.35], [0.45, 0.14, 0.55]),
                                    muzzles=((-0.13, 0, 0.65), (0.13, 0, 0.65)))], muzzles=2)

tower("StormSpire", {
    "prefabID": 13, "unitName": "Storm Spire", "icon": "tower_storm", "hideInInspector": True,
    "desp": "Lightning that leaps between three creeps; at most two stand on a field",
    "shootObject": {"prefab": "shots/Lightning"}, "targetCountPerAttack": 3, "limitInScene": 2,
    "statsList": [
        stats([100, 3], [100, 3], hp=16, damageMin=6, damageMax=10, attackRange=3.8, cooldown=0.9, damageType=1),
        stats([90, 3], [150, 5], hp=20, damageMin=9, damageMax=13, attackRange=4.2, cooldown=0.8, damageType=1)]},
    [base("#2c3240", h=0.35, w=0.8),
     part("Spire", "cone", "#7090ff", [0, 0.8, 0], [0.35, 0.9, 0.35], emission="#2040a0"),
     turret(1.35, part("Orb", "sphere", "#c0e8ff", [0, 0, 0], [0.35, 0.35, 0.35], emission="#4090ff"),
            muzzles=((0, 0.1, 0),))])


ORDER = ["Cannon", "Mortar", "Catapult", "Prism", "FrostSpire", "Tesla", "PulseTower", "Beacon", "Mint",
         "SpikeTrap", "BlastMine", "Wall", "GreatCannon", "StormSpire"]
with open('assets/DB/TowerDB.json', 'w') as f:
    json.dump({"kind": "Tower_DB", "towerList": [{"prefab": "towers/" + n} for n in ORDER]}, f, indent=2)
    f.write('\n')
