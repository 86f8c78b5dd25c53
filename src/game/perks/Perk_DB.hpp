// Perk_DB: the perks of the game ("DB/PerkDB") and the icon of perk points.
// An authored perk's effect takes the perk's effType and starts neutral for it (stats and duration
// all 1 for a multiplier, all 0 for a modifier), so a file lists only what the perk changes.
#pragma once

#include "game/core/ContentDB.hpp"
#include "game/perks/Perk.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct Perk_DB : ItemDB<Perk_DB, Perk, Perk> {
    static constexpr const char* kResourcePath = "DB/PerkDB";
    static constexpr const char* kName = "Perk_DB";
    static constexpr const char* kItemKind = "perk";

    std::vector<Perk> perkList;
    std::string rscIcon; // icon of perk points

    template <class Ar> void Fields(Ar& ar) {
        if constexpr (Ar::reading)
            content_db::ReadPrepared(ar, "perkList", perkList, [](Perk& p, const engine::Json& entry) {
                p.effType = content_db::EnumOr(entry, "effType", p.effType);
                p.effect.effType = p.effType == Perk::_EffType::Multiplier ? Effect::_EffType::Multiplier
                                                                           : Effect::_EffType::Modifier;
                p.effect.Reset(true);
            });
        else
            ar("perkList", perkList);
        ar("rscIcon", rscIcon);
        ar("copiedFromOldDB", copiedFromOldDB);
    }

    static const std::string& GetRscIcon() { return GetDB().rscIcon; }
    static void SetRscIcon(std::string icon) { GetDB().rscIcon = std::move(icon); }

    static void SetForTests(std::vector<Perk> perks) {
        Perk_DB db;
        db.perkList = std::move(perks);
        SetDBForTests(std::move(db));
    }

    static std::vector<Perk>& ContentList(Perk_DB& db) { return db.perkList; }
    static std::string ItemName(const Perk& p) { return p.name; }
    static std::string ObjectName(const Perk& p) { return p.name; }
};

} // namespace Zelvorn
