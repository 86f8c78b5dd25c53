/*
 * Runs a level's abilities from building the list to landing the hits. Awake clones the database
 * entries, LevelStart prepares them a step later, and FixedUpdate refills the pool and runs the
 * cooldowns down. A targeted use goes from SelectAbility through OnCursorDown, which resolves the
 * pointer, to ActivateAbility, which checks and fires the ability; ActivateRoutine then finds and
 * hits the units. The static operations work on the one claimed instance, and the pending
 * selection is static too, so it has to be cleared when a manager comes or goes.
 */
#include "game/abilities/AbilityManager.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An ability without target selection ignores `pos` and takes the whole active list, so empty
// references and destroyed units are filtered out here. With target selection the area around
// `pos` decides.
std::vector<Unit*> Creeps(const Ability& a, const glm::vec3& pos) {
    if (a.requireTargetSelection) return SpawnManager::GetUnitsWithinRange(pos, a.GetAOERange(), 0);
    std::vector<Unit*> creeps;
    for (const engine::Ref<Unit>& ref : SpawnManager::GetActiveUnitList())
        if (Unit* u = ref.get(); u && !u->IsDestroyed()) creeps.push_back(u);
    return creeps;
}

// The same choice for towers: the area around `pos` with target selection, otherwise every tower
// TowerManager lists as active.
std::vector<Unit*> Towers(const Ability& a, const glm::vec3& pos) {
    if (a.requireTargetSelection) return TowerManager::GetUnitsWithinRange(pos, a.GetAOERange());
    return TowerManager::GetActiveUnitList();
}

void Announce(int rsc) { Zelvorn::OnAbilityRscChanged(rsc); }

} // namespace

AbilityManager* AbilityManager::Live() { return instance.get(); }

// ---- lifecycle ------------------------------------------------------------------------------------

void AbilityManager::Awake() {
    // A manager that fails to claim the instance stops here with no abilities and no live
    // indicator; Start, FixedUpdate and Update test for the same case.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;

    abilityList.clear();
    // Clones keep use counts, cooldowns and live indicators out of the database, which later
    // levels read again.
    for (const Ability& a : Ability_DB::GetList())
        if (!a.hideInInspector && !Contains(unavailablePrefabIDList, a.prefabID))
            abilityList.push_back(a.Clone());

    if (const engine::GameObject* tmpl = tgtSelectIndicator.get()) {
        engine::GameObject* copy = engine::Instantiate(*tmpl, &transform());
        copy->SetActive(false);
        // From here on the field holds the live copy instead of the template. It stays hidden
        // until SelectAbility shows it.
        tgtSelectIndicator = copy;
    }
    // Static, so a selection left from an earlier level would otherwise index into this level's
    // list.
    pendingTgtAbilityIdx = -1;
}

void AbilityManager::Start() {
    if (instance.get() != this) return; // a second manager stays inert
    StartRoutine(LevelStart());
}

engine::Routine AbilityManager::LevelStart() {
    // Filling the pool and preparing the abilities wait one step, so a change to rscCap or to the
    // list made in between is still taken into account.
    co_await engine::NextStep{};
    if (startWithFullRsc) rsc = rscCap;
    Announce(rsc);
    // The index handed to Init becomes the ability's instanceID and has to match its place in the
    // list.
    for (std::size_t i = 0; i < abilityList.size(); ++i)
        abilityList[i].Init(static_cast<int>(i), &gameObject());
}

void AbilityManager::FixedUpdate() {
    // Outside play both regeneration and cooldowns stand still.
    if (instance.get() != this || !GameControl::IsGamePlaying()) return;
    const float step = engine::Time::fixedDeltaTime;

    if (rsc < rscCap) {
        // The pool is an int, so fractions gather in the cache until they pass 1. With 0.98 cached
        // and 0.04 added, the cache reaches 1.02: 1 is credited and 0.02 stays for later.
        // Listeners hear only of whole credits.
        rscRegenCache += rscRegenRate * rscRegenMultiplier * step;
        if (rscRegenCache > 1) {
            const float whole = std::floor(rscRegenCache);
            rscRegenCache -= whole;
            // What would go past the cap is lost. At the cap the outer test also stops the cache
            // from growing, so no hidden reserve builds up.
            rsc = std::min(rsc + static_cast<int>(whole), rscCap);
            Announce(rsc);
        }
    }

    // Counting stops once the value is below 0. The last step may leave it slightly negative,
    // which OnCooldown reads as ready.
    for (Ability& a : abilityList)
        if (a.currentCD >= 0) a.currentCD -= step;
}

void AbilityManager::Update() {
    if (instance.get() != this || pendingTgtAbilityIdx < 0) return;
    engine::GameObject* indicator = activeTgtSelectIndicator.get();
    if (!indicator) return;
    // Index -1 means the pending selection. Over a valid unit the indicator snaps to the unit's
    // position; over terrain it follows the ground point, even when the ability needs a unit and
    // the point is not a valid target.
    const TargetingInfo info = OnCursorDown(engine::Input::mousePosition(), -1);
    Unit* unit = info.tgtUnit.get();
    indicator->transform().SetPosition(info.valid && unit ? unit->GetPos() : info.pos);
}

void AbilityManager::OnDestroy() {
    // The pending selection is dropped only if ReleaseInstance agrees, so that a manager which
    // never held the instance does not cancel the selection of the one that does.
    if (!ReleaseInstance(instance, *this)) return;
    pendingTgtAbilityIdx = -1;
}

// ---- pool -----------------------------------------------------------------------------------------

void AbilityManager::GainRsc(int value) {
    AbilityManager* m = Live();
    if (!m) return;
    m->rsc += value;
    Announce(m->rsc);
}

// Takes the amount without comparing it to the pool. For activations, IsReady has compared the
// same GetCost beforehand, which keeps the pool from going below 0.
void AbilityManager::SpendRsc(int value) {
    AbilityManager* m = Live();
    if (!m) return;
    m->rsc -= value;
    Announce(m->rsc);
}

// Without a manager nothing is affordable, not even a price of 0.
bool AbilityManager::HasSufficientRsc(float value) { return Live() && value <= Live()->rsc; }
int AbilityManager::GetRsc() { return Live() ? Live()->rsc : 0; }
int AbilityManager::GetRscCap() { return Live() ? Live()->rscCap : 0; }

float AbilityManager::GetRscRatio() {
    AbilityManager* m = Live();
    if (!m || m->rscCap <= 0) return 0;
    return static_cast<float>(m->rsc) / static_cast<float>(m->rscCap);
}

bool AbilityManager::UseRscManagerForCost() { return Live() && Live()->useRscManagerForCost; }

// The pool follows the cap by the same difference, but never below empty.
void AbilityManager::MultiplyRscCap(float mul) {
    AbilityManager* m = Live();
    if (!m) return;
    const int newCap = std::max(engine::Math::RoundToInt(static_cast<float>(m->rscCap) * mul), 0);
    // Has to run before rscCap is overwritten, as it needs the old cap. With 40 of 100 and a
    // factor of 1.5 the pool becomes 90 of 150; with 0.5 it would be -10 and is held at 0 of 50.
    m->rsc = std::max(m->rsc + newCap - m->rscCap, 0);
    m->rscCap = newCap;
    Announce(m->rsc);
}

void AbilityManager::ModifyRscCap(int value) {
    AbilityManager* m = Live();
    if (!m) return;
    m->rscCap = std::max(m->rscCap + value, 0);
    // A raise fills the pool by the same amount, while a cut only trims what no longer fits. From
    // 40 of 100, +20 gives 60 of 120 and -70 gives 30 of 30. MultiplyRscCap differs, as it takes
    // the whole difference off the pool.
    if (value > 0) m->rsc += value;
    m->rsc = std::clamp(m->rsc, 0, m->rscCap);
    Announce(m->rsc);
}

void AbilityManager::ModifyRscRegen(float value) {
    if (AbilityManager* m = Live()) m->rscRegenRate += value;
}

// Adds to the factor instead of multiplying it: two calls with 0.5 take it from 1 to 2, not to
// 2.25.
void AbilityManager::ModifyRscRegenMultiplier(float value) {
    if (AbilityManager* m = Live()) m->rscRegenMultiplier += value;
}

// ---- abilities ------------------------------------------------------------------------------------

std::vector<Ability>* AbilityManager::GetAbilityList() { return Live() ? &Live()->abilityList : nullptr; }

// The pointer leads into the vector. AddAbility may grow that vector and move its elements, so
// fetch the ability again by index instead of keeping the pointer.
Ability* AbilityManager::GetAbility(int idx) {
    AbilityManager* m = Live();
    if (!m || idx < 0 || idx >= static_cast<int>(m->abilityList.size())) return nullptr;
    return &m->abilityList[idx];
}

void AbilityManager::AddAbility(int prefabID, int replacePrefabID) {
    AbilityManager* m = Live();
    if (!m) return;
    const Ability* item = Ability_DB::GetPrefab(prefabID);
    if (!item) {
        engine::Log::Warning("AbilityManager: no ability with prefabID " + std::to_string(prefabID) +
                             " in the ability database");
        return;
    }
    auto& list = m->abilityList;
    // Offered already (a second perk naming it, or the level's own): one button per ability.
    if (std::any_of(list.begin(), list.end(), [&](const Ability& a) { return a.prefabID == prefabID; })) {
        engine::Log::Warning("AbilityManager: '" + item->name + "' is offered already; not added again");
        return;
    }
    // The end of the list stands for "append". It stays so when no replacement is asked for or the
    // ability to be replaced is not in the list, so the new ability is added either way.
    auto slot = list.end();
    if (replacePrefabID >= 0)
        slot = std::find_if(list.begin(), list.end(),
                            [&](const Ability& a) { return a.prefabID == replacePrefabID; });
    // Replacing in place keeps the index of every other ability. The newcomer does not inherit the
    // old one's use count or cooldown, because Init sets both afresh.
    if (slot != list.end())
        *slot = item->Clone();
    else
        slot = list.insert(list.end(), item->Clone());
    // The slot is valid after a reallocation too, since insert returns an iterator into the grown
    // vector. Init comes before the notification, so listeners get an ability with its index and
    // cooldown set.
    slot->Init(static_cast<int>(slot - list.begin()), &m->gameObject());
    Zelvorn::OnNewAbility(*slot);
}

Ability::_Status AbilityManager::IsReady(int idx) {
    const Ability* a = GetAbility(idx);
    return a ? a->IsReady() : Ability::_Status::OnCooldown;
}

bool AbilityManager::RequireTargetSelection(int idx) {
    const Ability* a = GetAbility(idx);
    return a && a->requireTargetSelection;
}

// ---- targeting ------------------------------------------------------------------------------------

void AbilityManager::SelectAbility(int idx) {
    AbilityManager* m = Live();
    Ability* a = GetAbility(idx);
    if (!m || !a) return;
    if (!a->requireTargetSelection) engine::Log::Info("select ability that doesn't require target input");
    // Must come before activeTgtSelectIndicator changes, or the indicator of the previous
    // selection would stay visible.
    ClearSelect();
    m->activeTgtSelectIndicator = a->tgtSelectIndicator ? a->tgtSelectIndicator : m->tgtSelectIndicator;
    pendingTgtAbilityIdx = idx;
    // Start of the guard time that ActivateAbility measures for the pending selection.
    tgtSelectCooldown = engine::Time::time;
    if (engine::GameObject* indicator = m->activeTgtSelectIndicator.get()) {
        indicator->SetActive(true);
        // The area range is used as the scale on all three axes. It is read once here, so a change
        // of range shows at the next selection.
        indicator->transform().SetLocalScale(glm::vec3(a->GetAOERange()));
    }
}

void AbilityManager::ClearSelect() {
    if (AbilityManager* m = Live())
        if (engine::GameObject* indicator = m->activeTgtSelectIndicator.get()) indicator->SetActive(false);
    // Done even without a live manager, because the index is static and does not go away with it.
    pendingTgtAbilityIdx = -1;
}

TargetingInfo AbilityManager::OnCursorDown(const glm::vec3& pointer, int idx) {
    // With no pending selection the index stays -1, GetAbility finds nothing and the result is
    // invalid.
    if (idx < 0) idx = pendingTgtAbilityIdx;
    const Ability* a = GetAbility(idx);
    engine::Camera* cam = engine::Camera::main();
    if (!a || !cam) return {};

    // Terrain is always in the mask, so the ray also yields a ground point for abilities that need
    // a unit. Units join by elimination: Hostile adds creeps, Friendly adds towers, and All adds
    // both because neither restriction holds.
    int mask = 1 << Zelvorn::GetLayerTerrain();
    if (a->requireUnitAsTarget) {
        if (!a->MustTargetFriendly()) mask |= 1 << Zelvorn::GetLayerCreep();
        if (!a->MustTargetHostile()) mask |= 1 << Zelvorn::GetLayerTower();
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, engine::Physics::Infinity, mask))
        return {};
    engine::GameObject& obj = hit.transform->gameObject();
    if (obj.layer == Zelvorn::GetLayerTerrain()) return TargetingInfo(hit.point, !a->requireUnitAsTarget);
    // The collider hit may sit on a child object, so the unit is looked for up the hierarchy.
    if (Unit* unit = obj.GetComponentInParent<Unit>()) return TargetingInfo(*unit);
    return {};
}

bool AbilityManager::ActivateAbility(int idx, const glm::vec3& pos) {
    if (idx < 0) {
        if (pendingTgtAbilityIdx < 0) return false;
        // Ignored without a message. A selection made at 10.0 does not fire at 10.1 but does at
        // 10.3, so the click that selected the ability cannot also trigger it at once. An explicit
        // index skips this guard.
        if (engine::Time::time - tgtSelectCooldown < kSelectGuard) return false;
        idx = pendingTgtAbilityIdx;
    }
    Ability* a = GetAbility(idx);
    if (!a) {
        GameControl::InvalidAction("No such ability");
        return false;
    }
    // A refusal leaves the pending selection in place, so the player can try again without
    // selecting anew.
    if (const Ability::_Status status = a->IsReady(); status != Ability::_Status::Ready) {
        GameControl::InvalidAction(Ability::RefusalText(status));
        return false;
    }
    a->Activate(pos);
    ClearSelect();
    // Sent last, so listeners see the use counted, the price paid and the selection closed.
    Zelvorn::OnActivateAbility(*a);
    return true;
}

std::vector<Unit*> AbilityManager::GetTargets(const Ability& a, const glm::vec3& pos) {
    switch (a.targetType) {
    case Ability::_TargetType::Hostile: return Creeps(a, pos);
    case Ability::_TargetType::Friendly: return Towers(a, pos);
    // The order of this list is the order of the hits in ActivateRoutine.
    case Ability::_TargetType::All: {
        std::vector<Unit*> units = Creeps(a, pos);
        const std::vector<Unit*> towers = Towers(a, pos);
        units.insert(units.end(), towers.begin(), towers.end());
        return units;
    }
    }
    return {};
}

// Both parameters are taken by value because the routine outlives the call that starts it; a
// reference could dangle by the time the delay ends.
engine::Routine AbilityManager::ActivateRoutine(Ability ability, glm::vec3 pos) {
    if (ability.effectDelay > 0) co_await engine::Seconds{ability.effectDelay};

    // Fixed before the first hit, so units destroyed by earlier hits change nothing.
    std::vector<engine::Ref<Unit>> targets;
    // Targets are gathered after the delay, so units that entered the area meanwhile are hit and
    // those that left are not. They are held as references, which lets the loop below skip a unit
    // that is gone when its turn comes.
    for (Unit* u : GetTargets(ability, pos)) targets.emplace_back(u);

    for (const engine::Ref<Unit>& ref : targets) {
        Unit* unit = ref.get();
        if (!unit) continue;
        ability.effectOnTarget.Spawn(unit->GetTargetPoint());
        AttackInfo attack(ability, unit, false);
        unit->ApplyAttack(attack);
    }
    co_await engine::NextStep{};
}

// These statics survive from one test to the next, so an old selection or selection time would
// otherwise carry over.
void AbilityManager::ResetForTests() {
    instance.Reset();
    pendingTgtAbilityIdx = -1;
    tgtSelectCooldown = 0;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kAbilityManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::AbilityManager>};
static const Zelvorn::StaticReset kAbilityManagerReset{Zelvorn::AbilityManager::ResetForTests};
