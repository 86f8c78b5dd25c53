// Creep_DB: the creep templates of the game ("DB/CreepDB"), each named in the file by its template
// path ({"prefab": "creeps/Grunt"}); objList holds the templates' objects in the same order.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/ContentDB.hpp"
#include "game/paths/UnitCreep.hpp"

#include <vector>

namespace Zelvorn {

struct Creep_DB : UnitDB<Creep_DB, UnitCreep> {
    static constexpr const char* kResourcePath = "DB/CreepDB";
    static constexpr const char* kName = "Creep_DB";
    static constexpr const char* kItemKind = "creep template";

    std::vector<engine::Ref<UnitCreep>> creepList;
    std::vector<engine::Ref<engine::GameObject>> objList;

    template <class Ar> void Fields(Ar& ar) {
        ar("creepList", creepList);
        ar("objList", objList);
        ar("copiedFromOldDB", copiedFromOldDB);
    }
    static std::vector<engine::Ref<UnitCreep>>& ContentList(Creep_DB& db) { return db.creepList; }

    // Creeps are looked up by index (GetItem, GetPrefabIndex), not by id.
    static UnitCreep* GetPrefab(int pID) = delete;
};

} // namespace Zelvorn
