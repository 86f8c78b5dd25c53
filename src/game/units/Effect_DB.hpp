// Effect_DB: the status effects of the game ("DB/EffectDB"), looked up by prefabID or index.
// An authored effect starts from neutral stats for its effType (all 1 for a multiplier, all 0 for
// a modifier), so a file lists only the stats the effect changes.
#pragma once

#include "game/core/ContentDB.hpp"
#include "game/units/Effect.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct Effect_DB : ItemDB<Effect_DB, Effect, Effect> {
    static constexpr const char* kResourcePath = "DB/EffectDB";
    static constexpr const char* kName = "Effect_DB";
    static constexpr const char* kItemKind = "effect";

    std::vector<Effect> effectList;

    template <class Ar> void Fields(Ar& ar) {
        if constexpr (Ar::reading)
            content_db::ReadPrepared(ar, "effectList", effectList, [](Effect& e, const engine::Json& entry) {
                e.effType = content_db::EnumOr(entry, "effType", e.effType);
                e.Reset(false);
            });
        else
            ar("effectList", effectList);
        ar("copiedFromOldDB", copiedFromOldDB);
    }

    static void SetForTests(std::vector<Effect> effects) {
        Effect_DB db;
        db.effectList = std::move(effects);
        SetDBForTests(std::move(db));
    }

    static std::vector<Effect>& ContentList(Effect_DB& db) { return db.effectList; }
    static std::string ItemName(const Effect& e) { return e.name; }
    static std::string ObjectName(const Effect& e) { return e.name; }
};

} // namespace Zelvorn
