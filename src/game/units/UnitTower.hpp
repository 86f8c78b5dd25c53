// UnitTower: the unit the player builds, here with its authored data only (kind flags, building,
// selling and upgrade settings); construction, upgrades, support and payouts are later issues'.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/units/Unit.hpp"

#include <vector>

namespace Zelvorn {

class UnitTower : public Unit {
    ENGINE_COMPONENT(UnitTower)
public:
    enum class _TowerType { Turret = 0, AOE = 1, Support = 2, Resource = 3, Mine = 4, Block = 5 };
    enum class _TargetGroup { All = 0, Ground = 1, Air = 2 };
    enum class _ConstructState { Build = 0, Sell = 1, Upgrade = 2 };

    // kind
    _TowerType towerType = _TowerType::Turret; // authoring classification; the flags decide
    bool isTurret = true;
    bool isAOE = false;
    bool isSupport = false;
    bool isResource = false;
    bool isMine = false;
    _TargetGroup targetGroup = _TargetGroup::All;
    bool activeBetweenWave = false;

    bool isPreview = false;
    bool isLoadedFromSave = false;
    bool prebuilt = false; // authoring flag; not read by the game
    bool disableSelling = false;
    int lifeCostOnDestroyed = 0;
    bool hideInInspector = false; // left out of the level's buildable list

    // construction
    float constructDuration = 1;
    float constructRemained = 1;
    _ConstructState constructState = _ConstructState::Build;
    int limitInScene = 0; // 0 or less: unlimited
    int typeID = -1;      // negative: prefabID counts
    bool destroyOnTrigger = true;

    float radius = 0.5f;
    bool isUpgrading = false;
    int nodeID = 0;

    // upgrades
    bool unlockUpgradeViaPerk = false;
    std::vector<engine::Ref<UnitTower>> upgradeTowerList; // replacement templates
    float lastReadyForUpgradeCall = 0;
    std::vector<int> readyForUpgradeList;

    template <class Ar> void Fields(Ar& ar) {
        Unit::Fields(ar);
        ar("towerType", towerType);
        ar("isTurret", isTurret);
        ar("isAOE", isAOE);
        ar("isSupport", isSupport);
        ar("isResource", isResource);
        ar("isMine", isMine);
        ar("targetGroup", targetGroup);
        ar("activeBetweenWave", activeBetweenWave);
        ar("isPreview", isPreview);
        ar("isLoadedFromSave", isLoadedFromSave);
        ar("prebuilt", prebuilt);
        ar("disableSelling", disableSelling);
        ar("lifeCostOnDestroyed", lifeCostOnDestroyed);
        ar("hideInInspector", hideInInspector);
        ar("constructDuration", constructDuration);
        ar("constructRemained", constructRemained);
        ar("constructState", constructState);
        ar("limitInScene", limitInScene);
        ar("typeID", typeID);
        ar("destroyOnTrigger", destroyOnTrigger);
        ar("radius", radius);
        ar("isUpgrading", isUpgrading);
        ar("nodeID", nodeID);
        ar("unlockUpgradeViaPerk", unlockUpgradeViaPerk);
        ar("upgradeTowerList", upgradeTowerList);
        ar("lastReadyForUpgradeCall", lastReadyForUpgradeCall);
        ar("readyForUpgradeList", readyForUpgradeList);
    }
};

} // namespace Zelvorn
