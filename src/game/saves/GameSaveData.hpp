// The records of a wave save file: one GameSaveData per file, with its towers and ability cooldowns.
// Fields are written in declaration order, which is the key order of the file. The tower record
// carries four fields after the original ones (level, rotation, targetingDir, typeID); a file without
// them reads level 0, no rotation, direction 0 and typeID -1, so older files still load. Likewise the
// game record ends with the perk points and bought perks, then the ability pool; the ability record
// ends with its uses. A file without them restores no perks, or leaves the pool and the uses as the
// reloaded level starts them. Last come the fields of an exact resume (each tower's combat state, the
// random source, the count-down, the generated waves ahead, the player's own state); a file without
// them resumes as before they were written.
// Reading goes through the guarded JSON parser (nesting and size limits, every parser error caught);
// a file that is not a save (wrong type, missing lists, a list longer than a level can fill) is
// refused as a whole, while a record whose values are out of range is dropped on its own by the
// restore. The limits and their reasons are in docs/limits.md.
#pragma once

#include "engine/io/Serialize.hpp" // Required for: the Fields visitor
#include "game/units/Stats.hpp"    // an effect's stat block

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelvorn {

// A position as the file writes it: an object with the keys x, y and z.
struct SaveVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    template <class Ar> void Fields(Ar& ar) {
        ar("x", x);
        ar("y", y);
        ar("z", z);
    }
};

// An active status effect on a unit: the effect database entry it came from and how far it has run.
struct EffectSaveData {
    int prefabID = -1;
    int ID = 0;
    int srcType = 4; // Effect::_SrcType, None
    int srcPrefabID = 0;
    bool fromSupport = false;
    int stack = 1;
    bool ignoreSource = false;
    bool stackable = false;
    float duration = 0;
    float durationRemain = 0;
    int effType = 1; // Effect::_EffType, Multiplier
    bool stun = false;
    Stats stats;

    template <class Ar> void Fields(Ar& ar) {
        ar("prefabID", prefabID);
        ar("ID", ID);
        ar("srcType", srcType);
        ar("srcPrefabID", srcPrefabID);
        ar("fromSupport", fromSupport);
        ar("stack", stack);
        ar("ignoreSource", ignoreSource);
        ar("stackable", stackable);
        ar("duration", duration);
        ar("durationRemain", durationRemain);
        ar("effType", effType);
        ar("stun", stun);
        ar("stats", stats);
    }
};

// The combat state of a unit beyond hit points and shield: what an exact resume needs. `saved` is
// false in files written before it, which leave the unit's cooldowns and effects as it starts them.
struct UnitStateSaveData {
    bool saved = false;
    float shStagger = 0;
    float cooldown = 0;
    float cooldownAOE = 0;
    float cooldownMine = 0;
    float cooldownRsc = 0;
    bool aimed = false;
    float aimCD = 0;
    bool turretShifted = false;
    std::vector<float> turretRotation; // x, y, z, w of the turret pivot's local rotation; empty: none
    std::vector<float> barrelRotation; // the same for the barrel pivot
    std::vector<EffectSaveData> effects;

    template <class Ar> void Fields(Ar& ar) {
        ar("saved", saved);
        ar("shStagger", shStagger);
        ar("cooldown", cooldown);
        ar("cooldownAOE", cooldownAOE);
        ar("cooldownMine", cooldownMine);
        ar("cooldownRsc", cooldownRsc);
        ar("aimed", aimed);
        ar("aimCD", aimCD);
        ar("turretShifted", turretShifted);
        ar("turretRotation", turretRotation);
        ar("barrelRotation", barrelRotation);
        ar("effects", effects);
    }
};

struct TowerSaveData {
    int prefabID = -1;
    SaveVector3 position;
    int nodeID = -1;
    int instanceID = -1;
    int targetMode = 0;
    float constructRemained = 0;
    float constructDuration = 0;
    int constructState = 0; // Build 0, Sell 1, Upgrade 2
    float hp = 0;
    float sh = 0;
    // added after the original fields; absent in older files
    int level = 0;        // index into the tower's stats list
    SaveVector3 rotation; // Euler angles in degrees
    float targetingDir = 0;
    int typeID = -1;
    UnitStateSaveData unit;

    template <class Ar> void Fields(Ar& ar) {
        ar("prefabID", prefabID);
        ar("position", position);
        ar("nodeID", nodeID);
        ar("instanceID", instanceID);
        ar("targetMode", targetMode);
        ar("constructRemained", constructRemained);
        ar("constructDuration", constructDuration);
        ar("constructState", constructState);
        ar("hp", hp);
        ar("sh", sh);
        ar("level", level);
        ar("rotation", rotation);
        ar("targetingDir", targetingDir);
        ar("typeID", typeID);
        ar("unit", unit);
    }
};

struct AbilitySaveData {
    int instanceID = -1;
    float currentCD = 0;
    // added after the original fields; absent in older files
    int useCount = -1; // uses so far; -1: not saved

    template <class Ar> void Fields(Ar& ar) {
        ar("instanceID", instanceID);
        ar("currentCD", currentCD);
        ar("useCount", useCount);
    }
};

// A generated wave not yet started, made again on resume from where the random source stood.
struct GeneratedWaveSaveData {
    int waveIdx = -1;
    unsigned randomSeed = 0;
    long long randomDraws = 0;

    template <class Ar> void Fields(Ar& ar) {
        ar("waveIdx", waveIdx);
        ar("randomSeed", randomSeed);
        ar("randomDraws", randomDraws);
    }
};

// The rest of what decides the game from the save on, so that a resume plays on exactly as the game
// did: the random source, the count-down, the creep numbering, regeneration carried between steps,
// the generated waves ahead and the built-in player's own state. `saved` is false in older files,
// which resume with the level's own count-down and a random source as it stands.
struct ResumeSaveData {
    bool saved = false;
    // No creep was alive, no shot in flight and no wave spawning: the file holds the whole game, and
    // a resume takes the count-down as it stood. Otherwise the first wave not cleared is played
    // again after the level's own count-down.
    bool settled = false;
    bool gameStarted = false; // the first wave had been called: units fight, count-downs run
    unsigned randomSeed = 0;
    long long randomDraws = 0;
    float timeToNextWave = -1;
    float timeToNextWaveFull = -1;
    bool readyToSpawn = true;
    int creepCount = 0; // creeps numbered so far
    float lifeRegenCached = 0;
    std::vector<float> rscRegenCached;
    float abilityRscRegenCache = 0;
    std::vector<GeneratedWaveSaveData> generatedWaves;
    engine::Json player; // the built-in player's state as it wrote it; null without one

    template <class Ar> void Fields(Ar& ar) {
        ar("saved", saved);
        ar("settled", settled);
        ar("gameStarted", gameStarted);
        ar("randomSeed", randomSeed);
        ar("randomDraws", randomDraws);
        ar("timeToNextWave", timeToNextWave);
        ar("timeToNextWaveFull", timeToNextWaveFull);
        ar("readyToSpawn", readyToSpawn);
        ar("creepCount", creepCount);
        ar("lifeRegenCached", lifeRegenCached);
        ar("rscRegenCached", rscRegenCached);
        ar("abilityRscRegenCache", abilityRscRegenCache);
        ar("generatedWaves", generatedWaves);
        ar("player", player);
    }
};

struct GameSaveData {
    // Largest save file read: a level of kMaxTowers towers writes less than half of it.
    static constexpr std::uintmax_t MaxFileBytes = 2u << 20;
    // Longest lists a save may hold, each far beyond what a level has: towers (one per build node),
    // abilities, resource types and perks (each bought once).
    static constexpr std::size_t kMaxTowers = 2000;
    static constexpr std::size_t kMaxAbilities = 1000;
    static constexpr std::size_t kMaxResources = 1000;
    static constexpr std::size_t kMaxPerks = 10000;

    std::vector<TowerSaveData> towers;
    std::vector<AbilitySaveData> abilities;
    float lastSaveTime = 0;
    std::string saveDateTime;
    std::string userLogin;
    int lives = 0;
    std::vector<int> resources;
    int levelNumber = 0;
    int waveNumber = 0;
    int difficulty = 0;
    int totalWaves = 0;
    // added after the original fields; absent in older files, which leave the perks as they are
    int perkPoints = -1;             // the perk manager's points; -1: the level had no perk manager
    std::vector<int> purchasedPerks; // prefabIDs of the perks bought, in purchase order
    int abilityRsc = -1;             // the ability pool; -1: not saved, or no ability manager
    ResumeSaveData resume;           // absent in older files

    template <class Ar> void Fields(Ar& ar) {
        ar("towers", towers);
        ar("abilities", abilities);
        ar("lastSaveTime", lastSaveTime);
        ar("saveDateTime", saveDateTime);
        ar("userLogin", userLogin);
        ar("lives", lives);
        ar("resources", resources);
        ar("levelNumber", levelNumber);
        ar("waveNumber", waveNumber);
        ar("difficulty", difficulty);
        ar("totalWaves", totalWaves);
        ar("perkPoints", perkPoints);
        ar("purchasedPerks", purchasedPerks);
        ar("abilityRsc", abilityRsc);
        ar("resume", resume);
    }

    // The pretty-printed file text.
    std::string ToJson() const;
    // The record in `text`, or nothing with the reason in `why` ("<file>: <problem>"). Never throws.
    // Refused: malformed or truncated JSON, limits exceeded, a root that is not an object, a list
    // field missing or of another type, any field of the wrong type.
    static std::optional<GameSaveData> Parse(std::string_view text, const std::string& file,
                                             std::string& why);
};

} // namespace Zelvorn
