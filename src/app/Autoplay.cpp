#include "app/Autoplay.hpp"

#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>

namespace app {

using Zelvorn::Ability;
using Zelvorn::AbilityManager;
using Zelvorn::BuildPlatform;
using Zelvorn::GameControl;
using Zelvorn::Perk;
using Zelvorn::PerkManager;
using Zelvorn::RscManager;
using Zelvorn::SelectInfo;
using Zelvorn::SpawnManager;
using Zelvorn::TowerManager;
using Zelvorn::UnitTower;

namespace {

enum class Kind { Turret, Area, Support, Resource, Mine };

// The order in which the player reaches for tower kinds; turrets do most of the work.
constexpr Kind kPlan[] = {Kind::Turret, Kind::Turret, Kind::Area,    Kind::Turret, Kind::Resource,
                          Kind::Turret, Kind::Mine,   Kind::Support, Kind::Turret, Kind::Area,
                          Kind::Turret, Kind::Mine,   Kind::Turret,  Kind::Turret};
constexpr int kPlanLength = static_cast<int>(sizeof(kPlan) / sizeof(kPlan[0]));

bool IsKind(const UnitTower& t, Kind k) {
    switch (k) {
    case Kind::Turret: return t.isTurret;
    case Kind::Area: return t.isAOE && !t.isTurret;
    case Kind::Support: return t.isSupport;
    case Kind::Resource: return t.isResource;
    case Kind::Mine: return t.isMine;
    }
    return false;
}

float Reach(const UnitTower& t) {
    if (t.isTurret) return t.GetAttackRange();
    if (t.isAOE) return t.GetAttackRange_AOE();
    if (t.isSupport) return t.GetAttackRange_Support();
    if (t.isMine) return 0.5f; // a mine helps only on the route itself
    return 0;
}

// Damage a tower deals per second per unit of gold, for choosing among towers of one kind.
float Worth(const UnitTower& t) {
    const Zelvorn::Stats& st = t.statsList.empty() ? Zelvorn::Stats() : t.statsList[0];
    float dmg = 0, cd = 1;
    if (t.isTurret) {
        dmg = 0.5f * (st.damageMin + st.damageMax) * static_cast<float>(std::max(1, t.targetCountPerAttack)) *
              (1 + st.aoeRange);
        cd = st.cooldown;
    } else if (t.isAOE) {
        dmg = 0.5f * (st.damageMin_AOE + st.damageMax_AOE) * 3;
        cd = st.cooldown_AOE;
    } else if (t.isMine) {
        dmg = 0.5f * (st.damageMin_Mine + st.damageMax_Mine) * (1 + st.aoeRange_Mine);
        cd = t.destroyOnTrigger ? 4.0f : st.cooldown_Mine;
    } else {
        dmg = 1;
    }
    const float gold =
        st.cost.empty() ? 1.0f : std::max(1.0f, st.cost[0] + 20 * (st.cost.size() > 1 ? st.cost[1] : 0));
    return dmg / std::max(0.1f, cd) / gold;
}

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// An index in [0, n) among the candidates that share the best score, drawn from the seeded source.
template <class T> int PickBest(const std::vector<T>& scores) {
    if (scores.empty()) return -1;
    const T best = *std::max_element(scores.begin(), scores.end());
    std::vector<int> top;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i] == best) top.push_back(static_cast<int>(i));
    return top[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(top.size())))];
}

// How much the player wants a kind of perk: towers that hit harder first, then gold and abilities.
float PerkWeight(Zelvorn::_PerkType type) {
    using T = Zelvorn::_PerkType;
    switch (type) {
    case T::ModifyTower: return 4;
    case T::GainRsc:
    case T::RscGain:
    case T::RscGainCreepKilled:
    case T::RscGainWaveCleared: return 3;
    case T::NewTower:
    case T::NewAbility:
    case T::ModifyAbility:
    case T::UnlockTowerUpgrade: return 2;
    default: return 1;
    }
}

// The creeps that an area ability could reach: alive and on the field.
std::vector<glm::vec3> CreepPositions() {
    std::vector<glm::vec3> out;
    for (const auto& ref : SpawnManager::GetActiveUnitList())
        if (ref && !ref->IsDestroyed()) out.push_back(ref->GetPos());
    return out;
}

int CountWithin(const std::vector<glm::vec3>& points, const glm::vec3& centre, float radius) {
    int n = 0;
    for (const glm::vec3& p : points)
        if (Flat(p, centre) <= radius) ++n;
    return n;
}

// Below this many creeps in reach an ability is better kept for a denser moment.
constexpr int kClusterSize = 3;
constexpr int kWholeMapCount = 6;
constexpr float kRepairBelow = 0.6f; // hit-point ratio of a tower worth repairing

} // namespace

void Autoplay::OnEnable() {
    Zelvorn::TowerSaveManager::playerStateWriter = [this] { return SaveState(); };
    Zelvorn::TowerSaveManager::playerStateReader = [this](const engine::Json& state) { RestoreState(state); };
}

void Autoplay::OnDisable() {
    Zelvorn::TowerSaveManager::playerStateWriter = nullptr;
    Zelvorn::TowerSaveManager::playerStateReader = nullptr;
}

engine::Json Autoplay::SaveState() const {
    return {{"timer", timer_},
            {"planStep", planStep_},
            {"startLife", startLife_},
            {"built", builtCount},
            {"upgraded", upgradeCount},
            {"sold", soldCount},
            {"earlyWaves", earlyWaveCount},
            {"perks", perkCount},
            {"abilities", abilityCount}};
}

// A state that is not one this player wrote is ignored as a whole.
void Autoplay::RestoreState(const engine::Json& state) {
    if (!state.is_object()) return;
    float timer = 0;
    int numbers[9] = {};
    static constexpr const char* kCounts[] = {"planStep", "startLife",  "built", "upgraded",
                                              "sold",     "earlyWaves", "perks", "abilities"};
    try {
        timer = state.at("timer").get<float>();
        for (std::size_t i = 0; i < std::size(kCounts); ++i) numbers[i] = state.at(kCounts[i]).get<int>();
    } catch (const std::exception&) { // a missing key or a value of another type
        return;
    }
    if (!std::isfinite(timer) || numbers[0] < 0 || numbers[0] >= kPlanLength) return;
    timer_ = timer;
    planStep_ = numbers[0];
    startLife_ = numbers[1];
    builtCount = numbers[2];
    upgradeCount = numbers[3];
    soldCount = numbers[4];
    earlyWaveCount = numbers[5];
    perkCount = numbers[6];
    abilityCount = numbers[7];
}

void Autoplay::FixedUpdate() {
    if (!TowerManager::GetInstance() || !SpawnManager::instance || GameControl::IsGameOver()) return;
    // a tower built during a restore could take a node a saved tower needs
    if (Zelvorn::TowerSaveManager::IsRestoring()) return;
    timer_ -= engine::Time::fixedDeltaTime;
    if (timer_ > 0) return;
    timer_ = decisionInterval;
    Decide();
}

void Autoplay::Decide() {
    FindLevelParts();
    if (startLife_ < 0) startLife_ = GameControl::GetLife();
    // Perks and abilities are paid from their own pools, so they never hold back a build.
    TryPerk();
    TryAbility();
    if (TrySell()) return;
    const auto* active = TowerManager::GetActiveTowerList();
    const int standing = active ? static_cast<int>(active->size()) : 0;
    // Early on every coin goes into new towers; later, upgrades come first two times in five.
    const bool upgradeFirst = standing >= 6 && engine::Random::Range(0, 5) < 2;
    bool acted = upgradeFirst ? (TryUpgrade() || TryBuild()) : (TryBuild() || TryUpgrade());
    if (!acted) TryEarlyWave();
}

// ---- looking at the level -------------------------------------------------------------------------

void Autoplay::FindLevelParts() {
    if (levelPartsFound_) return;
    levelPartsFound_ = true;
    for (BuildPlatform* platform : engine::FindObjectsOfType<BuildPlatform>(true))
        platforms_.emplace_back(platform);
    for (Zelvorn::Path* path : engine::FindObjectsOfType<Zelvorn::Path>(true)) paths_.emplace_back(path);
}

namespace {
// A part of the level the player may use now: still there and switched on.
template <class T> T* AutoplayUsable(const engine::Ref<T>& ref) {
    T* part = ref.get();
    return part && part->gameObject().activeInHierarchy() ? part : nullptr;
}
} // namespace

std::vector<Autoplay::Spot> Autoplay::FreeSpots() const {
    std::vector<Spot> spots;
    for (const engine::Ref<BuildPlatform>& ref : platforms_) {
        BuildPlatform* platform = AutoplayUsable(ref);
        if (!platform) continue;
        const int count = static_cast<int>(platform->GetNodeGraph().size());
        for (int id = 0; id < count; ++id) {
            SelectInfo info(platform, id);
            if (info.AvailableForBuild()) spots.push_back({platform, id, info.GetPos()});
        }
    }
    return spots;
}

std::vector<glm::vec3> Autoplay::RoutePoints() const {
    std::vector<glm::vec3> points;
    for (const engine::Ref<Zelvorn::Path>& ref : paths_) {
        Zelvorn::Path* path = AutoplayUsable(ref);
        if (!path) continue;
        std::vector<glm::vec3> route;
        for (int i = 0; i < path->GetWPCount(); ++i)
            for (const glm::vec3& p : path->GetWP(i, false)) route.push_back(p);
        for (std::size_t i = 0; i + 1 < route.size(); ++i) {
            const float len = Flat(route[i], route[i + 1]);
            const int n = std::max(1, static_cast<int>(len / 0.5f));
            for (int s = 0; s < n; ++s)
                points.push_back(route[i] + (route[i + 1] - route[i]) * (float(s) / float(n)));
        }
        if (!route.empty()) points.push_back(route.back());
    }
    return points;
}

UnitTower* Autoplay::NextTemplate(bool& waitForIt) {
    waitForIt = false;
    auto* buildable = TowerManager::GetBuildableList();
    if (!buildable) return nullptr;
    const Kind kind = kPlan[planStep_];
    std::vector<UnitTower*> choices;
    for (const auto& ref : *buildable) {
        UnitTower* t = ref.get();
        if (!t || !IsKind(*t, kind) || TowerManager::IsTowerGreyedOut(t->prefabID)) continue;
        if (!TowerManager::CheckTowerCounterLimit(t->GetTypeID(), t->limitInScene)) continue;
        if (!RscManager::HasSufficientRsc(t->GetCost(-1))) {
            waitForIt = true; // one of this kind will be affordable: save up for it
            continue;
        }
        choices.push_back(t);
    }
    if (choices.empty()) return nullptr;
    // the most damage for the gold, with a random lean so that the mix varies
    std::vector<float> worth;
    for (UnitTower* t : choices) worth.push_back(Worth(*t) * engine::Random::Range(0.5f, 1.0f));
    return choices[static_cast<std::size_t>(PickBest(worth))];
}

// ---- acting ------------------------------------------------------------------------------------------

bool Autoplay::TryBuild() {
    bool waitForIt = false;
    UnitTower* tmpl = NextTemplate(waitForIt);
    if (!tmpl) {
        if (!waitForIt) planStep_ = (planStep_ + 1) % kPlanLength; // none of this kind here: skip it
        return false;
    }

    const std::vector<Spot> spots = FreeSpots();
    const std::vector<glm::vec3> route = RoutePoints();
    const float reach = Reach(*tmpl);
    // How many standing fighters already watch each route point: uncovered stretches come first.
    std::vector<int> watched(route.size(), 0);
    for (const auto& ref : *TowerManager::GetActiveTowerList()) {
        const UnitTower* t = ref.get();
        if (!t || t->IsDestroyed() || !(t->isTurret || t->isAOE || t->isMine)) continue;
        const float r = Reach(*t);
        for (std::size_t p = 0; p < route.size(); ++p)
            if (Flat(route[p], t->GetPos()) < r) ++watched[p];
    }
    std::vector<int> scores;
    std::vector<int> usable;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        SelectInfo info(spots[i].platform, spots[i].nodeID);
        if (!info.CanBuildTower(tmpl->prefabID)) continue;
        int score = 0;
        if (tmpl->isResource) {
            // out of the way: as far from the routes as the platforms allow
            float nearest = 1e9f;
            for (const glm::vec3& p : route) nearest = std::min(nearest, Flat(p, spots[i].pos));
            score = static_cast<int>(nearest * 4);
        } else if (tmpl->isSupport) {
            for (const auto& ref : *TowerManager::GetActiveTowerList())
                if (ref && ref->isTurret && Flat(ref->GetPos(), spots[i].pos) < reach) ++score;
        } else {
            for (std::size_t p = 0; p < route.size(); ++p)
                if (Flat(route[p], spots[i].pos) < reach) score += 12 / (1 + watched[p]);
        }
        if (score <= 0 && !tmpl->isResource) continue;
        scores.push_back(score);
        usable.push_back(static_cast<int>(i));
    }
    const int pick = PickBest(scores);
    planStep_ = (planStep_ + 1) % kPlanLength; // built, or no tile suits this kind: move on
    if (pick < 0) return false;
    const Spot& s = spots[static_cast<std::size_t>(usable[static_cast<std::size_t>(pick)])];
    if (!TowerManager::BuildTower(*tmpl, s.platform, s.nodeID, true)) return false;
    ++builtCount;
    return true;
}

bool Autoplay::TryUpgrade() {
    auto* active = TowerManager::GetActiveTowerList();
    if (!active) return false;
    struct Option {
        UnitTower* tower;
        int idx;
    };
    std::vector<Option> options;
    for (const auto& ref : *active) {
        UnitTower* t = ref.get();
        if (!t || t->InConstruction() || t->IsDestroyed() || t->isResource) continue;
        const int type = t->GetUpgradeType();
        if (type == 0) {
            if (RscManager::HasSufficientRsc(t->GetUpgradeCost(0))) options.push_back({t, 0});
        } else if (type == 1) {
            for (int i = 0; i < t->GetUpgradeOptionCount(); ++i) {
                UnitTower* next = t->GetUpgradeTower(i);
                if (!next || !t->ReadyForUpgrade(i)) continue;
                if (!TowerManager::CheckTowerCounterLimit(next->GetTypeID(), next->limitInScene)) continue;
                if (RscManager::HasSufficientRsc(t->GetUpgradeCost(i))) options.push_back({t, i});
            }
        }
    }
    if (options.empty()) return false;
    const Option& o =
        options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
    o.tower->Upgrade(o.idx);
    ++upgradeCount;
    return true;
}

bool Autoplay::TrySell() {
    // Once the last wave is out a resource tower cannot pay for anything that still matters.
    if (!SpawnManager::OnFinalWave()) return false;
    auto* active = TowerManager::GetActiveTowerList();
    if (!active) return false;
    for (const auto& ref : *active) {
        UnitTower* t = ref.get();
        if (!t || !t->isResource || t->disableSelling || t->InConstruction() || t->IsDestroyed()) continue;
        t->Sell();
        ++soldCount;
        return true;
    }
    return false;
}

void Autoplay::TryEarlyWave() {
    SpawnManager* sm = SpawnManager::instance.get();
    if (!sm || !GameControl::HasGameStarted() || sm->spawning || !sm->readyToSpawn) return;
    if (!SpawnManager::GetActiveUnitList().empty() || SpawnManager::OnFinalWave()) return;
    if (GameControl::GetLife() < startLife_) return; // it has leaked once: take the full count-down
    SpawnManager::Spawn();
    ++earlyWaveCount;
}

bool Autoplay::TryPerk() {
    std::vector<Perk>* perks = PerkManager::GetPerkList();
    if (!perks || !PerkManager::InGameScene()) return false;
    std::vector<float> scores;
    std::vector<int> idx;
    for (std::size_t i = 0; i < perks->size(); ++i) {
        Perk& p = (*perks)[i];
        if (!p.IsAvailable() || !p.HasSufficientRsc()) continue;
        scores.push_back(PerkWeight(p.type) * engine::Random::Range(0.5f, 1.0f));
        idx.push_back(static_cast<int>(i));
    }
    const int pick = PickBest(scores);
    if (pick < 0 || !PerkManager::PurchasePerk(idx[static_cast<std::size_t>(pick)])) return false;
    ++perkCount;
    return true;
}

bool Autoplay::TryAbility() {
    std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    if (!abilities || !GameControl::HasGameStarted()) return false;
    const std::vector<glm::vec3> creeps = CreepPositions();
    const auto* towers = TowerManager::GetActiveTowerList();
    for (std::size_t i = 0; i < abilities->size(); ++i) {
        const int a = static_cast<int>(i);
        if (AbilityManager::IsReady(a) != Ability::_Status::Ready) continue;
        const Ability& ability = (*abilities)[i];
        glm::vec3 target{0.0f};
        bool fire = false;
        if (ability.MustTargetFriendly()) {
            if (!towers) continue;
            // the most hurt tower, when one is hurt enough to be worth the energy
            float worst = kRepairBelow;
            for (const auto& ref : *towers) {
                const UnitTower* t = ref.get();
                if (!t || t->IsDestroyed() || t->InConstruction() || t->GetHPRatio() >= worst) continue;
                worst = t->GetHPRatio();
                target = t->GetPos();
                fire = true;
            }
        } else if (!ability.MustTargetHostile()) {
            continue; // it would hit the towers too
        } else if (!ability.requireTargetSelection) {
            fire = static_cast<int>(creeps.size()) >= kWholeMapCount;
        } else {
            // centred on the creep with most others within the ability's area
            const float radius = ability.GetAOERange();
            std::vector<int> counts;
            for (const glm::vec3& c : creeps) counts.push_back(CountWithin(creeps, c, radius));
            const int best = PickBest(counts);
            if (best >= 0 && counts[static_cast<std::size_t>(best)] >= kClusterSize) {
                target = creeps[static_cast<std::size_t>(best)];
                fire = true;
            }
        }
        if (!fire || !AbilityManager::ActivateAbility(a, target)) continue;
        ++abilityCount;
        return true; // one a decision, so the pool is not drained at one cluster
    }
    return false;
}

} // namespace app
