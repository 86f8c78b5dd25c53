/*
 * Runs a tower's life from its first frame to its removal. Start schedules Init one step later,
 * which starts construction or takes the tower as standing, and from then on each fixed step
 * advances the construction timer and then does the tower's own work: resource payouts, area
 * pulses and mine triggers. Builds, upgrades and sales share one timer and one state field, so
 * starting one replaces whichever was running. Support buffs are tracked on both sides, in the
 * giver's target list and the receiver's source list, and the two must change together. Once
 * removed_ is set, the tower counts as destroyed everywhere.
 */
#include "game/units/UnitTower.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/CreepQueries.hpp"
#include "game/units/UnitBuffer.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>
#include <limits>

namespace Zelvorn {

namespace {

// A cooldown below one fixed step would fire every step.
float AtLeastOneStep(float cd) { return std::max(cd, engine::Time::fixedDeltaTime); }

bool Listed(const std::vector<engine::Ref<UnitTower>>& list, const UnitTower& t) {
    return std::any_of(list.begin(), list.end(),
                       [&t](const engine::Ref<UnitTower>& r) { return r.get() == &t; });
}

// Drops dead references along with the given tower, so the support lists shed stale entries
// whenever one is edited.
void Unlist(std::vector<engine::Ref<UnitTower>>& list, const UnitTower& t) {
    std::erase_if(list, [&t](const engine::Ref<UnitTower>& r) { return !r || r.get() == &t; });
}

// Live entries of a list, so that buffing or unbuffing may change the list being walked.
std::vector<UnitTower*> Snapshot(const std::vector<engine::Ref<UnitTower>>& list) {
    std::vector<UnitTower*> out;
    for (const engine::Ref<UnitTower>& r : list)
        if (r) out.push_back(r.get());
    return out;
}

// Straight line between the two positions, height included; the towers' footprint radius plays no
// part in support range.
float Distance(const UnitTower& a, const UnitTower& b) { return glm::distance(a.GetPos(), b.GetPos()); }

} // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void UnitTower::Start() {
    Unit::Start();
    // GetUpgradeType and GetUpgradeOptionCount judge by the size of this list, so an empty
    // reference left in it would count as an upgrade that cannot be built.
    std::erase_if(upgradeTowerList, [](const engine::Ref<UnitTower>& t) { return !t; });
    // Must come before Init, because Build reads the durations repaired here.
    RepairBuildStats();
    StartRoutine(InitNextFrame());
}

// Negative amounts or durations would pay the player for building or never complete.
void UnitTower::RepairBuildStats() {
    auto warn = [this](const char* what, std::size_t lvl) {
        engine::Log::Warning("UnitTower " + unitName + " (" + std::to_string(prefabID) + "): negative " +
                             what + " at level " + std::to_string(lvl) + ", set to 0");
    };
    for (std::size_t i = 0; i < statsList.size(); ++i) {
        Stats& s = statsList[i];
        // Each list gets one warning however many entries are negative, and only those entries
        // change: {-5, 10} becomes {0, 10}.
        for (std::vector<float>* list : {&s.cost, &s.sellValue})
            if (std::any_of(list->begin(), list->end(), [](float v) { return v < 0; })) {
                warn(list == &s.cost ? "cost" : "sell value", i);
                for (float& v : *list) v = std::max(v, 0.0f);
            }
        for (float* d : {&s.buildDuration, &s.sellDuration})
            if (*d < 0) {
                warn(d == &s.buildDuration ? "build duration" : "sell duration", i);
                *d = 0;
            }
    }
}

// The one-step wait lets whoever creates the tower still set isPreview, isLoadedFromSave or
// instanceID after Start; Init decides by their values at that later moment.
engine::Routine UnitTower::InitNextFrame() {
    co_await engine::NextStep{};
    Init();
}

// A preview neither builds nor registers as prebuilt, and a tower from a save keeps its restored
// construction state, cooldown, hit points and shield.
void UnitTower::Init() {
    if (!isPreview && !isLoadedFromSave) {
        if (instanceID < 0)
            TowerManager::PreBuildTower(*this); // placed in the level scene: stands at once
        else
            Build(false);
    }
    if (isResource && !isLoadedFromSave) cooldownRsc = GetCooldown_Rsc(); // a restored one keeps its own
    if (!isLoadedFromSave) {
        hp = GetFullHP();
        sh = GetFullSH();
    }
    // Announced only after hit points and shield are filled, so listeners see the finished values.
    Zelvorn::OnNewUnit(*this);
    if (typeID < 0) typeID = prefabID;
}

// Construction does not wait for the game to start; only the unit's combat work does.
void UnitTower::FixedUpdate() {
    // A preview skips the base unit's step too, so none of its timers or attacks advance.
    if (IsPreview()) return;
    Unit::FixedUpdate();
    // Runs before TowerFunction, so a tower whose build completes in this step can already act in
    // the same step.
    Construction();
    TowerFunction();
}

// ---- construction -------------------------------------------------------------------------------

float UnitTower::GetConstructionStatus() const {
    const bool selling = constructState == _ConstructState::Sell;
    // Guards the division for instant constructions: they report as finished, which is 1 for a
    // build or upgrade and 0 for a sale.
    if (!(constructDuration > 0)) return selling ? 0.0f : 1.0f;
    const float part = std::clamp(constructRemained / constructDuration, 0.0f, 1.0f);
    // A sale runs backwards, from 1 down to 0. With a duration of 4 and 1 remaining, a build
    // reports 0.75 and a sale 0.25.
    return selling ? part : 1 - part;
}

void UnitTower::Build(bool isUpgrade) {
    isUpgrading = isUpgrade;
    constructState = isUpgrade ? _ConstructState::Upgrade : _ConstructState::Build;
    // The level itself rises only when Construction completes the upgrade, so the duration is
    // taken from the level being built. A duration of 0 is still completed by the next
    // Construction call, not here.
    constructDuration = constructRemained = GetBuildDuration(isUpgrade ? level + 1 : level);
    effectBuilding.Spawn(GetPos(), transform().rotation());
    isUpgrade ? AudioManager::OnUpgradeStart() : AudioManager::OnBuildStart();
    AudioManager::PlaySound(isUpgrade ? soundUpgrading : soundBuilding, GetPos(), 1);
    AnimPlayConstruct();
    Zelvorn::OnTowerConstructing(*this);
}

void UnitTower::Sell() {
    if (disableSelling || IsDestroyed()) return;
    // A second call during a running sale is ignored; otherwise it would restart the timer and
    // replay the sounds.
    if (constructState == _ConstructState::Sell && InConstruction()) return;
    isUpgrading = false; // a running build or upgrade is abandoned
    constructState = _ConstructState::Sell;
    constructDuration = constructRemained = std::max(0.0f, CurStats().sellDuration);
    AnimPlayDeconstruct();
    AudioManager::PlaySound(soundSold, GetPos(), 1);
    AudioManager::OnTowerSold();
    Zelvorn::OnTowerConstructing(*this);
}

void UnitTower::Construction() {
    // Below 0 means nothing is running. Exactly 0 must pass, since that is how an instant build,
    // upgrade or sale starts.
    if (IsDestroyed() || constructRemained < 0) return;
    constructRemained -= engine::Time::fixedDeltaTime;
    if (constructRemained > 0) return;
    // a completed construction leaves the timer below 0, so it never completes twice
    if (constructRemained >= 0) constructRemained = -1e-6f;

    switch (constructState) {
    case _ConstructState::Sell: {
        // The value is read on completion, from the level the tower then has; an upgrade abandoned
        // by the sale never raised it.
        std::vector<float> value = GetSellValue();
        RscManager::GainRsc(value, RscManager::_GainType::Generic);
        effectSold.Spawn(GetPos(), transform().rotation());
        isUpgrading = false;
        Destroyed(false, false);
        return;
    }
    case _ConstructState::Upgrade: {
        effectBuilt.Spawn(GetPos(), transform().rotation());
        // Hit points grow by the difference between the two levels, so damage taken stays: a tower
        // at 60 of 100 that moves to a level with 150 ends at 110 by these base values. A level
        // with fewer leaves hp as it was.
        const float prevHP = CurStats().hp;
        level = std::min(level + 1, static_cast<int>(statsList.size()) - 1);
        const float nextHP = CurStats().hp;
        if (nextHP > prevHP) hp += nextHP - prevHP;
        isUpgrading = false;
        AudioManager::OnUpgradeComplete();
        AudioManager::PlaySound(soundUpgraded, GetPos(), 1);
        // Restores the buffs that Upgrade ended at its start. Only one of these two calls does
        // anything: OnSupportTowerBuilt returns at once for a tower that gives no support, and
        // NewTower for one that does.
        OnSupportTowerBuilt();
        NewTower(*this);
        return;
    }
    case _ConstructState::Build:
        effectBuilt.Spawn(GetPos(), transform().rotation());
        isUpgrading = false;
        AudioManager::OnBuildComplete();
        AudioManager::PlaySound(soundBuilt, GetPos(), 1);
        OnSupportTowerBuilt();
        return;
    }
}

// ---- tower functions ----------------------------------------------------------------------------

void UnitTower::TowerFunction() {
    if (!GameControl::HasGameStarted() || GameControl::IsGamePaused()) return; // as the unit's own work
    // A tower being built, upgraded or sold does none of the work below, payouts included.
    if (InConstruction() || IsStunned() || IsDestroyed()) return;
    const bool betweenWaves = CreepQueries::IsBetweenWaves();

    if (isResource) {
        // the unit's countdown holds the resource cooldown between waves; this tower may pay then
        if (betweenWaves && activeBetweenWave && cooldownRsc > 0) cooldownRsc -= engine::Time::fixedDeltaTime;
        if (cooldownRsc <= 0) {
            // The cooldown stays at 0 or less here, so the held payout comes on the first working
            // step once the wave is on.
            if (betweenWaves && !activeBetweenWave) return;
            PlayAlongShootPoints(shootEffObj_Resource);
            std::vector<float> gain = GetRscGain();
            RscManager::GainRsc(gain, RscManager::_GainType::RscTower);
            cooldownRsc = AtLeastOneStep(GetCooldown_Rsc());
        }
    }
    // Area pulses and mines work only during a wave; the payouts above are the one job that may go
    // on between them.
    if (betweenWaves) return;

    const int group = GetTargetGroup();
    if (isAOE && cooldownAOE <= 0) {
        UnitBuffer buffer;
        std::vector<Unit*>& found = buffer.list();
        CreepQueries::GetUnitsWithinRange(GetPos(), GetAttackRange_AOE(), group, found);
        // With nobody in range the pulse is not spent: the tower looks again after 0.1 seconds
        // instead of waiting out the full cooldown or searching on every step.
        if (found.empty()) {
            cooldownAOE = 0.1f;
        } else {
            PlayAlongShootPoints(shootEffObj_AOE);
            cooldownAOE = AtLeastOneStep(GetCooldown_AOE());
            for (Unit* creep : found) StrikeCreep(*creep, 1);
        }
    }
    if (isMine && cooldownMine <= 0) {
        // A mine goes off for a creep within a quarter of a grid cell: with a grid size of 2, that
        // is 0.5 from its centre. The area it hits is a separate range.
        const float trigger = TowerManager::GetGridSize() * 0.25f;
        UnitBuffer buffer;
        std::vector<Unit*>& hit = buffer.list();
        CreepQueries::GetUnitsWithinRange(GetPos(), trigger, group, hit);
        // a creep that sets the mine off but stands outside its hit radius waits for the next look
        if (!hit.empty()) CreepQueries::GetUnitsWithinRange(GetPos(), GetAOERange_Mine(), group, hit);
        if (hit.empty()) {
            cooldownMine = 0.1f;
        } else {
            PlayAlongShootPoints(shootEffObj_Mine);
            for (Unit* creep : hit) StrikeCreep(*creep, 2);
            cooldownMine = AtLeastOneStep(GetCooldown_Mine());
            // A single-use mine shows its destruction effect but costs no lives, as it was not
            // destroyed by an attack. The long cooldown keeps it from going off again while its
            // object is still being removed.
            if (destroyOnTrigger) {
                cooldownMine = 999;
                Destroyed(true, false);
            }
        }
    }
}

void UnitTower::StrikeCreep(Unit& creep, int type) {
    AttackInfo attack(this, &creep, type, true);
    creep.ApplyAttack(attack);
}

// ---- destruction --------------------------------------------------------------------------------

void UnitTower::Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) {
    // Only the first call counts, so a sale completing and a killing blow cannot both run the
    // removal. The flag is set before anything else, so calls made from the steps below already
    // find the tower destroyed.
    if (removed_) return;
    removed_ = true;
    if (spawnEffDestroyed) {
        effectDestroyed.Spawn(GetPos(), transform().rotation());
        AudioManager::PlaySound(soundDestroyed, GetPos(), 1);
    }
    float delay = 0;
    // Lives are lost and the death animation plays only after an attack; the object then stays for
    // the length AnimPlayDestroyed returns, while sales and spent mines go without delay.
    if (destroyedByAttack) {
        if (lifeCostOnDestroyed >= 1) GameControl::LostLife(lifeCostOnDestroyed);
        delay = AnimPlayDestroyed();
    }
    ClearAllEffect();
    TowerManager::RemoveTower(*this);
    BuildPlatform* platform = buildPlatform.get();
    if (platform) platform->RemoveTower(nodeID, true);
    // in free placement the tower's own platform goes with it
    if (platform && TowerManager::UseFreeFormMode()) platform->transform().SetParent(&transform());
    RemoveObject(delay);
}

void UnitTower::RemoveObject(float delay) { engine::Destroy(&gameObject(), delay); }

// ---- costs and values ---------------------------------------------------------------------------

std::vector<float> UnitTower::GetCost(int lvl) const {
    if (lvl < 0) lvl = level;
    if (lvl >= static_cast<int>(statsList.size())) return {};
    std::vector<float> cost = statsList[static_cast<std::size_t>(lvl)].cost;
    RscManager::ApplyModifier(cost, PerkManager::GetModUnitCost(prefabID));
    RscManager::ApplyMultiplier(cost, PerkManager::GetMulUnitCost(prefabID));
    for (float& c : cost) c = std::max(c, 0.0f); // a negative cost would pay the player for building
    return cost;
}

std::vector<float> UnitTower::GetUpgradeCost(int upgradeIdx) const {
    // A replacement is priced as the first level of its template, with the perks of that
    // template's own prefabID. A bad index, or no upgrade at all, gives an empty list.
    if (GetUpgradeType() == 0) return GetCost(level + 1);
    const UnitTower* next = GetUpgradeTower(upgradeIdx);
    return next ? next->GetCost(0) : std::vector<float>{};
}

std::vector<float> UnitTower::GetSellValue() const {
    std::vector<float> value = CurStats().sellValue;
    const float mul = RscManager::GetSellMultiplier();
    for (float& v : value) v *= mul;
    return value;
}

float UnitTower::GetBuildDuration(int lvl) const {
    if (lvl < 0 || lvl >= static_cast<int>(statsList.size())) return 0;
    const float base = statsList[static_cast<std::size_t>(lvl)].buildDuration;
    // With a base of 4, a modifier of -1 and a multiplier of 0.5 this gives 1.5; a modifier of -5
    // would give -0.5, which is raised to 0.
    const float dur =
        (base + PerkManager::GetModUnitBuildDur(prefabID, 0)) * PerkManager::GetMulUnitBuildDur(prefabID, 1);
    return std::max(0.0f, dur);
}

// ---- upgrades -----------------------------------------------------------------------------------

int UnitTower::GetUpgradeType() const {
    // Levels come before replacements: with three stats entries, levels 0 and 1 give 0, and level
    // 2 gives 1 or -1 depending on the template list.
    if (level < static_cast<int>(statsList.size()) - 1) return 0;
    return upgradeTowerList.empty() ? -1 : 1;
}

int UnitTower::GetUpgradeOptionCount() const {
    const int levels = static_cast<int>(statsList.size());
    // A running upgrade counts as already done: with three levels, a tower at level 1 that is
    // upgrading to level 2 reports its replacements, not one more level.
    if (levels >= 2 && level + (isUpgrading ? 1 : 0) < levels - 1) return 1;
    return static_cast<int>(upgradeTowerList.size());
}

UnitTower* UnitTower::GetUpgradeTower(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(upgradeTowerList.size())) return nullptr;
    return upgradeTowerList[static_cast<std::size_t>(idx)].get();
}

bool UnitTower::ReadyForUpgrade(int idx) {
    const int levels = static_cast<int>(statsList.size());
    // Perks gate only the replacement towers; the next level of the same tower is ready regardless
    // of them.
    if (levels >= 2 && level < levels - 1) return true;
    if (!unlockUpgradeViaPerk) return true;
    // Unlocks come from bought perks (none without a perk manager); asked once per game time. An
    // empty answer is asked again: the first call may come at time 0, or a perk may be bought while
    // the game clock stands still.
    if (lastReadyForUpgradeCall != engine::Time::time || readyForUpgradeList.empty()) {
        lastReadyForUpgradeCall = engine::Time::time;
        readyForUpgradeList =
            PerkManager::GetTowerUpgradeUnlockedList(prefabID, static_cast<int>(upgradeTowerList.size()));
    }
    return std::find(readyForUpgradeList.begin(), readyForUpgradeList.end(), idx) !=
           readyForUpgradeList.end();
}

void UnitTower::Upgrade(int upgradeIdx) {
    if (IsDestroyed()) return;
    if (GetUpgradeType() == 0) {
        // Ends the buffs this tower gives or receives while its level is still the old one, so the
        // effects taken off are read from the same level that gave them.
        RemoveTower(*this); // buffs return when the upgrade completes
        RscManager::SpendRsc(GetUpgradeCost(0));
        Build(true);
        return;
    }
    UnitTower* next = GetUpgradeTower(upgradeIdx);
    // nothing is replaced unless the new tower can be paid for
    if (!next || !RscManager::HasSufficientRsc(next->GetCost(0))) return;
    // Set directly instead of through Destroyed, so a replacement plays no destruction effect and
    // costs no lives.
    removed_ = true;
    TowerManager::RemoveTower(*this);
    BuildPlatform* platform = buildPlatform.get();
    // The old tower must leave its node before BuildTower puts the new one there.
    if (platform) platform->RemoveTower(nodeID, false);
    // Detached from the old tower, so the platform is not removed with it and can carry the
    // replacement.
    if (platform && TowerManager::UseFreeFormMode()) platform->transform().SetParent(nullptr);
    TowerManager::BuildTower(*next, platform, nodeID, true, true, -1);
    RemoveObject(0);
}

// Destroyed and Upgrade use this pair to free the node again, so it must match the place where the
// tower stands.
void UnitTower::SetBuildPoint(BuildPlatform* platform, int ID) {
    buildPlatform = platform;
    nodeID = ID;
}

// ---- support ------------------------------------------------------------------------------------

void UnitTower::SupportBuffTower(UnitTower& tower) {
    if (!isSupport) {
        engine::Log::Warning("calling non support tower to buff?");
        return;
    }
    if (Listed(supportTgtList, tower)) return; // one buff per support tower and target
    // Both sides are recorded before the effects are applied, so RemoveTower can undo the buff
    // from either end.
    supportTgtList.emplace_back(&tower);
    if (!Listed(tower.supportSrcList, *this)) tower.supportSrcList.emplace_back(this);
    for (Effect& eff : GetEffectOnHit_Support()) {
        eff.fromSupport = true;
        // The buff never runs out by time; it lasts until SupportUnbuffTower takes this tower's
        // share away.
        eff.duration = std::numeric_limits<float>::infinity();
        tower.ApplyEffect(eff);
    }
}

void UnitTower::SupportUnbuffTower(UnitTower& tower, bool removeFromList) {
    if (!isSupport) {
        engine::Log::Warning("calling non support tower to unbuff?");
        return;
    }
    // If the target is left listed, SupportBuffTower will treat it as still buffed and turn down a
    // later call for it.
    if (removeFromList) Unlist(supportTgtList, tower);
    Unlist(tower.supportSrcList, *this);
    for (const Effect& eff : GetEffectOnHit_Support()) tower.RemoveSupportShare(eff);
}

void UnitTower::OnSupportTowerBuilt() {
    if (!isSupport || IsDestroyed()) return;
    std::vector<engine::Ref<UnitTower>>* active = TowerManager::GetActiveTowerList();
    if (!active) return;
    const float range = GetAttackRange_Support();
    // Support towers are not buffed by one another, and the range is exclusive: at range 5, a
    // tower exactly 5 away gets nothing.
    for (UnitTower* t : Snapshot(*active))
        if (t != this && !t->isSupport && Distance(*this, *t) < range) SupportBuffTower(*t);
}

// The counterpart of OnSupportTowerBuilt: there a support tower looks for targets, here a target
// looks for support towers. Where both find the same pair, the list check in SupportBuffTower
// keeps the buff single.
void UnitTower::NewTower(UnitTower& tower) {
    if (tower.isSupport) return;
    std::vector<engine::Ref<UnitTower>>* supports = TowerManager::GetSupportTowerList();
    if (!supports) return;
    for (UnitTower* s : Snapshot(*supports))
        if (s != &tower && !s->IsDestroyed() && Distance(*s, tower) < s->GetAttackRange_Support())
            s->SupportBuffTower(tower);
}

// The target lists are emptied as the buffs end, so a support tower that returns after an upgrade
// lists each target once.
void UnitTower::RemoveTower(UnitTower& tower) {
    // A support tower ends the buffs it gives, any other tower the ones it receives. Both loops
    // walk a snapshot because each SupportUnbuffTower call erases from the list concerned.
    if (tower.isSupport) {
        for (UnitTower* t : Snapshot(tower.supportTgtList)) tower.SupportUnbuffTower(*t, true);
        tower.supportTgtList.clear();
        return;
    }
    for (UnitTower* s : Snapshot(tower.supportSrcList)) s->SupportUnbuffTower(tower, true);
    tower.supportSrcList.clear();
}

} // namespace Zelvorn

// Only queues the step during static start-up; the component type reaches the registry when
// RegisterGameComponents runs.
static const Zelvorn::GameRegistration kUnitTowerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UnitTower>};
