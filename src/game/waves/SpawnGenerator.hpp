// SpawnGenerator: builds a Wave from a wave index - how many creeps and sub-waves, which creep types
// (drawn by weight from the items whose window is open), their values and the wave's rewards, every
// quantity a GenAttribute growing with the index. A plain record held by the spawn manager.
// Choices: an item's eligibility and its weight come from one draw of its odds; odds that are
// negative or not finite leave the item out with a warning. A pick that finds no creep leaves the
// sub-wave without one (the spawn manager skips it); a pick that finds no path leaves the path to
// the spawn manager. Attribute fields that are not finite are set to 0 (limits to none) with a
// warning when the generator starts; a wave holds at most kMaxUnitCount creeps; a spacing below 0
// becomes 0 and an HP, shield or speed value below 0 keeps the template's, each with a warning.
// Similar sub-waves copy the first one's resource list (a copy of equal values, never changed).
// The sub-waves spread over the starting paths counted once each, however many route chains fork
// from one of them.
#pragma once

#include "game/waves/GenAttribute.hpp"
#include "game/waves/GenItem.hpp"
#include "game/waves/Wave.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct SpawnGenerator {
    static constexpr int kMaxUnitCount = 10000; // creeps of one wave

    // wave size and rewards
    GenAttribute attSubWaveCount;
    GenAttribute attTotalUnitCount;
    GenAttribute attLifeGainOnCleared;
    std::vector<GenAttribute> attRscGainOnCleared; // per resource type, padded at first use
    GenAttribute attPerkRscGainOnCleared;
    GenAttribute attAbilityRscGainOnCleared;
    float waveIntervalMin = 5; // seconds of the count-down after the wave
    float waveIntervalMax = 10;

    // sub-waves
    bool useAllPath = false;             // spread sub-waves over the starting paths in turn
    bool limitSubWaveCountToPath = true; // no more sub-waves than starting paths
    bool similarSubWave = false;         // every sub-wave copies the first one
    std::vector<GenItem> genItemList;

    bool init = false; // the lists match the resource count

    Wave Generate(int waveIdx);
    // Matches the resource lists to the resource count and repairs attribute fields; runs once.
    void Init();
    // Weighted random pick: the first index whose running sum of weights is above a draw in
    // [0, total]; -1 for an empty list or no positive weight. Weights that are not finite or not
    // above 0 never win.
    static int ChooseOption(const std::vector<float>& odds);
    // One item per creep of the creep database, in its order; existing items keep their settings.
    void UpdateUnitList();

    template <class Ar> void Fields(Ar& ar) {
        ar("attSubWaveCount", attSubWaveCount);
        ar("attTotalUnitCount", attTotalUnitCount);
        ar("attLifeGainOnCleared", attLifeGainOnCleared);
        ar("attRscGainOnCleared", attRscGainOnCleared);
        ar("attPerkRscGainOnCleared", attPerkRscGainOnCleared);
        ar("attAbilityRscGainOnCleared", attAbilityRscGainOnCleared);
        ar("waveIntervalMin", waveIntervalMin);
        ar("waveIntervalMax", waveIntervalMax);
        ar("useAllPath", useAllPath);
        ar("limitSubWaveCountToPath", limitSubWaveCountToPath);
        ar("similarSubWave", similarSubWave);
        ar("genItemList", genItemList);
    }

private:
    // The eligible items at the wave index and their weights, each from one draw.
    void CollectEligible(int waveIdx, std::vector<int>& items, std::vector<float>& weights) const;
    void FillSubWave(SubWave& sub, const GenItem& item, int itemIdx, int waveIdx) const;
};

} // namespace Zelvorn
