#include "game/paths/UnitCreep.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/WPSection.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/UnitBuffer.hpp"
#include "game/units/UnitGrid.hpp" // creeps report their moves to the range index
#include "game/util/GameRegistration.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Horizontal unit vector; zero when it would be 1e-5 long or less.
glm::vec3 FlatUnit(glm::vec3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

// Unlike FlatUnit this keeps the height, so a direction towards a higher or lower point stays
// sloped.
glm::vec3 Unit3(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

std::string NameOf(const Zelvorn::UnitCreep& c) {
    return c.unitName.empty() ? c.gameObject().name : c.unitName;
}

} // namespace

namespace Zelvorn {

// ---- released creeps' scaling -------------------------------------------------------------------

float SubUnitOverride::GetHP(const UnitCreep& parent) const {
    return mulHP < 0 ? -1.0f : parent.GetFullHP() * mulHP;
}

float SubUnitOverride::GetSH(const UnitCreep& parent) const {
    return mulSH < 0 ? -1.0f : parent.GetFullSH() * mulSH;
}

// The parent's stat speed: its slows and its halt to attack are not passed on.
float SubUnitOverride::GetSpd(const UnitCreep& parent) const {
    return mulSpd < 0 ? -1.0f : parent.CurStats().speed * mulSpd;
}

int SubUnitOverride::GetExp(const UnitCreep& parent) const {
    if (mulExp < 0) return -1;
    return engine::Math::RoundToInt(mulExp * static_cast<float>(parent.expGainOnDestroyed));
}

// Works on a copy, so the parent's own rewards are still whole when Destroyed pays them out after
// the release.
std::vector<int> SubUnitOverride::GetRsc(const std::vector<int>& list) const {
    std::vector<int> copy = list;
    if (mulRsc < 0) return copy;
    RscManager::ApplyMultiplier(copy, mulRsc);
    return copy;
}

// ---- template overrides -------------------------------------------------------------------------

// The multiplier goes on the template's hit points only: a value passed in was scaled by its maker
// (the spawn manager scales a sub-wave's, a released creep's come from its scaled parent).
void UnitCreep::SetHP(float value) {
    Stats& s = CurStats();
    if (cachedHP < 0) cachedHP = s.hp;
    s.hp = value > 0 ? value : cachedHP * HitPointManager::GetMultiplier();
}

void UnitCreep::SetSH(float value) {
    // Saved once like the hit points, but the HitPointManager multiplier is not applied to
    // shields.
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
    if (cachedRscOnDestroy.empty()) {
        // An empty saved list reads as "not saved": a template without rewards saves its zeros.
        RscManager::MatchRscList(rscGainOnDestroyed, 0);
        cachedRscOnDestroy = rscGainOnDestroyed;
    }
    // A null list brings the saved rewards back, which undoes the override of an earlier spawn.
    rscGainOnDestroyed = list ? *list : cachedRscOnDestroy;
}

void UnitCreep::ResetHP() {
    // Puts back the plain template value, without the multiplier. The saved copy is kept, so a
    // later SetHP still starts from it; with nothing saved the stats stay untouched.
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

// ---- stopping to attack -------------------------------------------------------------------------

void UnitCreep::CreepAttackCount() {
    lastAttackStep = engine::Time::fixedStepCount;
    attackLimitPerStopCounter += 1;
    if (attackLimitPerStop >= 1 && attackLimitPerStopCounter >= attackLimitPerStop) {
        ClearTarget();
        attackLimitPerStopCounter = 0;
        stopToAttackCD = stopToAttackCooldown;
    }
}

bool UnitCreep::IsDestroyed() const { return removed_ || Unit::IsDestroyed(); }

// ---- kind ---------------------------------------------------------------------------------------

bool UnitCreep::EnableBypass() const { return flying && AStar::EnableFlyingBypass(); }

float UnitCreep::GetPathDist() const {
    // The value belongs to the path, so creeps on the same path report the same number. A creep
    // that has arrived has no path and reports 0.
    const Path* p = path.get();
    return p ? p->cachedDistToEnd : 0.0f;
}

float UnitCreep::GetDistToTargetPos() const { return glm::distance(GetPos(), targetPos); }

float UnitCreep::GetMoveAngle() const {
    const glm::vec3 d = targetPos - lastTargetPos;
    // With x before z the angle is measured from +z towards +x: a move along +x gives 90, and one
    // along -x gives -90, which becomes 270.
    float angle = glm::degrees(std::atan2(d.x, d.z));
    if (angle < 0) angle += 360.0f;
    return angle;
}

// ---- hooks --------------------------------------------------------------------------------------

void UnitCreep::Start() {
    Unit::Start();
    RscManager::MatchRscList(rscGainOnDestroyed, 0);
    // A fresh pool copy is started on its path before this hook repairs its stats: hit points
    // taken from an unrepaired level would leave it destroyed yet never reported.
    if (path && !removed_ && hp <= 0) hp = GetFullHP();
    if (isSpawner && cooldown_Spawner <= 0) {
        engine::Log::Warning("Creep '" + NameOf(*this) +
                             "' releases creeps with a cooldown of 0 or less. Adjust it to 1 instead");
        cooldown_Spawner = 1;
    }
}

void UnitCreep::FaceTravelingDir() {
    if (!faceTravelingDir || removed_) return;
    const glm::vec3 pos = GetPos();
    const glm::vec3 d = targetPos - pos;
    if (glm::dot(d, d) < 1e-10f) return;
    const glm::quat facing = engine::Math::LookRotation(d);
    if (snapToDir) {
        Face(facing);
    } else {
        const float t = std::clamp(rotateSpeed * engine::Time::fixedDeltaTime, 0.0f, 1.0f);
        Face(glm::slerp(transform().rotation(), facing, t));
    }
}

void UnitCreep::Face(const glm::quat& q) {
    engine::Transform& t = transform();
    // A walking creep mostly keeps its facing: writing the same rotation again would only send the
    // creep and its children through a refresh.
    if (!t.parent() && t.localRotation() == glm::normalize(q)) return;
    t.SetRotation(q);
}

void UnitCreep::FixedUpdate() {
    if (engine::Time::inFixedStep) {
        SpawnManager::StepLiveCreeps();
        if (steppedOn_ == engine::Time::fixedStepCount) return;
    }
    Step();
}

bool UnitCreep::DueThisStep() const {
    return isActiveAndEnabled() && !gameObject().IsDestroyed() && initStep_ != engine::Time::fixedStepCount;
}

void UnitCreep::Step() {
    steppedOn_ = engine::Time::fixedStepCount;
    Unit::FixedUpdate();
    FaceTravelingDir();
    if (IsDestroyed()) return;
    const float step = engine::Time::fixedDeltaTime;
    if (!IsStunned()) Move(step);
    stopToAttackCD -= step;
    if (IsDestroyed() || IsStunned()) return;
    if (isTurret) TurretStop();
    if (GameControl::HasGameStarted()) CreepFunctions(step);
}

void UnitCreep::TurretStop() {
    bool moving = true;
    if (stopToAttack) {
        if (HasTarget() && !CreepIsOnAttackCD()) {
            speedMultiplier = 0;
            moving = false;
        } else {
            // Halted until half a second of game time has passed since the last attack.
            moving = engine::Time::fixedStepCount - lastAttackStep >= engine::Time::StepsIn(0.5);
            speedMultiplier = moving ? 1.0f : 0.0f;
        }
    }
    // Without a target the turret turns back to rest (a routine only once it has left it).
    if (moving && !HasTarget() && turretShifted && !resetingAim) StartRoutine(ResetAim());
}

// ---- start on a path ----------------------------------------------------------------------------

void UnitCreep::Init(int waveIndex, Path* p, int wpIndex, int subWpIndex, bool resetPos, bool rr,
                     const std::vector<engine::Ref<Path>>* prevP, const std::vector<glm::vec3>* sPath) {
    removed_ = false;
    initStep_ = engine::Time::inFixedStep ? engine::Time::fixedStepCount : -1; // joins from the next step
    altPath.clear();
    waveIdx = waveIndex;
    wpIdx = std::max(wpIndex, 0);
    subWpIdx = std::max(subWpIndex, 0);
    reverse = rr;
    prevPathList = prevP ? *prevP : std::vector<engine::Ref<Path>>{};

    if (CurStats().speed <= 0) {
        engine::Log::Warning("Creep '" + NameOf(*this) +
                             "' has a speed of 0 or less. Adjust it to 1 instead");
        CurStats().speed = 1;
    }

    path = p;
    if (!p) {
        engine::Log::Warning("Creep '" + NameOf(*this) + "' started without a path; it stays where it is");
        subPath.clear();
    } else {
        p->OnCreepEnter(this);
        subPath = sPath ? *sPath : p->GetWP(wpIdx, EnableBypass());
    }

    const float d = p ? p->dynamicOffset : 0.0f;
    switch (pathOffsetMode) {
    case _PathOffsetMode::None:
        pathOffset = 0;
        pathOffsetV = glm::vec3(0.0f);
        break;
    case _PathOffsetMode::Simple: {
        const float x = engine::Random::Range(-d, d);
        pathOffsetV = glm::vec3(x, 0, engine::Random::Range(-d, d));
        break;
    }
    case _PathOffsetMode::AlignToPath:
        pathOffset = engine::Random::Range(-d, d);
        if (subWpIdx < static_cast<int>(subPath.size()))
            lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];
        pathOffsetV = GetPathOffset();
        break;
    }

    if (resetPos && p && p->GetWPCount() > 0) {
        transform().SetPosition(p->GetSpawnPoint() + pathOffsetV);
        UnitGrid::Creeps().Moved(*this);
        if (faceTravelingDir && p->GetWPCount() > 1) {
            const std::vector<glm::vec3> next = p->GetWP(1, EnableBypass());
            if (!next.empty()) {
                const glm::vec3 dir = next.front() + pathOffsetV - GetPos();
                if (glm::dot(dir, dir) > 1e-10f) transform().SetRotation(engine::Math::LookRotation(dir));
            }
        }
    }

    lastTargetPos = GetPos();
    targetPos = lastTargetPos;
    ResetCombatState();
    CarryEffects();
    hp = GetFullHP();
    sh = GetFullSH();
    cooldown = GetCooldown();
    cooldownSpawner = cooldown_Spawner;

    effectSpawn.Spawn(GetPos(), transform().rotation());
    AudioManager::PlaySound(soundSpawn, GetPos(), 1);
    AnimReset();
    AnimPlaySpawn();
    Zelvorn::OnNewUnit(*this);
}

// A creep taken from the pool starts as a new one would: nothing of its last life's shield stagger,
// aim, target, effects or attack stops carries over.
void UnitCreep::ResetCombatState() {
    shStagger = 0;
    currentSpeed = 0;
    cooldownSupport = 0;     // its support scans keep the step of a new creep's
    supportBuffsLevel_ = -1; // the buffs are made afresh from the database at the first scan
    cooldownAOE = cooldownMine = cooldownRsc = 0;
    aimed = snapAiming || !turretPivot; // as its first frame sets it
    aimCD = 0;
    turretShifted = false;
    resetingAim = false;
    ClearTarget();
    ClearAllEffect();
    attackLimitPerStopCounter = 0;
    stopToAttackCD = 0;
    lastAttackStep = kNoAttackStep;
    if (engine::Transform* t = turretPivot.get()) t->SetLocalRotation(turretDefaultRot);
    if (engine::Transform* t = barrelPivot.get()) t->SetLocalRotation(barrelDefaultRot);
}

// Fresh copies of the carried effects, lasting until the creep is removed (which clears them).
void UnitCreep::CarryEffects() {
    for (int id : carriedEffectIDList) {
        const Effect* item = Effect_DB::GetPrefab(id);
        if (!item) {
            engine::Log::Warning("Creep '" + NameOf(*this) + "' carries effect id " + std::to_string(id) +
                                 " which the effect database lacks");
            continue;
        }
        Effect e = *item;
        e.ID = level;
        e.srcType = Effect::_SrcType::Creep;
        e.srcPrefabID = prefabID;
        e.duration = std::numeric_limits<float>::infinity();
        ApplyEffect(e);
    }
}

// ---- walking ------------------------------------------------------------------------------------

void UnitCreep::Move(float deltaT) {
    Path* p = path.get();
    if (!p || removed_) return;
    // A creep that was turned back goes forward again once its path can reach a destination. This
    // comes before the target is picked because ClearReverse may replace subPath and the index.
    if (!EnableBypass() && reverse && p->hasValidDestination) ClearReverse();

    if (subPath.empty()) {
        engine::Log::Warning("no subpath?");
        return;
    }
    // An index beyond the route is pulled back to the last point and this step is given up; the
    // next step walks to that point.
    if (subWpIdx >= static_cast<int>(subPath.size())) {
        engine::Log::Warning("subWpIdx exceed subpath length?");
        subWpIdx = static_cast<int>(subPath.size()) - 1;
        return;
    }
    subWpIdx = std::max(subWpIdx, 0);

    targetPos = subPath[static_cast<std::size_t>(subWpIdx)] + pathOffsetV;
    // Two slows can take the speed below 0: the creep stops rather than walking backwards.
    currentSpeed = std::max(0.0f, GetSpeed()) * deltaT;

    // Never past the point: a step that would reach it stops on it and turns to the next.
    const glm::vec3 pos = GetPos();
    const glm::vec3 toTarget = targetPos - pos;
    const float dist = glm::length(toTarget);
    // currentSpeed is the distance of this step: at speed 2 and a step of 0.02 s it is 0.04, so a
    // point 0.03 away is landed on and the remaining 0.01 is dropped. A distance of 0 also ends up
    // here, which keeps the division below away from zero.
    if (dist <= currentSpeed) {
        transform().SetPosition(targetPos);
        UnitGrid::Creeps().Moved(*this);
        NextWaypoint();
    } else {
        transform().SetPosition(pos + toTarget * (currentSpeed / dist));
        UnitGrid::Creeps().Moved(*this);
    }
    AnimPlayMove(currentSpeed);
}

void UnitCreep::NextWaypoint() {
    // Each pass either settles on a route or moves on by a section, so a network of N sections
    // settles within N passes; the bound only guards against a malformed one.
    for (int guard = 0; guard < 100000; ++guard) {
        Path* p = path.get();
        if (!p) return;
        // Only on the first pass does subWpIdx name the point just reached; it is stored without
        // the lateral offset, as the route points are.
        if (guard == 0 && subWpIdx >= 0 && subWpIdx < static_cast<int>(subPath.size()))
            lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];

        if (reverse) {
            StepBackward();
            break;
        }
        // In a sub-path of three points, index 1 becomes 2 and the creep has its next target;
        // index 2 becomes 3, which is past the end, so the next section is opened below.
        subWpIdx += 1;
        if (subWpIdx < static_cast<int>(subPath.size())) break;

        subWpIdx = 0;
        wpIdx += 1;
        if (wpIdx >= p->GetWPCount()) {
            if (p->IsEnd()) {
                wpIdx = 0;
                // May clear path and hand the object back to the pool, hence the immediate return
                // without touching either again.
                ReachDestination();
                return;
            }
            Path* next = EnableBypass() ? p->GetNextShortestPathFlying() : p->GetNextShortestPath();
            if (!next) {
                // No route on from here: wait on the last point until one opens.
                wpIdx = p->GetWPCount() - 1;
                // Left on the last point on purpose: the next Move finds a distance of 0, comes
                // back here and asks for a route again, so the wait ends by itself.
                subWpIdx = std::max(0, static_cast<int>(subPath.size()) - 1);
                return;
            }
            wpIdx = 0;
            // Works on the current path, so it has to come before the assignment below. The path
            // left is stored as the way back for StepBackward.
            LeavePath();
            prevPathList.emplace_back(p);
            path = next;
            next->OnCreepEnter(this);
            p = next;
        }

        if (p->GetWP(wpIdx, false).empty()) {
            // A closed platform: walk the previous sub-path again and go on after it next time.
            subWpIdx = 0;
            break;
        }
        // An emptied route is not taken: a closed platform further on then has a sub-path to walk again.
        std::vector<glm::vec3> route = p->GetWP(wpIdx, EnableBypass());
        // Joining paths can share a point, such as an end and a start both at (10, 0, 0). Dropping
        // the repeat avoids a leg without length, from which GetPathOffset could take no
        // direction.
        if (!route.empty() && glm::distance(route.front(), lastTargetPos) <= 0.05f)
            route.erase(route.begin());
        if (!route.empty()) {
            subPath = std::move(route);
            break;
        }
        subWpIdx = static_cast<int>(subPath.size()); // finished: the next pass moves on a section
        if (guard + 1 == 100000)
            engine::Log::Warning("Creep '" + NameOf(*this) + "' found no point to walk to");
    }
    // Done last, when subPath and subWpIdx already name the new target; the offset belongs to that
    // point, not to the one just reached.
    if (pathOffsetMode == _PathOffsetMode::AlignToPath) pathOffsetV = GetPathOffset();
}

void UnitCreep::StepBackward() {
    // Inside a sub-path this is simply the point before. From its first point the search goes to
    // the section before, then to the most recent path in prevPathList, and enters each at its
    // last point.
    subWpIdx -= 1;
    if (subWpIdx >= 0) return;
    // Each pass lowers wpIdx or takes a path off the list, so the search ends at the latest at the
    // start of the first path.
    for (;;) {
        Path* p = path.get();
        if (!p) return;
        wpIdx -= 1;
        if (wpIdx >= 0) {
            subPath = p->GetWP(wpIdx, EnableBypass());
        } else {
            Path* prev = prevPathList.empty() ? nullptr : prevPathList.back().get();
            if (!prev) {
                // Nowhere further back: wait at the start of the first path.
                wpIdx = 0;
                subWpIdx = 0;
                if (subPath.empty()) subPath = p->GetWP(0, EnableBypass());
                return;
            }
            prevPathList.pop_back();
            LeavePath();
            path = prev;
            wpIdx = prev->GetWPCount() - 1;
            prev->OnCreepEnter(this);
            // On a platform with several exits the way depends on the unit, so it is asked for
            // rather than read from the section. Since a reversed creep counts its index down, the
            // list is turned round to be walked from its original first point.
            if (prev->HasBranchingPlatformEnd()) {
                WPSection* sec = prev->GetWpSec(wpIdx);
                subPath = sec ? sec->GetPathForUnit(this, false, -1) : std::vector<glm::vec3>{};
                std::reverse(subPath.begin(), subPath.end());
            } else {
                subPath = prev->GetWP(wpIdx, EnableBypass());
            }
        }
        subWpIdx = std::max(0, static_cast<int>(subPath.size()) - 1);
        // A closed section behind has no route: step back over it.
        if (!subPath.empty()) return;
    }
}

// ---- lateral offset -----------------------------------------------------------------------------

bool UnitCreep::NextPointForOffset(glm::vec3& out) {
    // Looks one point ahead in the walking direction without moving the creep or changing its
    // route. It returns false when nothing is known to follow, and GetPathOffset then assumes a
    // straight continuation.
    Path* p = path.get();
    const int n = static_cast<int>(subPath.size());
    const bool bypass = EnableBypass();
    if (!reverse) {
        if (subWpIdx + 1 < n) {
            out = subPath[static_cast<std::size_t>(subWpIdx + 1)];
            return true;
        }
        if (!p) return false;
        if (wpIdx + 1 < p->GetWPCount()) {
            const std::vector<glm::vec3> wp = p->GetWP(wpIdx + 1, bypass);
            if (wp.empty()) return false;
            out = wp.front();
            return true;
        }
        if (p->IsEnd()) {
            if (!p->loop) return false;
            out = p->GetFirstWP();
            return true;
        }
        Path* next = bypass ? p->GetNextShortestPathFlying() : p->GetNextShortestPath();
        // Section 0 of the next path is passed over because it is expected to lie where this path
        // ends and would give no direction; a path of fewer than two sections therefore tells
        // nothing.
        if (!next || next->GetWPCount() < 2) return false;
        const std::vector<glm::vec3> wp = next->GetWP(1, bypass);
        if (wp.empty()) return false;
        out = wp.front();
        return true;
    }
    if (subWpIdx - 1 >= 0 && subWpIdx - 1 < n) {
        out = subPath[static_cast<std::size_t>(subWpIdx - 1)];
        return true;
    }
    if (!p) return false;
    if (wpIdx - 1 >= 0) {
        const std::vector<glm::vec3> wp = p->GetWP(wpIdx - 1, bypass);
        if (wp.empty()) return false;
        out = wp.front();
        return true;
    }
    Path* prev = prevPathList.empty() ? nullptr : prevPathList.back().get();
    if (!prev || prev->GetWPCount() == 0) return false;
    const std::vector<glm::vec3> wp = prev->GetWP(prev->GetWPCount() - 1, bypass);
    if (wp.empty()) return false;
    out = wp.back();
    return true;
}

glm::vec3 UnitCreep::GetPathOffset() {
    lastPathOffsetV = pathOffsetV;
    // Without a valid target point the previous offset stays in force.
    if (subWpIdx < 0 || subWpIdx >= static_cast<int>(subPath.size())) return pathOffsetV;
    const glm::vec3 cur = subPath[static_cast<std::size_t>(subWpIdx)];
    const glm::vec3 d1 = FlatUnit(cur - lastTargetPos);
    glm::vec3 following;
    if (!NextPointForOffset(following)) following = cur + d1;
    const glm::vec3 d2 = FlatUnit(following - cur);
    // For a turn from +x to +z with a pathOffset of 1, b is (0.707, 0, 0.707) and the stretch
    // 1.414, so the result is (-1, 0, 1): exactly one unit beside both legs. On a full turn back
    // the directions cancel, b is zero and the creep passes over the point itself.
    const glm::vec3 b = Unit3(d1 + d2);
    // A missing direction makes the dot product 0, which would read as 90 degrees and stretch the
    // offset where there is no corner.
    const bool zero = glm::length(d1) == 0 || glm::length(d2) == 0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN
    // and would spoil the position; the clamp prevents that.
    const float theta = zero ? 0.0f : glm::degrees(std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f)));
    // Perpendicular to the bisector, stretched at corners (up to sqrt 2) so that parallel lanes
    // keep their spacing.
    return glm::vec3(-b.z, 0, b.x) * pathOffset * (1.0f + 0.4142f * std::min(theta / 90.0f, 1.0f));
}

void UnitCreep::ResetPathOffset() {
    if (pathOffsetMode == _PathOffsetMode::AlignToPath) pathOffsetV = GetPathOffset();
}

// ---- re-routing ---------------------------------------------------------------------------------

// On a platform the way back is searched from where the creep stands: the tiles it came over may
// hold a tower by now.
void UnitCreep::Reverse() {
    // A creep crossing on the bypass never needs the ground route back.
    if (EnableBypass() || removed_ || !path) return;
    reverse = true;
    if (subWpIdx >= 0 && subWpIdx < static_cast<int>(subPath.size()))
        lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];
    pathOffset = -pathOffset;
    WPSection* sec = path->GetWpSec(wpIdx);
    if (sec && sec->isPlatform && TakeRouteToEntry(*sec)) return;
    StepBackward();
}

// Inside a platform section the creep takes the route from where it stands to the exit: the sub-path
// it turned back on may run through a tower built since.
void UnitCreep::ClearReverse() {
    reverse = false;
    Path* p = path.get();
    if (WPSection* sec = p ? p->GetWpSec(wpIdx) : nullptr; sec && sec->isPlatform) {
        std::vector<glm::vec3> route = sec->GetPathForUnit(this, true, -1);
        if (!route.empty()) {
            subPath = std::move(route);
            subWpIdx = 0;
        }
    }
    if (pathOffsetMode == _PathOffsetMode::AlignToPath) pathOffsetV = GetPathOffset();
}

// A reversing creep walks its sub-path from the end to the start, so the route to the entry is
// stored entry first, and the creep heads for its own node at the end.
bool UnitCreep::TakeRouteToEntry(WPSection& sec) {
    std::vector<glm::vec3> route = altPath.empty() ? sec.GetPathForUnit(this, false, -1) : altPath;
    altPath.clear();
    if (route.empty()) return false;
    std::reverse(route.begin(), route.end());
    subPath = std::move(route);
    subWpIdx = static_cast<int>(subPath.size()) - 1;
    return true;
}

void UnitCreep::ForceAltPath() {
    Path* p = path.get();
    if (EnableBypass() || removed_ || !p) return;
    WPSection* sec = p->GetWpSec(wpIdx);
    if (!sec || !sec->isPlatform) return;
    if (reverse) {
        TakeRouteToEntry(*sec);
        return;
    }
    if (altPath.empty()) altPath = sec->GetPathForUnit(this, true, -1);
    if (altPath.empty()) return;

    const int old = subWpIdx;
    subPath = altPath;
    subWpIdx = old > 1 ? 1 : 0;
    if (old >= 2 && subPath.size() >= 2 && glm::distance(GetPos(), subPath[1]) > AStar::GetGridSize())
        subWpIdx = 0;
    subWpIdx = std::min(subWpIdx, static_cast<int>(subPath.size()) - 1);
    altPath.clear();
}

// ---- the end of a creep -------------------------------------------------------------------------

void UnitCreep::LeavePath() {
    if (Path* p = path.get()) p->OnCreepExit(this);
}

void UnitCreep::ClearOnRemoval() {
    // Takes this creep's buffs off others; the loop below handles the opposite direction.
    // Destroyed has already made this call, and a second one finds an empty list.
    SupportClearAllTarget();
    // The support creeps buffing this one forget it, so a reused copy is buffed afresh.
    for (const engine::Ref<UnitCreep>& src : supportSrcList)
        if (UnitCreep* s = src.get()) std::erase(s->supportTgtList, engine::Ref<UnitCreep>(this));
    supportSrcList.clear();
    supportMarkBy = nullptr;
    ClearAllEffect();
    ClearTarget();
    altPath.clear();
}

void UnitCreep::ReachDestination() {
    Path* p = path.get();
    effectDestination.Spawn(GetPos(), transform().rotation());
    AudioManager::PlaySound(soundDestination, GetPos(), 1);
    GameControl::LostLife(lifeLostOnDestination);

    if (p && p->loop) {
        wpIdx = -1;
        subWpIdx = 0;
        SpawnManager::ClearCleanWaveFlag(waveIdx);
        if (p->warpToStart) {
            subPath = p->GetWP(0, EnableBypass());
            if (pathOffsetMode == _PathOffsetMode::AlignToPath) pathOffsetV = GetPathOffset();
            transform().SetPosition(p->GetFirstWP() + pathOffsetV);
            UnitGrid::Creeps().Moved(*this);
            lastTargetPos = p->GetFirstWP();
            if (faceTravelingDir && p->GetWPCount() > 1) {
                const std::vector<glm::vec3> next = p->GetWP(1, EnableBypass());
                const glm::vec3 dir = next.empty() ? glm::vec3(0.0f) : next.front() + pathOffsetV - GetPos();
                if (glm::dot(dir, dir) > 1e-10f) transform().SetRotation(engine::Math::LookRotation(dir));
            }
        }
        return;
    }

    // Arrived: destroyed for every query from now on, so no shot can destroy it a second time.
    removed_ = true;
    ClearOnRemoval();
    LeavePath();
    path.Reset();
    AnimPlayMove(0);
    const float duration = AnimPlayDestination();
    SpawnManager::CreepDestroyed(*this, true);
    ObjectPoolManager::Unspawn(&gameObject(), duration);
}

void UnitCreep::Destroyed(bool spawnEffDestroyed, bool) {
    if (removed_) return;
    removed_ = true;
    hp = 0;
    LeavePath();
    if (spawnEffDestroyed) {
        effectDestroyed.Spawn(GetTargetPoint(), transform().rotation());
        AudioManager::PlaySound(soundDestroyed, GetTargetPoint(), 1);
    }

    SupportClearAllTarget();
    if (spawnOnDestroyed && sodCount >= 1) ReleaseCreeps(spawnOnDestroyed.get(), sodCount, sodOverride);
    ClearOnRemoval();

    if (engine::Random::value() < lifeGainedOnDestroyedChance) GameControl::GainLife(lifeGainedOnDestroyed);
    RscManager::GainRsc(rscGainOnDestroyed, RscManager::_GainType::CreepKilled);

    const float duration = AnimPlayDestroyed();
    path.Reset();
    SpawnManager::CreepDestroyed(*this, false);
    ObjectPoolManager::Unspawn(&gameObject(), duration);
}

// ---- released creeps ----------------------------------------------------------------------------

void UnitCreep::ReleaseCreeps(UnitCreep* prefab, int count, const SubUnitOverride& scaling) {
    // Worked out once from the parent, so every creep of one release gets the same values.
    const float orHP = scaling.GetHP(*this);
    const float orSH = scaling.GetSH(*this);
    const float orSpd = scaling.GetSpd(*this);
    const int orExp = scaling.GetExp(*this);
    // A negative multiplier leaves the released creep its own rewards.
    const std::vector<int> rsc = scaling.GetRsc(rscGainOnDestroyed);
    const std::vector<int>* orRsc = scaling.mulRsc < 0 ? nullptr : &rsc;
    for (int i = 0; i < count; ++i) SpawnSubCreep(prefab, orHP, orSH, orSpd, orExp, orRsc);
}

UnitCreep* UnitCreep::SpawnSubCreep(UnitCreep* prefab, float orHP, float orSH, float orSpd, int,
                                    const std::vector<int>* orRsc) {
    if (!prefab) return nullptr;
    glm::vec3 pos = GetPos();
    if (subWpIdx >= 0 && subWpIdx < static_cast<int>(subPath.size()))
        pos += Unit3(subPath[static_cast<std::size_t>(subWpIdx)] - pos) * engine::Random::Range(-0.5f, 0.5f);

    engine::GameObject* obj = ObjectPoolManager::Spawn(&prefab->gameObject(), pos, transform().rotation());
    UnitCreep* creep = obj ? obj->GetComponent<UnitCreep>() : nullptr;
    if (!creep) return nullptr;

    creep->SetHP(orHP); // a value from the parent's hit points, which carry the multiplier already
    creep->SetSH(orSH);
    creep->SetSpeed(orSpd);
    // Through the saved template list, so the next spawn of this copy gets the template's rewards back.
    creep->SetRscGainOnDestroy(orRsc);

    const std::vector<engine::Ref<Path>> prev = prevPathList;
    const std::vector<glm::vec3> shared = subPath;
    creep->Init(waveIdx, path.get(), wpIdx, subWpIdx, false, reverse, &prev, &shared);
    SpawnManager::SubUnitSpawned(*creep);
    return creep;
}

// ---- creep functions ----------------------------------------------------------------------------

void UnitCreep::CreepFunctions(float step) {
    if (isAOE) AreaAttack();
    if (isSupport) SupportScan(step);
    if (isSpawner) SpawnerRelease(step);
}

// The unit's countdown runs the area cooldown; with no tower in range it looks again in 0.1 s.
void UnitCreep::AreaAttack() {
    if (cooldownAOE > 0) return;
    UnitBuffer found;
    TowerManager::GetUnitsWithinRange(GetPos(), GetAttackRange_AOE(), found.list());
    if (found.list().empty()) {
        cooldownAOE = 0.1f;
        return;
    }
    PlayAlongShootPoints(shootEffObj_AOE);
    cooldownAOE = std::max(GetCooldown_AOE(), engine::Time::fixedDeltaTime);
    // Handles: a hit may destroy a tower, which leaves the tower lists.
    std::vector<engine::Ref<Unit>> towers(found.list().begin(), found.list().end());
    for (const engine::Ref<Unit>& ref : towers) {
        Unit* t = ref.get();
        if (!t || t->IsDestroyed()) continue;
        AttackInfo attack(this, t, AttackInfo::AOE, true);
        t->ApplyAttack(attack);
    }
}

void UnitCreep::SupportScan(float step) {
    if (cooldownSupport > 0) {
        cooldownSupport -= step;
        return;
    }
    const float range = GetAttackRange_Support();
    const glm::vec3 pos = GetPos();
    // Targets that left the range (or are gone) are let go, last first; the rest keep their order.
    // The range counts the target's radius as the scan below does, and at least 0.25: a creep the
    // scan would find again is never let go and buffed anew at every scan.
    for (std::size_t i = supportTgtList.size(); i-- > 0;) {
        UnitCreep* tgt = supportTgtList[i].get();
        if (tgt && !tgt->IsDestroyed() &&
            glm::distance(pos, tgt->GetPos()) <= range + std::max(0.25f, tgt->GetRadius()))
            continue;
        if (tgt) ClearBuffOnTarget(tgt);
        supportTgtList[i].Reset();
    }
    std::erase(supportTgtList, nullptr);

    // The targets are marked for the scan, so telling a new candidate from a current target costs the
    // same however many are buffed; the marks are cleared before the scan ends.
    for (const engine::Ref<UnitCreep>& t : supportTgtList) t->supportMarkBy = this;
    UnitBuffer found;
    SpawnManager::GetUnitsWithinRange(pos, range, 0, found.list());
    for (Unit* u : found.list()) {
        UnitCreep* c = u->GetCreep();
        if (!c || c == this || c->isSupport || c->supportMarkBy == this) continue;
        for (const Effect& e : SupportBuffs()) c->ApplyEffect(e);
        c->supportSrcList.emplace_back(this);
        supportTgtList.emplace_back(c);
        c->supportMarkBy = this;
    }
    for (const engine::Ref<UnitCreep>& t : supportTgtList)
        if (UnitCreep* c = t.get()) c->supportMarkBy = nullptr;
    cooldownSupport = 0.1f;
}

const std::vector<Effect>& UnitCreep::SupportBuffs() {
    if (supportBuffsLevel_ != level) {
        supportBuffs_ = GetEffectOnHit_Support();
        for (Effect& e : supportBuffs_) {
            e.fromSupport = true;
            e.duration = std::numeric_limits<float>::infinity();
        }
        supportBuffsLevel_ = level;
    }
    return supportBuffs_;
}

void UnitCreep::ClearBuffOnTarget(UnitCreep* target) {
    if (!target) return;
    std::erase_if(target->supportSrcList,
                  [this](const engine::Ref<UnitCreep>& r) { return r.get() == this; });
    for (const Effect& e : SupportBuffs()) target->RemoveSupportShare(e);
}

void UnitCreep::SupportClearAllTarget() {
    for (const engine::Ref<UnitCreep>& t : supportTgtList)
        if (UnitCreep* c = t.get()) ClearBuffOnTarget(c);
    // Emptied after the loop, which is free to run because ClearBuffOnTarget changes the target's
    // lists and not this one.
    supportTgtList.clear();
}

void UnitCreep::SpawnerRelease(float step) {
    UnitCreep* prefab = spawnerPrefab.get();
    // Without a prefab or a count the cooldown does not run either.
    if (!prefab || spawnerCount < 1) return;
    if (cooldownSpawner > 0) {
        cooldownSpawner -= step;
        return;
    }
    ReleaseCreeps(prefab, spawnerCount, spawnerOverride);
    // The full interval starts again after each release; Start has raised a cooldown of 0 or less
    // to 1, which would otherwise release creeps on every step.
    cooldownSpawner = cooldown_Spawner;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUnitCreepRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UnitCreep>};
