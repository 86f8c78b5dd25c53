// TDSave: the bridge between the progress kept in memory between levels (game control's highest
// level, the resource carry-over list, the perk manager's cache) and the preference store.
// Every value is an int; list entries live under "<prefix><index>" and a count key says how many
// are read back.
// Choices: a save writes only what the game holds (no carried list, no perk cache: those keys stay
// as stored, and the highest level is never lowered); list entries go before their count, so an
// interrupted save never leaves a count promising entries that are not there; loading stops at
// the first missing entry and never reads more entries than the game has resource types or perks.
// It is a plain class, not a scene component: nothing places it in a scene.
#pragma once

#include <string>
#include <vector>

namespace Zelvorn {

class TDSave {
public:
    static constexpr const char* kHighestLvlID = "Zelvorn_HighestLvlID";
    static constexpr const char* kRscCount = "Zelvorn_RscCount";
    static constexpr const char* kRscPrefix = "Zelvorn_Rsc_";
    static constexpr const char* kPerkRsc = "Zelvorn_PerkRsc";
    static constexpr const char* kPerkCount = "Zelvorn_PerkCount";
    static constexpr const char* kPerkIDPrefix = "Zelvorn_PerkID_";

    // Writes the highest level, the carried resources and the perk cache, in that order.
    static void SaveGeneralProgress();
    // Writes the perk manager's cached points and bought list (nothing without a cache).
    static void SavePerkProgress();

    // Stored lists and points; nothing stored reads as an empty list and 0.
    static std::vector<int> LoadRsc();
    static int LoadPerkRsc();
    static std::vector<int> LoadPerk();

    // Puts what is stored into game control's highest level, the resource carry-over list and the
    // perk manager's cache; what is not stored leaves memory as it is. Once, at process start.
    static void LoadGeneralProgress();
};

} // namespace Zelvorn
