// Ability_DB: the player abilities of the game ("DB/AbilityDB") and the icon of the ability
// resource.
#pragma once

#include "game/abilities/Ability.hpp"
#include "game/core/ContentDB.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

// Holds the ability list and one icon name, and gives the ItemDB base what it needs for this kind
// of item: the resource path, the names and access to the list. Fields names what is read or
// written, including copiedFromOldDB, which comes from the base. The static accessors go through
// GetDB().
struct Ability_DB : ItemDB<Ability_DB, Ability, Ability> {
    static constexpr const char* kResourcePath = "DB/AbilityDB";
    static constexpr const char* kName = "Ability_DB";
    static constexpr const char* kItemKind = "ability";

    std::vector<Ability> abilityList;
    std::string rscIcon; // icon of the ability resource

    template <class Ar> void Fields(Ar& ar) {
        ar("abilityList", abilityList);
        ar("rscIcon", rscIcon);
        ar("copiedFromOldDB", copiedFromOldDB);
    }

    static const std::string& GetRscIcon() { return GetDB().rscIcon; }
    static void SetRscIcon(std::string icon) { GetDB().rscIcon = std::move(icon); }

    // Builds a fresh database, so rscIcon is empty afterwards and only the given abilities remain.
    static void SetForTests(std::vector<Ability> abilities) {
        Ability_DB db;
        db.abilityList = std::move(abilities);
        SetDBForTests(std::move(db));
    }

    static std::vector<Ability>& ContentList(Ability_DB& db) { return db.abilityList; }
    static std::string ItemName(const Ability& a) { return a.name; }
    static std::string ObjectName(const Ability& a) { return a.name; }
};

} // namespace Zelvorn
