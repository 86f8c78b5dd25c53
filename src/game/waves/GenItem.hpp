// GenItem: one creep type the wave generator may use, with the wave window in which it may appear,
// its odds of being drawn for a sub-wave and the curves of the values its sub-waves carry.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/paths/UnitCreep.hpp" // Required for: the template reference in the Fields visitor
#include "game/waves/GenAttribute.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct GenItem {
    int unitPrefabID = -1;
    engine::Ref<UnitCreep> prefab;

    // window and odds
    bool enabled = true;
    int minWave = 0;
    int maxWave = -1; // below 1: no upper bound
    GenAttribute attOdds;
    GenAttribute attInterval; // seconds between creeps of a sub-wave

    // values of its sub-waves
    bool enableHPOverride = true;
    bool enableSHOverride = true;
    bool enableSpeedOverride = true;
    bool enableRscOverride = true;
    GenAttribute attHP;
    GenAttribute attSH;
    GenAttribute attSpeed;
    std::vector<GenAttribute> attRscGain; // per resource type

    GenItem() = default;
    // An entry for `unit` with its resource curves padded to the resource count.
    explicit GenItem(UnitCreep* unit);

    // Enabled, with a template, and the wave index inside [minWave, maxWave]; makes no draw.
    bool IsOpen(int waveIdx) const;
    // IsOpen and odds above 0 (one draw). The generator tests IsOpen and draws the odds itself, so
    // that the draw that makes an item eligible is also its weight.
    bool IsAvailable(int waveIdx) const { return IsOpen(waveIdx) && GetOdds(waveIdx) > 0; }

    float GetOdds(int waveIdx) const { return attOdds.GetValue(waveIdx); }
    float GetInterval(int waveIdx) const { return attInterval.GetValue(waveIdx); }
    // The attribute's value when its override is enabled, otherwise -1 (keep the template's).
    float GetHP(int waveIdx) const { return enableHPOverride ? attHP.GetValue(waveIdx) : -1; }
    float GetSH(int waveIdx) const { return enableSHOverride ? attSH.GetValue(waveIdx) : -1; }
    float GetSpeed(int waveIdx) const { return enableSpeedOverride ? attSpeed.GetValue(waveIdx) : -1; }
    // Per resource type, never below 0.
    std::vector<int> GetRscGain(int waveIdx) const;

    // Pads attRscGain with disabled attributes, or drops entries from its end, to `count` entries.
    void VerifyRsc(int count);
    void SetAllOverride(bool flag);

    // "<index> '<unitName>'" for warnings.
    std::string Label(int index) const;

    template <class Ar> void Fields(Ar& ar) {
        ar("unitPrefabID", unitPrefabID);
        ar("prefab", prefab);
        ar("enabled", enabled);
        ar("minWave", minWave);
        ar("maxWave", maxWave);
        ar("attOdds", attOdds);
        ar("attInterval", attInterval);
        ar("enableHPOverride", enableHPOverride);
        ar("enableSHOverride", enableSHOverride);
        ar("enableSpeedOverride", enableSpeedOverride);
        ar("enableRscOverride", enableRscOverride);
        ar("attHP", attHP);
        ar("attSH", attSH);
        ar("attSpeed", attSpeed);
        ar("attRscGain", attRscGain);
    }
};

} // namespace Zelvorn
