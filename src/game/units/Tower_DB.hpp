// Tower_DB: the tower templates of the game ("DB/TowerDB"), each named in the file by its template
// path ({"prefab": "towers/Cannon"}); objList holds the templates' objects in the same order.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/ContentDB.hpp"
#include "game/units/UnitTower.hpp"

#include <vector>

namespace Zelvorn {

struct Tower_DB : UnitDB<Tower_DB, UnitTower> {
    static constexpr const char* kResourcePath = "DB/TowerDB";
    static constexpr const char* kName = "Tower_DB";
    static constexpr const char* kItemKind = "tower template";

    std::vector<engine::Ref<UnitTower>> towerList;
    std::vector<engine::Ref<engine::GameObject>> objList;

    template <class Ar> void Fields(Ar& ar) {
        ar("towerList", towerList);
        ar("objList", objList);
        ar("copiedFromOldDB", copiedFromOldDB);
    }
    static std::vector<engine::Ref<UnitTower>>& ContentList(Tower_DB& db) { return db.towerList; }
};

} // namespace Zelvorn
