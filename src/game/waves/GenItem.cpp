/*
 * Decides when a creep type is open and turns its resource curves into whole gains; the curve
 * count set by VerifyRsc fixes how many gains and draws GetRscGain makes.
 */
#include "game/waves/GenItem.hpp"

#include "game/core/RscManager.hpp"

#include <algorithm>

namespace Zelvorn {

GenItem::GenItem(UnitCreep* unit) : unitPrefabID(unit ? unit->prefabID : -1), prefab(unit) {
    VerifyRsc(RscManager::GetResourceCount());
}

bool GenItem::IsOpen(int waveIdx) const {
    // A maxWave of 0 also means no upper bound, so it cannot restrict an item to wave 0.
    return enabled && prefab && minWave <= waveIdx && (maxWave < 1 || maxWave >= waveIdx);
}

std::vector<int> GenItem::GetRscGain(int waveIdx) const {
    std::vector<int> list;
    list.reserve(attRscGain.size());
    for (const GenAttribute& att : attRscGain) list.push_back(std::max(0, att.GetValueInt(waveIdx)));
    return list;
}

void GenItem::VerifyRsc(int count) {
    if (count < 0) count = 0;
    // Added entries are disabled and yield 0, so a new resource type grants nothing until its
    // curve is set.
    attRscGain.resize(static_cast<std::size_t>(count), GenAttribute(true));
}

void GenItem::SetAllOverride(bool flag) {
    enableHPOverride = enableSHOverride = enableSpeedOverride = enableRscOverride = flag;
}

std::string GenItem::Label(int index) const {
    return std::to_string(index) + " '" + (prefab ? prefab->unitName : std::string("none")) + "'";
}

} // namespace Zelvorn
