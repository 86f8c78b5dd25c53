// AbilityManager: the level's abilities (working copies of the ability database), the ability
// resource pool with its regeneration, and target selection and activation. One per level scene,
// reached through static operations on `instance`; without one, pool gains and added abilities
// are ignored.
// Choices: a pool modifier never leaves the pool below 0; the pool ratio of a zero cap is 0; an
// activation checks index, readiness and cost itself and refuses through GameControl's invalid
// action; the hits use the same area as the indicator (GetAOERange); an ability offered already is
// not added a second time (one warning naming it).
#pragma once

#include "engine/Input.hpp"
#include "engine/Math.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/abilities/Ability.hpp"
#include "game/units/Unit.hpp"

#include <vector>

namespace Zelvorn {

// A resolved target of the pointer: a ground point, or a unit and its position.
struct TargetingInfo {
    bool valid = false;
    glm::vec3 pos{0.0f};
    engine::Ref<Unit> tgtUnit;

    TargetingInfo() = default;
    TargetingInfo(const glm::vec3& p, bool v) : valid(v), pos(p) {}
    explicit TargetingInfo(Unit& unit) : valid(true), pos(unit.GetPos()), tgtUnit(&unit) {}
};

class AbilityManager : public engine::Component {
    ENGINE_COMPONENT(AbilityManager)

public:
    bool useRscManagerForCost = false; // pay from the resource manager instead of the pool
    bool startWithFullRsc = true;
    int rsc = 0;
    int rscCap = 100;
    float rscRegenRate = 2; // per second
    float rscRegenMultiplier = 1;
    float rscRegenCache = 0; // regeneration not yet credited

    std::vector<int> unavailablePrefabIDList; // abilities left out of this level
    std::vector<Ability> abilityList;

    engine::Ref<engine::GameObject> tgtSelectIndicator; // default indicator (template, then live copy)
    engine::Ref<engine::GameObject> activeTgtSelectIndicator;

    static inline engine::Ref<AbilityManager> instance;
    static inline int pendingTgtAbilityIdx = -1;
    static inline float tgtSelectCooldown = 0; // game time the selection started

    // Activations of the pending selection sooner than this after selecting are ignored.
    static constexpr float kSelectGuard = 0.2f;

    template <class Ar> void Fields(Ar& ar) {
        ar("useRscManagerForCost", useRscManagerForCost);
        ar("startWithFullRsc", startWithFullRsc);
        ar("rsc", rsc);
        ar("rscCap", rscCap);
        ar("rscRegenRate", rscRegenRate);
        ar("rscRegenMultiplier", rscRegenMultiplier);
        ar("rscRegenCache", rscRegenCache);
        ar("unavailablePrefabIDList", unavailablePrefabIDList);
        ar("tgtSelectIndicator", tgtSelectIndicator);
    }

    void Awake() override; // registers, builds the list, makes the live default indicator
    void Start() override; // starts the level-start routine
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // ---- pool ----
    static void GainRsc(int value);
    static void SpendRsc(int value);
    static bool HasSufficientRsc(float value);
    static int GetRsc();
    static int GetRscCap();
    static float GetRscRatio();
    static bool UseRscManagerForCost();
    static bool IsEnabled() { return Live() != nullptr; }
    static AbilityManager* GetInstance() { return Live(); }

    static void MultiplyRscCap(float mul);
    static void ModifyRscCap(int value);
    static void ModifyRscRegen(float value);
    static void ModifyRscRegenMultiplier(float value);

    // ---- abilities ----
    static std::vector<Ability>* GetAbilityList(); // none without a manager
    static Ability* GetAbility(int idx);
    static void AddAbility(int prefabID, int replacePrefabID = -1);
    static Ability::_Status IsReady(int idx); // OnCooldown for an index it does not hold
    static bool RequireTargetSelection(int idx);

    // ---- targeting ----
    static void SelectAbility(int idx);
    static void ClearSelect();
    static bool InTargetSelectionMode() { return pendingTgtAbilityIdx >= 0; }
    static int GetPendingTargetAbilityIndex() { return pendingTgtAbilityIdx; }
    static TargetingInfo OnCursorDown(const glm::vec3& pointer, int idx = -1);
    // idx < 0: the pending selection. Answers whether the ability was activated.
    static bool ActivateAbility(int idx, const glm::vec3& pos);

    // The units an ability's default effect hits at `pos` now: creeps, then towers.
    static std::vector<Unit*> GetTargets(const Ability& ability, const glm::vec3& pos);
    // The delayed hits of one activation (a copy of the ability as activated), run on the manager.
    engine::Routine ActivateRoutine(Ability ability, glm::vec3 pos);

    static void ResetForTests();

private:
    static AbilityManager* Live();
    engine::Routine LevelStart();
};

} // namespace Zelvorn
