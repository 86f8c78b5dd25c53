#include "game/core/TDSave.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"

#include <algorithm>

namespace Zelvorn {

namespace Prefs = engine::Prefs;

namespace {

std::string EntryKey(const char* prefix, std::size_t i) { return prefix + std::to_string(i); }

// The count goes last: until it is written, a reader sees the earlier count and entries that exist.
void SaveList(const char* countKey, const char* prefix, const std::vector<int>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) Prefs::SetInt(EntryKey(prefix, i), list[i]);
    Prefs::SetInt(countKey, static_cast<int>(list.size()));
}

// At most `limit()` entries, and none past the first one that is missing. The limit is asked only
// when a list is stored, so with nothing stored no database is loaded.
std::vector<int> LoadList(const char* countKey, const char* prefix, int (*limit)()) {
    int count = Prefs::GetInt(countKey);
    if (count <= 0) return {};
    if (const int most = limit(); count > most) {
        engine::Log::Warning(std::string("Stored ") + countKey + " is " + std::to_string(count) +
                             ", more than the game holds (" + std::to_string(most) + "); reading " +
                             std::to_string(most));
        count = most;
    }
    std::vector<int> list;
    for (int i = 0; i < count; ++i) {
        const std::string key = EntryKey(prefix, static_cast<std::size_t>(i));
        if (!Prefs::HasKey(key)) {
            engine::Log::Warning(std::string("Stored ") + countKey + " is " + std::to_string(count) +
                                 " but '" + key + "' is missing; reading " + std::to_string(i));
            break;
        }
        list.push_back(Prefs::GetInt(key));
    }
    return list;
}

} // namespace

void TDSave::SaveGeneralProgress() {
    if (GameControl::highestLevelID > Prefs::GetInt(kHighestLvlID))
        Prefs::SetInt(kHighestLvlID, GameControl::highestLevelID);
    // An empty carry-over list means no level carried anything: the stored amounts stay.
    if (!RscManager::cachedList.empty()) SaveList(kRscCount, kRscPrefix, RscManager::cachedList);
    SavePerkProgress();
}

void TDSave::SavePerkProgress() {
    if (!PerkManager::cached) return; // no perk progress in this process yet: the stored one stays
    Prefs::SetInt(kPerkRsc, PerkManager::cachedRsc);
    SaveList(kPerkCount, kPerkIDPrefix, PerkManager::cachedPurchasedIDList);
}

std::vector<int> TDSave::LoadRsc() { return LoadList(kRscCount, kRscPrefix, &Rsc_DB::GetCount); }

int TDSave::LoadPerkRsc() { return Prefs::GetInt(kPerkRsc); }

std::vector<int> TDSave::LoadPerk() {
    return LoadList(kPerkCount, kPerkIDPrefix, [] { return static_cast<int>(Perk_DB::GetList().size()); });
}

void TDSave::LoadGeneralProgress() {
    // A first run has no store yet: it is not read, so a start-up says nothing about it.
    if (!engine::Files::Exists(Prefs::FilePath())) return;
    GameControl::highestLevelID = std::max(GameControl::highestLevelID, Prefs::GetInt(kHighestLvlID));
    if (std::vector<int> rsc = LoadRsc(); !rsc.empty()) RscManager::cachedList = std::move(rsc);
    if (Prefs::HasKey(kPerkCount) || Prefs::HasKey(kPerkRsc))
        PerkManager::SetCachedProgress(LoadPerkRsc(), LoadPerk());
}

} // namespace Zelvorn
