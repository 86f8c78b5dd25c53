// DamageTable_DB: the armour and damage types of the game ("DB/DamageTableDB"); a type's id is its
// position in its list. The damage table (DamageTable) reads these lists.
#pragma once

#include "game/core/ContentDB.hpp"
#include "game/units/DAType.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct DamageTable_DB : ContentDB<DamageTable_DB> {
    static constexpr const char* kResourcePath = "DB/DamageTableDB";
    static constexpr const char* kName = "DamageTable_DB";

    std::vector<ArmorType> armorTypeList;
    std::vector<DamageType> damageTypeList;

    // "0 - name" per type, for the editor
    static inline std::vector<std::string> armorlb;
    static inline std::vector<std::string> damagelb;

    template <class Ar> void Fields(Ar& ar) {
        ar("armorTypeList", armorTypeList);
        ar("damageTypeList", damageTypeList);
        ar("copiedFromOldDB", copiedFromOldDB);
    }

    static std::vector<ArmorType>& GetArmorList() { return GetDB().armorTypeList; }
    static std::vector<DamageType>& GetDamageList() { return GetDB().damageTypeList; }
    static void UpdateLabel() { BuildLabels(GetDB()); }

    static void SetForTests(std::vector<ArmorType> armor, std::vector<DamageType> damage) {
        DamageTable_DB db;
        db.armorTypeList = std::move(armor);
        db.damageTypeList = std::move(damage);
        SetDBForTests(std::move(db));
    }

    static void BuildLabels(DamageTable_DB& db) {
        auto name = [](const DAType& t) { return t.name; };
        armorlb = content_db::Labels(db.armorTypeList, name);
        damagelb = content_db::Labels(db.damageTypeList, name);
    }
};

} // namespace Zelvorn
