// The records of a wave save file: one GameSaveData per file, with its towers and ability cooldowns.
// Fields are written in declaration order, which is the key order of the file. The tower record
// carries four fields after the original ones (level, rotation, targetingDir, typeID); a file without
// them reads level 0, no rotation, direction 0 and typeID -1, so older files still load. Likewise the
// game record ends with the perk points and bought perks, then the ability pool; the ability record
// ends with its uses. A file without them restores no perks, or leaves the pool and the uses as the
// reloaded level starts them.
// Reading goes through the guarded JSON parser (nesting and size limits, every parser error caught);
// a file that is not a save (wrong type, missing lists, a list longer than a level can fill) is
// refused as a whole, while a record whose values are out of range is dropped on its own by the
// restore. The limits and their reasons are in docs/limits.md.
#pragma once

#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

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
