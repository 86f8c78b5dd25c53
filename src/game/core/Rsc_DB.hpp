// Rsc_DB: the resource types of the game ("DB/RscDB") in id order; a resource id is a position in
// rscList, and every resource-amount list has one entry per type.
#pragma once

#include "game/core/ContentDB.hpp"
#include "game/core/RscItem.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct Rsc_DB : ContentDB<Rsc_DB> {
    static constexpr const char* kResourcePath = "DB/RscDB";
    static constexpr const char* kName = "Rsc_DB";

    std::vector<RscItem> rscList;

    static inline std::vector<std::string> rsclb; // "0 - name" per type, for the editor

    template <class Ar> void Fields(Ar& ar) {
        ar("rscList", rscList);
        ar("copiedFromOldDB", copiedFromOldDB);
    }

    static std::vector<RscItem>& GetList() { return GetDB().rscList; }
    static int GetCount() { return static_cast<int>(GetList().size()); }
    // None for a negative index or one beyond the list.
    static RscItem* GetItem(int index) { return content_db::At(GetList(), index); }
    // "" for an index outside the list.
    static std::string GetName(int idx);
    static std::string GetIcon(int idx);
    static void UpdateLabel() { BuildLabels(GetDB()); }

    static void SetForTests(std::vector<RscItem> types) {
        Rsc_DB db;
        db.rscList = std::move(types);
        SetDBForTests(std::move(db));
    }

    static void BuildLabels(Rsc_DB& db) {
        rsclb = content_db::Labels(db.rscList, [](const RscItem& r) { return r.name; });
    }
};

inline std::string Rsc_DB::GetName(int idx) {
    const RscItem* item = GetItem(idx);
    return item ? item->name : std::string();
}

inline std::string Rsc_DB::GetIcon(int idx) {
    const RscItem* item = GetItem(idx);
    return item ? item->icon : std::string();
}

} // namespace Zelvorn
