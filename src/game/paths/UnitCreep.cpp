#include "game/paths/UnitCreep.hpp"

#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

// ---- released creeps' scaling ---------------------------------------------------------------------

float SubUnitOverride::GetHP(const UnitCreep& parent) const {
    return mulHP < 0 ? -1.0f : parent.GetFullHP() * mulHP;
}

float SubUnitOverride::GetSH(const UnitCreep& parent) const {
    return mulSH < 0 ? -1.0f : parent.GetFullSH() * mulSH;
}

// The parent's stat speed (with its effects' additions but not its slows, nor its halt to attack).
float SubUnitOverride::GetSpd(const UnitCreep& parent) const {
    return mulSpd < 0 ? -1.0f : parent.CurStats().speed * mulSpd;
}

int SubUnitOverride::GetExp(const UnitCreep& parent) const {
    if (mulExp < 0) return -1;
    return static_cast<int>(std::nearbyint(mulExp * static_cast<float>(parent.expGainOnDestroyed)));
}

std::vector<int> SubUnitOverride::GetRsc(const std::vector<int>& list) const {
    std::vector<int> copy = list;
    if (mulRsc < 0) return copy;
    RscManager::ApplyMultiplier(copy, mulRsc);
    return copy;
}

// ---- template overrides ----------------------------------------------------------------------------

void UnitCreep::SetHP(float value) {
    Stats& s = CurStats();
    if (cachedHP < 0) cachedHP = s.hp;
    s.hp = (value > 0 ? value : cachedHP) * HitPointMultiplier();
}

void UnitCreep::SetSH(float value) {
    Stats& s = CurStats();
    if (cachedSH < 0) cachedSH = s.sh;
    s.sh = value > 0 ? value : cachedSH;
}

void UnitCreep::SetSpeed(float value) {
    Stats& s = CurStats();
    if (cachedSpd < 0) cachedSpd = s.speed;
    s.speed = value > 0 ? value : cachedSpd;
}

void UnitCreep::SetRscGainOnDestroy(const std::vector<int>* list) {
    if (cachedRscOnDestroy.empty()) cachedRscOnDestroy = rscGainOnDestroyed;
    rscGainOnDestroyed = list ? *list : cachedRscOnDestroy;
}

void UnitCreep::ResetHP() {
    if (cachedHP >= 0) CurStats().hp = cachedHP;
}

void UnitCreep::ResetSH() {
    if (cachedSH >= 0) CurStats().sh = cachedSH;
}

void UnitCreep::ResetSpeed() {
    if (cachedSpd >= 0) CurStats().speed = cachedSpd;
}

void UnitCreep::ResetRscGainOnDestroy() {
    if (!cachedRscOnDestroy.empty()) rscGainOnDestroyed = cachedRscOnDestroy;
}

// No difficulty hit-point manager exists in the game yet: creeps keep their hit points.
float UnitCreep::HitPointMultiplier() { return 1.0f; }

// ---- stopping to attack ----------------------------------------------------------------------------

void UnitCreep::CreepAttackCount() {
    lastAttackTime = engine::Time::time;
    attackLimitPerStopCounter += 1;
    if (attackLimitPerStop >= 1 && attackLimitPerStopCounter >= attackLimitPerStop) {
        ClearTarget();
        attackLimitPerStopCounter = 0;
        stopToAttackCD = stopToAttackCooldown;
    }
}

bool UnitCreep::IsDestroyed() const { return reachedDestination_ || Unit::IsDestroyed(); }

} // namespace Zelvorn

namespace Zelvorn {

// Walking bodies follow once the path network lands; until then a creep stands where it is.
void UnitCreep::Destroyed(bool, bool) { hp = 0; }
float UnitCreep::GetPathDist() const { return 0; }
float UnitCreep::GetDistToTargetPos() const { return glm::distance(GetPos(), targetPos); }
void UnitCreep::Start() {
    Unit::Start();
    RscManager::MatchRscList(rscGainOnDestroyed, 0);
}
void UnitCreep::Update() { Unit::Update(); }
void UnitCreep::FixedUpdate() { Unit::FixedUpdate(); }

} // namespace Zelvorn
