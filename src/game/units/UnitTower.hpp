// UnitTower: the unit the player builds - its kind (turret, area, support, resource, mine or plain
// blocker), construction of builds, upgrades and sales over time, costs and sell values, level and
// replacement upgrades, support buffs on towers in range, resource payouts, area pulses and mines.
// Choices: a support buff is told apart by the support tower's template, level and support origin,
// a support tower that goes takes only its own share of a buff (one stack, or one instance of a
// stackable buff), and a target is listed once; a tower active between waves counts its resource cooldown down then;
// build, upgrade and sale durations are at least 0; a destroyed tower neither constructs nor acts.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/units/Unit.hpp"
#include "game/units/VisualObject.hpp"

#include <vector>

namespace Zelvorn {

class BuildPlatform;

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

    VisualObject effectBuilding; // a build or upgrade starts
    VisualObject effectBuilt;    // a build or upgrade completes
    VisualObject effectSold;     // a sale completes
    VisualObject effectDestroyed;
    engine::AudioClipPtr soundBuilding, soundBuilt, soundUpgrading, soundUpgraded, soundSold, soundDestroyed;

    float radius = 0.5f; // footprint in free placement
    bool isUpgrading = false;
    std::vector<engine::Ref<UnitTower>> supportTgtList; // towers this support tower buffs
    std::vector<engine::Ref<UnitTower>> supportSrcList; // support towers buffing this one
    engine::Ref<BuildPlatform> buildPlatform;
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
        ar("effectBuilding", effectBuilding);
        ar("effectBuilt", effectBuilt);
        ar("effectSold", effectSold);
        ar("effectDestroyed", effectDestroyed);
        ar("soundBuilding", soundBuilding);
        ar("soundBuilt", soundBuilt);
        ar("soundUpgrading", soundUpgrading);
        ar("soundUpgraded", soundUpgraded);
        ar("soundSold", soundSold);
        ar("soundDestroyed", soundDestroyed);
        ar("radius", radius);
        ar("isUpgrading", isUpgrading);
        ar("nodeID", nodeID);
        ar("unlockUpgradeViaPerk", unlockUpgradeViaPerk);
        ar("upgradeTowerList", upgradeTowerList);
        ar("lastReadyForUpgradeCall", lastReadyForUpgradeCall);
        ar("readyForUpgradeList", readyForUpgradeList);
    }

    // kind
    _UnitType GetUnitType() const override { return _UnitType::Tower; }
    bool IsTower() const override { return true; }
    UnitTower* GetTower() override { return this; }
    bool IsPreview() const override { return isPreview; }
    bool IsTurret() const override { return isTurret; }
    bool IsAOE() const override { return isAOE; }
    bool IsSupport() const override { return isSupport; }
    bool IsResource() const override { return isResource; }
    bool IsMine() const override { return isMine; }
    bool IsBlock() const { return !isTurret && !isAOE && !isSupport && !isResource && !isMine; }
    int GetTargetGroup() const override { return static_cast<int>(targetGroup); }
    bool InConstruction() const override { return constructRemained > 0; }
    bool IsDestroyed() const override { return removed_ || Unit::IsDestroyed(); }

    void Start() override;
    void FixedUpdate() override;
    int StepPhase() const override { return 1; } // towers act after the managers and the player

    // First-frame set-up: registers a tower placed in the scene or starts the build, fills hit
    // points and shield, announces the unit.
    void Init();

    // construction
    float GetConstructionStatus() const; // 0..1
    int GetTypeID() const { return typeID >= 0 ? typeID : prefabID; }
    int GetDisplayLevel() const { return level + 1 + (isUpgrading ? 1 : 0); }
    void Build(bool isUpgrade);
    void Sell();
    void Destroyed(bool spawnEffDestroyed = true, bool destroyedByAttack = false) override;

    // costs and values, one entry per resource type
    std::vector<float> GetCost(int lvl = -1) const; // lvl < 0: the current level
    std::vector<float> GetUpgradeCost(int upgradeIdx = 0) const;
    std::vector<float> GetSellValue() const;
    float GetBuildDuration(int lvl) const; // at least 0

    // upgrades
    int GetUpgradeType() const; // 0 next level, 1 replacement, -1 none
    int GetUpgradeOptionCount() const;
    UnitTower* GetUpgradeTower(int idx) const;
    bool ReadyForUpgrade(int idx);
    void Upgrade(int upgradeIdx = 0);
    void SetBuildPoint(BuildPlatform* platform, int ID);

    // support
    static void NewTower(UnitTower& tower);
    static void RemoveTower(UnitTower& tower);
    void SupportBuffTower(UnitTower& tower);
    void SupportUnbuffTower(UnitTower& tower, bool removeFromList);
    void OnSupportTowerBuilt();

private:
    engine::Routine InitNextFrame();
    void RepairBuildStats();
    void Construction();
    void TowerFunction();
    void RemoveObject(float delay);
    void StrikeCreep(Unit& creep, int type); // 1 area pulse, 2 mine

    bool removed_ = false; // destroyed or sold: gone for every query from then on
};

} // namespace Zelvorn
