# Writes the creep templates under assets/prefabs/creeps/. Run from the repository root.
# The visuals they name are written by scripts/make_tower_templates.py.
import json, os
out = 'assets/prefabs/creeps'


def vis(prefab, duration):
    return {"obj": {"prefab": "visuals/" + prefab}, "autoDestroy": True, "duration": duration}


def part(name, shape, color, pos, scale, shadow=False, emission=None):
    mat = {"color": color}
    if emission: mat["emissionColor"] = emission
    c = {"type": "MeshRenderer", "shape": shape, "material": mat}
    if shadow: c["castShadow"] = True
    return {"name": name, "position": pos, "scale": scale, "components": [c]}

def creep(fname, unit, children):
    unit = dict(unit)
    comp = {"type": "UnitCreep", "effectSpawn": vis("CreepSpawnPuff", 0.6), "effectDestroyed": vis("CreepBurst", 0.8),
            "effectDestination": vis("CreepArrive", 0.8), "soundDestroyed": "creep_death"}
    comp.update(unit)
    obj = {"name": fname, "components": [comp], "children": children}
    with open(os.path.join(out, fname + ".json"), "w") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")

def body(color, h=0.5, w=0.45, shape="box", y=None):
    y = h / 2 if y is None else y
    return part("Body", shape, color, [0, y, 0], [w, h, w], shadow=True)

def head(color, y, s=0.3):
    return part("Head", "sphere", color, [0, y, 0], [s, s, s])

# ground: the plain foot soldier
creep("Grunt", {
    "prefabID": 0, "unitName": "Grunt", "icon": "creep_grunt", "desp": "A foot soldier in plain armour",
    "unitRadius": 0.3, "statsList": [{"hp": 12, "speed": 2, "armorType": 0}], "rscGainOnDestroyed": [5, 0],
}, [body("#b5523b"), head("#e8c39e", 0.65)])

# flying: takes the bypass over platforms
creep("Bat", {
    "prefabID": 1, "unitName": "Bat", "icon": "creep_bat", "desp": "Flies straight over the build platforms",
    "flying": True, "unitRadius": 0.3, "statsList": [{"hp": 8, "speed": 2.6, "armorType": 0}],
    "rscGainOnDestroyed": [4, 0],
}, [part("Body", "sphere", "#4a3b5c", [0, 1.3, 0], [0.35, 0.3, 0.35], shadow=True),
    part("WingL", "box", "#6b5a80", [-0.35, 1.35, 0], [0.45, 0.05, 0.25]),
    part("WingR", "box", "#6b5a80", [0.35, 1.35, 0], [0.45, 0.05, 0.25])])

# shielded: a shield that regenerates after a short stagger
creep("Warden", {
    "prefabID": 2, "unitName": "Warden", "icon": "creep_warden", "desp": "Carries a regenerating shield",
    "unitRadius": 0.3, "statsList": [{"hp": 14, "sh": 10, "shRegen": 2, "shStagger": 2, "speed": 1.8}],
    "rscGainOnDestroyed": [8, 0],
}, [body("#3f6ea8"), head("#e8c39e", 0.65),
    part("Shield", "sphere", "#7fd8ff", [0, 0.4, 0], [0.75, 0.75, 0.75], emission="#1a4a66")])

# armoured: plate armour, slow and tough
creep("Knight", {
    "prefabID": 3, "unitName": "Knight", "icon": "creep_knight", "desp": "Plate armour shrugs off piercing shots",
    "unitRadius": 0.35, "statsList": [{"hp": 30, "speed": 1.4, "armorType": 1, "dmgReduc": 0.2}],
    "rscGainOnDestroyed": [10, 0],
}, [body("#8a8f99", h=0.6, w=0.55), part("Helm", "cone", "#c0c6cf", [0, 0.8, 0], [0.4, 0.35, 0.4])])

# regenerating: carries the Regeneration effect (DB/EffectDB.json) for as long as it lives
creep("Troll", {
    "prefabID": 4, "unitName": "Troll", "icon": "creep_troll", "desp": "Regenerates its wounds",
    "unitRadius": 0.35, "statsList": [{"hp": 24, "speed": 1.6}], "carriedEffectIDList": [6],
    "rscGainOnDestroyed": [9, 0],
}, [body("#5f8f4e", h=0.7, w=0.55, shape="cylinder"), head("#7fae6a", 0.85, 0.35)])

# support: hastens the creeps around it
creep("Shaman", {
    "prefabID": 5, "unitName": "Shaman", "icon": "creep_shaman", "desp": "Hastens nearby creeps",
    "creepType": 3, "isSupport": True, "unitRadius": 0.3,
    "statsList": [{"hp": 16, "speed": 1.8, "attackRange_Support": 2.5, "effectOnHitIDList_Support": [5]}],
    "rscGainOnDestroyed": [8, 2],
}, [body("#a86ac7", shape="cone", h=0.7), head("#f0d060", 0.8, 0.22)])

# spawner: releases spiderlings while it walks
creep("Broodmother", {
    "prefabID": 6, "unitName": "Broodmother", "icon": "creep_brood", "desp": "Releases spiderlings as it walks",
    "creepType": 4, "isSpawner": True, "unitRadius": 0.4,
    "statsList": [{"hp": 28, "speed": 1.2}], "rscGainOnDestroyed": [12, 0],
    "spawnerPrefab": {"prefab": "creeps/Spiderling"}, "spawnerCount": 2, "cooldown_Spawner": 4,
    "spawnerOverride": {"mulHP": -1, "mulSH": -1, "mulSpd": -1, "mulExp": -1, "mulRsc": -1},
}, [part("Body", "sphere", "#3b2a2a", [0, 0.3, 0], [0.7, 0.5, 0.8], shadow=True), head("#c23b3b", 0.45, 0.2)])

creep("Spiderling", {
    "prefabID": 10, "unitName": "Spiderling", "icon": "creep_spiderling", "desp": "Small, quick and many",
    "unitRadius": 0.2, "statsList": [{"hp": 4, "speed": 2.8}], "rscGainOnDestroyed": [1, 0],
}, [part("Body", "sphere", "#5a3a3a", [0, 0.15, 0], [0.3, 0.2, 0.35], shadow=True)])

# split-on-death: bursts into two slimelets
creep("Slime", {
    "prefabID": 7, "unitName": "Slime", "icon": "creep_slime", "desp": "Splits in two when destroyed",
    "unitRadius": 0.35, "statsList": [{"hp": 20, "speed": 1.6}], "rscGainOnDestroyed": [6, 0],
    "spawnOnDestroyed": {"prefab": "creeps/Slimelet"}, "sodCount": 2,
    "sodOverride": {"mulHP": 0.5, "mulSH": -1, "mulSpd": 1.2, "mulExp": 0.5, "mulRsc": 0.5},
}, [part("Body", "sphere", "#6fd16f", [0, 0.3, 0], [0.65, 0.6, 0.65], shadow=True)])

creep("Slimelet", {
    "prefabID": 11, "unitName": "Slimelet", "icon": "creep_slimelet", "desp": "What is left of a slime",
    "unitRadius": 0.2, "statsList": [{"hp": 8, "speed": 1.9}], "rscGainOnDestroyed": [2, 0],
}, [part("Body", "sphere", "#8ee08e", [0, 0.18, 0], [0.35, 0.35, 0.35], shadow=True)])

# turret: stops to shoot at towers
creep("Crossbowman", {
    "prefabID": 8, "unitName": "Crossbowman", "icon": "creep_crossbow", "desp": "Stops to shoot at towers",
    "creepType": 1, "isTurret": True, "stopToAttack": True, "attackLimitPerStop": 3, "stopToAttackCooldown": 3,
    "unitRadius": 0.3, "turretPivot": {"ref": "Turret"}, "shootPoint": [{"ref": "Turret/Muzzle"}],
    "shootObject": {"prefab": "shots/Bolt"},
    "statsList": [{"hp": 18, "speed": 1.7, "damageMin": 1, "damageMax": 2, "attackRange": 3, "cooldown": 1.5,
                    "damageType": 1}],
    "rscGainOnDestroyed": [9, 0],
}, [body("#8c6a3f"),
    {"name": "Turret", "position": [0, 0.6, 0], "components": [],
     "children": [part("Bow", "box", "#4a3520", [0, 0, 0.15], [0.5, 0.08, 0.1]),
                  {"name": "Muzzle", "position": [0, 0, 0.35], "components": []}]}])

# area: pulses damage at towers around it
creep("Emberling", {
    "prefabID": 9, "unitName": "Emberling", "icon": "creep_ember", "desp": "Scorches the towers around it",
    "creepType": 2, "isAOE": True, "unitRadius": 0.3,
    "statsList": [{"hp": 16, "speed": 1.8, "damageMin_AOE": 1, "damageMax_AOE": 2, "attackRange_AOE": 2,
                    "cooldown_AOE": 3, "damageType": 2}], "shootEffObj_AOE": vis("EmberPulse", 0.4),
    "rscGainOnDestroyed": [8, 0],
}, [part("Body", "sphere", "#e0642a", [0, 0.3, 0], [0.5, 0.5, 0.5], shadow=True, emission="#803010"),
    part("Flame", "cone", "#ffc040", [0, 0.7, 0], [0.3, 0.4, 0.3], emission="#806010")])

# boss: a walking hill of stone, slow and huge; blast breaks it, arrows and bolts glance off
creep("Golem", {
    "prefabID": 12, "unitName": "Golem", "icon": "creep_golem", "desp": "A boss of living stone: blast breaks it",
    "unitRadius": 0.6, "statsList": [{"hp": 260, "speed": 0.9, "armorType": 2, "dmgReduc": 0.1}],
    "rscGainOnDestroyed": [60, 3], "lifeLostOnDestination": 5,
}, [body("#7d776c", h=1.1, w=0.95), head("#a39d90", 1.35, 0.55),
    part("ArmL", "box", "#6a655b", [-0.62, 0.6, 0], [0.3, 0.8, 0.3]),
    part("ArmR", "box", "#6a655b", [0.62, 0.6, 0], [0.3, 0.8, 0.3]),
    part("Eyes", "box", "#ffb040", [0, 1.4, 0.26], [0.3, 0.06, 0.05], emission="#ff8000")])
