/*
 * Picks targets for a unit, turns its turret and barrel toward the first of them and fires one
 * routine per target. StartCombat has to run first, since it records the rest pose and leaves at
 * least one shoot point. ScanForTarget maintains attackTargetList, StepAim and Aim turn the pivots
 * and set aimed, and Attack fires once the cooldown is over, aimed is set and a target is held.
 * Shoot then runs across several steps and sets aimCD, which holds StepAim back. ResetAim turns
 * the pivots home for as long as no target is held.
 */
#include "game/units/UnitCombat.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Unit.hpp"
#include "game/units/UnitBuffer.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace Zelvorn {

namespace {

// Combat problems already reported, so a bad template warns once rather than per shot.
std::set<std::string>& CombatWarningsGiven() {
    static std::set<std::string> keys;
    return keys;
}

bool FirstCombatWarning(const std::string& key) { return CombatWarningsGiven().insert(key).second; }

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kUnrotated(1, 0, 0, 0);

std::string CombatantName(const Unit& u) { return u.unitName.empty() ? u.gameObject().name : u.unitName; }

// Normalised linear blend along the shorter way round.
glm::quat Blend(const glm::quat& from, glm::quat to, float t) {
    // q and -q are the same rotation, so the flip changes only the path taken. It also keeps the
    // sum away from zero length, where normalising would fail.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

} // namespace

// The cast is unchecked and holds only because Unit derives from UnitCombat; another class
// deriving from it would make this undefined behaviour.
Unit& UnitCombat::Self() { return static_cast<Unit&>(*this); }
const Unit& UnitCombat::Self() const { return static_cast<const Unit&>(*this); }

// Both the flag and the reported keys are shared by all units, so a reset affects every unit and
// lets each warning appear once more.
void UnitCombat::ResetForTests() {
    damagePerShootPoint = false;
    CombatWarningsGiven().clear();
}

void UnitCombat::StartCombat() {
    Unit& self = Self();
    std::erase_if(shootPoint, [](const engine::Ref<engine::Transform>& t) { return !t; });
    // Falling back to the unit's own transform keeps Shoot's loop from being empty; with no shoot
    // point an attack would use up its cooldown and deliver nothing.
    if (shootPoint.empty()) shootPoint.emplace_back(&self.transform());
    // With a count of 0 ScanForTarget would return at its size check, before it picked anything.
    if (self.IsTurret()) targetCountPerAttack = std::max(targetCountPerAttack, 1);
    if (snapAiming || !turretPivot) aimed = true;
    // The rest pose has to be read before the first Aim turns the pivots, because ResetAim blends
    // back to exactly these local rotations.
    if (turretPivot) turretDefaultRot = turretPivot->localRotation();
    if (barrelPivot) barrelDefaultRot = barrelPivot->localRotation();
}

void UnitCombat::StepAim() {
    const Unit& self = Self();
    // Counts down even while the unit is stunned or under construction; only the turning is
    // withheld. Shoot sets the value again with each shot it launches.
    aimCD -= engine::Time::fixedDeltaTime;
    if (aimCD < 0 && !self.IsStunned() && self.IsTurret() && !self.IsPreview() && !self.InConstruction())
        Aim();
}

// ---- targeting --------------------------------------------------------------------------------------

namespace {

// What a target mode compares, read from a candidate once per scan rather than at every comparison.
struct TargetKey {
    float value = 0; // path distance, distance to the scanning unit, or hit points plus shield
    int wp = 0, subWp = 0;
    float distToTarget = 0;
    bool taken = false;
};

// Fills only the fields its mode compares. Random compares nothing, so its keys stay at zero and
// serve just for the taken flag.
TargetKey KeyOf(UnitCombat::_TargetMode mode, const Unit& c, const glm::vec3& pos) {
    TargetKey k;
    switch (mode) {
    case UnitCombat::_TargetMode::NearestToDestination:
        k.value = c.GetPathDist();
        k.wp = c.GetWPIdx();
        k.subWp = c.GetSubWPIdx();
        k.distToTarget = c.GetDistToTargetPos();
        break;
    case UnitCombat::_TargetMode::NearestToSelf: k.value = glm::distance(pos, c.GetPos()); break;
    case UnitCombat::_TargetMode::MostHP:
    case UnitCombat::_TargetMode::LeastHP: k.value = c.hp + c.sh; break;
    default: break;
    }
    return k;
}

// True when candidate a should be picked over the current best b (ties keep the earlier).
bool Better(UnitCombat::_TargetMode mode, const TargetKey& a, const TargetKey& b) {
    switch (mode) {
    case UnitCombat::_TargetMode::NearestToDestination:
        // Each later test only breaks a tie in the one before: shorter path, then higher waypoint,
        // then higher sub-waypoint, then shorter distance. At equal path distance 12, waypoint 4
        // beats waypoint 3.
        if (a.value != b.value) return a.value < b.value;
        if (a.wp != b.wp) return a.wp > b.wp;
        if (a.subWp != b.subWp) return a.subWp > b.subWp;
        return a.distToTarget < b.distToTarget;
    case UnitCombat::_TargetMode::NearestToSelf:
    case UnitCombat::_TargetMode::LeastHP: return a.value < b.value;
    case UnitCombat::_TargetMode::MostHP: return a.value > b.value;
    default: return false;
    }
}

// The scans' key list, reused; nothing a scan calls while it holds the list scans again.
std::vector<TargetKey>& KeyScratch() {
    static std::vector<TargetKey> keys;
    return keys;
}

} // namespace

void UnitCombat::SetAttackTarget(Unit* tgt) {
    attackTargetList.clear();
    attackTargetList.emplace_back(tgt);
}

Unit* UnitCombat::GetTarget() const {
    return attackTargetList.empty() ? nullptr : attackTargetList.front().get();
}

float UnitCombat::GetDetectionRange(const Unit* tgtUnit) const {
    // The target's radius is added, so range counts to its edge: a range of 5 holds a target of
    // radius 0.25 until its centre is 5.25 away.
    return Self().GetAttackRange() + tgtUnit->GetRadius();
}

bool UnitCombat::CheckTargetLOS(const Unit* tgtUnit) const {
    // The mask holds every layer except those of towers and creeps, so other units do not block
    // the line, while anything else the cast hits does.
    const int mask = ~((1 << Zelvorn::GetLayerTower()) | (1 << Zelvorn::GetLayerCreep()));
    return !engine::Physics::Linecast(Self().GetTargetPoint(), tgtUnit->GetTargetPoint(), mask);
}

void UnitCombat::CycleTargetMode() {
    // The second modulo brings a negative mode back into 0 to 4: mode 4 goes to 0, and -3 gives
    // -2, then 3.
    targetMode = static_cast<_TargetMode>(((static_cast<int>(targetMode) + 1) % 5 + 5) % 5);
}

void UnitCombat::ScanForTarget() {
    Unit& self = Self();
    const glm::vec3 pos = self.GetPos();
    // Targets that still qualify stay in place, so a better candidate does not displace one
    // already held; only the free places are filled below.
    std::erase_if(attackTargetList, [&](const engine::Ref<Unit>& ref) {
        const Unit* t = ref.get();
        if (!t || t->IsDestroyed()) return true;
        if (glm::distance(pos, t->GetPos()) > GetDetectionRange(t)) return true;
        return useLOSTargeting && !CheckTargetLOS(t);
    });
    if (static_cast<int>(attackTargetList.size()) >= targetCountPerAttack || self.CreepIsOnAttackCD()) return;

    UnitBuffer buffer;
    std::vector<Unit*>& cands = buffer.list();
    self.GetTargetCandidates(self.GetAttackRange(), cands);
    // Leaving out the units already held keeps attackTargetList free of duplicates, which would
    // otherwise each get a shot routine of their own.
    std::erase_if(cands, [&](const Unit* c) {
        if (!c->canBeTargeted) return true;
        return std::any_of(attackTargetList.begin(), attackTargetList.end(),
                           [c](const engine::Ref<Unit>& r) { return r.get() == c; });
    });

    if (UseDirectionalTargeting()) {
        // The cone's axis is the unit's own heading turned by targetingDir about the vertical
        // axis. Both vectors are flattened, so height differences do not count.
        const glm::quat facing =
            self.transform().rotation() * engine::Math::AngleAxis(targetingDir, {0, 1, 0});
        const glm::vec3 ahead = Flat(facing * glm::vec3(0, 0, 1));
        std::erase_if(cands, [&](const Unit* c) {
            const glm::vec3 to = Flat(c->GetPos() - pos);
            // A vector shorter than about 0.00001 has no usable direction, so the candidate is
            // kept instead of being judged by a meaningless angle.
            if (glm::dot(to, to) < 1e-10f || glm::dot(ahead, ahead) < 1e-10f) return false;
            // targetingFov is the full width of the cone: 90 admits candidates up to 45 to either
            // side.
            return engine::Math::Angle(ahead, to) > targetingFov * 0.5f;
        });
    }
    if (cands.empty()) return;

    if (useLOSTargeting) {
        std::erase_if(cands, [&](const Unit* c) { return !CheckTargetLOS(c); });
        if (cands.empty()) return;
    }

    if (static_cast<int>(targetMode) < 0 || static_cast<int>(targetMode) > 4) {
        if (FirstCombatWarning("mode " + CombatantName(self)))
            engine::Log::Warning("Unit '" + CombatantName(self) + "' has target mode " +
                                 std::to_string(static_cast<int>(targetMode)) +
                                 ", which is no mode; it targets the creep nearest to the destination");
        targetMode = _TargetMode::NearestToDestination;
    }
    // Comes after the repair above, so a creep with an invalid mode also ends up on Random. The
    // change is stored in the unit and lasts beyond this scan.
    if (self.IsCreep() && targetMode == _TargetMode::NearestToDestination) targetMode = _TargetMode::Random;

    // At least 1, because a full list returned earlier. When the candidates do not exceed the free
    // places they are all taken unranked, so the first entry, which Aim follows, need not be the
    // best by mode.
    const int n = targetCountPerAttack - static_cast<int>(attackTargetList.size());
    const int count = static_cast<int>(cands.size());
    if (n >= count) {
        for (Unit* c : cands) attackTargetList.emplace_back(c);
    } else {
        // Each candidate's key is read once; then n passes over the keys pick the best not yet taken.
        std::vector<TargetKey>& keys = KeyScratch();
        keys.clear();
        for (const Unit* c : cands) keys.push_back(KeyOf(targetMode, *c, pos));
        for (int k = 0; k < n; ++k) {
            int pick = -1;
            if (targetMode == _TargetMode::Random) {
                // Draws again until it hits a free candidate. This ends because n is below count
                // here, so each pass still has one left.
                do pick = engine::Random::Range(0, count);
                while (keys[static_cast<std::size_t>(pick)].taken);
            } else {
                for (int i = 0; i < count; ++i) {
                    const TargetKey& key = keys[static_cast<std::size_t>(i)];
                    if (key.taken) continue;
                    // The first free candidate starts as the best and is replaced only by a
                    // strictly better one. Under MostHP with keys 30, 50, 50 and n = 2, the passes
                    // pick index 1, then index 2.
                    if (pick < 0 || Better(targetMode, key, keys[static_cast<std::size_t>(pick)])) pick = i;
                }
            }
            keys[static_cast<std::size_t>(pick)].taken = true;
            attackTargetList.emplace_back(cands[static_cast<std::size_t>(pick)]);
        }
    }

    // Turns to the new first target within the scan, without waiting for the next StepAim or its
    // aimCD.
    if (snapAiming) Aim();
}

// ---- attacking ----------------------------------------------------------------------------------------

void UnitCombat::Attack() {
    Unit& self = Self();
    if (self.cooldown > 0) return;
    // The flag limits the fresh scan to once per attack. Without it a unit still turning would
    // drop its target at every call and might never finish aiming.
    if (resetTargetOnAttack && !targetReset) {
        targetReset = true;
        ClearTarget();
        ScanForTarget();
    }
    if (!aimed || !HasTarget()) return;

    targetReset = false;
    // The floor of one fixed step covers effects that bring the cooldown to zero or below: with a
    // step of 0.02, a result of -0.1 becomes 0.02.
    self.cooldown = std::max(self.GetCooldown(), engine::Time::fixedDeltaTime);
    // A copy: a firing routine may change the list before the next one starts.
    const std::vector<engine::Ref<Unit>> targets = attackTargetList;
    // Each routine walks through all shoot points by itself, so two targets and three points make
    // six shots.
    for (const engine::Ref<Unit>& t : targets) self.StartRoutine(Shoot(t));
    self.CreepAttackCount();
}

// The target is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's list would dangle after the first wait.
engine::Routine UnitCombat::Shoot(engine::Ref<Unit> targetUnit) {
    Unit& self = Self(); // the routine dies with the unit
    // The target as it was picked: its pooled object may come back as another unit between shots.
    const std::uint64_t targetSpawn =
        targetUnit ? ObjectPoolManager::GetSpawnNumber(&targetUnit->gameObject()) : 0;
    const float delay = self.AnimPlayAttack();
    if (delay > 0) co_await engine::Seconds{delay};

    // The shoot points are read where they stand (only start-up changes them), not copied per attack.
    for (std::size_t i = 0; i < shootPoint.size(); ++i) {
        if (self.IsDestroyed()) co_return; // sold, replaced, killed or parked meanwhile
        if (targetUnit && ObjectPoolManager::GetSpawnNumber(&targetUnit->gameObject()) != targetSpawn)
            co_return; // handed out again since: not the unit this attack was aimed at
        engine::Transform* sp = shootPoint[i].get();
        if (!sp) continue;
        // Unless damagePerShootPoint is set, only the last point delivers the attack: with three
        // points, shots 0 and 1 carry none and shot 2 does.
        const bool carriesAttack = damagePerShootPoint || i + 1 == shootPoint.size();

        ShootObject* tmpl = shootObject ? shootObject->GetComponent<ShootObject>() : nullptr;
        if (!tmpl) {
            if (FirstCombatWarning("shot " + CombatantName(self)))
                engine::Log::Warning("Unit '" + CombatantName(self) +
                                     "' has no shot template; its attacks land at once");
            // Here the attack lands at once, so a target destroyed during the delay or between
            // shots has to be ruled out first.
            if (carriesAttack && targetUnit && !targetUnit->IsDestroyed()) {
                AttackInfo a(&self, targetUnit.get(), AttackInfo::Main, true);
                targetUnit->ApplyAttack(a);
            }
        } else {
            engine::GameObject* obj =
                ObjectPoolManager::Spawn(&tmpl->gameObject(), sp->position(), kUnrotated);
            ShootObject* so = obj ? obj->GetComponent<ShootObject>() : nullptr;
            if (so) {
                // Keeps StepAim from turning the turret for this long after the shot.
                aimCD = so->aimCooldown;
                if (carriesAttack) {
                    // The attack is built at launch, so its rolls are made now and not when the
                    // shot arrives.
                    so->InitShoot(AttackInfo(&self, targetUnit.get(), AttackInfo::Main, true), sp);
                } else {
                    so->InitShoot(targetUnit.get(), sp);
                }
            }
        }
        co_await engine::Seconds{shootPointSpacing};
    }
}

void UnitCombat::FireMiscEffect(engine::GameObject* vObj, float activeDuration) {
    if (!vObj) return;
    engine::Ref<engine::GameObject> visual(vObj);
    Unit& unit = Self();
    // The lambda captures nothing on purpose: its closure is gone after this statement while the
    // coroutine lives on. Parameters are copied into the coroutine's frame, and the Ref lets each
    // pass notice that the visual has gone.
    unit.StartRoutine([](Unit* self, engine::Ref<engine::GameObject> v, float life) -> engine::Routine {
        for (std::size_t i = 0; i < self->shootPoint.size(); ++i) {
            if (!v || self->IsDestroyed()) co_return;
            if (engine::Transform* p = self->shootPoint[i].get())
                ObjectPoolManager::Spawn(v.get(), p->position(), kUnrotated, life);
            co_await engine::Seconds{self->shootPointSpacing};
        }
    }(&unit, visual, activeDuration));
}

// ---- aiming -------------------------------------------------------------------------------------------

void UnitCombat::SetAim(bool flag) { aimed = flag || snapAiming || !turretPivot; }

void UnitCombat::Aim() {
    Unit* tgt = GetTarget();
    if (!tgt) {
        SetAim(false);
        return;
    }
    engine::Transform* turret = turretPivot.get();
    if (!turret) {
        SetAim(true);
        return;
    }
    // Tells ResetAim that there is a turned pivot to bring back.
    turretShifted = true;

    // A pivot turned last step is stale, and position() would rebuild its whole world matrix; its
    // position does not depend on its own rotation, so it is read from the parent's matrix instead,
    // by the same arithmetic the refresh uses.
    const auto pivotPosition = [](const engine::Transform& t) {
        const engine::Transform* parent = t.parent();
        if (!parent) return t.localPosition();
        return glm::vec3(parent->localToWorldMatrix() * glm::vec4(t.localPosition(), 1.0f));
    };
    // SetRotation's own arithmetic; the pivot and its subtree stay fresh when the result is the
    // rotation it has already (compared bit for bit: a zero's sign shows in later angles).
    const auto turnTo = [](engine::Transform& t, const glm::quat& q) {
        const engine::Transform* parent = t.parent();
        const glm::quat local = glm::normalize(parent ? glm::inverse(parent->rotation()) * q : q);
        if (std::memcmp(&local, &t.localRotation(), sizeof local) != 0) t.SetLocalRotation(local);
    };

    const glm::vec3 p = tgt->GetTargetPoint();
    ShootObject* tmpl = shootObject ? shootObject->GetComponent<ShootObject>() : nullptr;
    // Only an arcing projectile's elevation depends on where it leaves; the shoot point sits under
    // the turned pivot, so its position costs a refresh and is read only then.
    const bool arcs = tmpl && tmpl->type == ShootObject::_Type::Projectile && !tmpl->straightProjectile &&
                      !tmpl->useTrajectoryCurve;
    float a = 0;
    if (arcs) {
        const glm::vec3 firstShootPoint =
            !shootPoint.empty() && shootPoint[0] ? shootPoint[0]->position() : Self().GetPos();
        a = tmpl->GetElevationAngle(firstShootPoint, p);
    } else if (tmpl) {
        a = tmpl->GetElevationAngle(p, p);
    }
    engine::Transform* barrel = barrelPivot.get();
    const float dt = engine::Time::deltaTime;

    glm::vec3 look = p - pivotPosition(*turret);
    // The turret stays level unless it has to pitch by itself, which is when aimInXAxis is set and
    // there is no barrel to do it.
    if (!(aimInXAxis && !barrel)) look.y = 0;
    if (glm::dot(look, look) > 1e-10f) {
        glm::quat wanted = engine::Math::LookRotation(look);
        // Multiplying on the right applies the elevation about the turret's own x axis, after the
        // heading.
        if (a != 0 && aimInXAxis && !barrel) wanted = wanted * engine::Math::Euler(a, 0, 0);
        if (snapAiming) {
            turnTo(*turret, wanted);
        } else {
            // The clamp stops a long step from overshooting: aimSpeed 10 and a step of 0.02 cover
            // 0.2 of the remaining turn, and anything above 1 lands on the wanted rotation.
            const glm::quat now = Blend(turret->rotation(), wanted, std::clamp(aimSpeed * dt, 0.0f, 1.0f));
            turnTo(*turret, now);
            // Measured after this step's turn: 6 degrees left at a blend of 0.2 become about 4.8,
            // and the unit may fire. The barrel's angle is not part of the test.
            SetAim(engine::Math::Angle(now, wanted) < 5);
        }
    } else if (!snapAiming) {
        SetAim(true); // the target sits on the pivot: any heading points at it
    }

    // The barrel follows the turret because, when it hangs below it, its position and its parent's
    // rotation must already include the new heading.
    if (aimInXAxis && barrel) {
        const glm::vec3 toP = p - pivotPosition(*barrel);
        if (glm::dot(toP, toP) > 1e-10f) {
            glm::quat wanted = engine::Math::LookRotation(toP);
            if (a != 0) wanted = wanted * engine::Math::Euler(a, 0, 0);
            if (snapAiming) {
                turnTo(*barrel, wanted);
            } else {
                // Twice the turret's rate, so the same 10 and 0.02 give 0.4 per step.
                turnTo(*barrel, Blend(barrel->rotation(), wanted, std::clamp(aimSpeed * dt * 2, 0.0f, 1.0f)));
            }
        }
    }
}

engine::Routine UnitCombat::ResetAim() {
    if (!turretShifted || !turretPivot) co_return;
    // Cleared before the first wait, so a second call returns at once unless Aim has turned the
    // turret again.
    turretShifted = false;
    resetingAim = true;
    while (!HasTarget()) {
        const float dt = engine::Time::deltaTime;
        bool done = true;
        // A pivot that is the unit's own transform is left alone, since turning it back would
        // rotate the whole unit. It then counts as done.
        if (engine::Transform* turret = turretPivot.get(); turret && turret != &Self().transform()) {
            // Blends in local space, so the rest pose holds however the unit itself is turned, at
            // half the aiming rate; the barrel below uses a quarter.
            turret->SetLocalRotation(Blend(turret->localRotation(), turretDefaultRot,
                                           std::clamp(aimSpeed * dt * 0.5f, 0.0f, 1.0f)));
            done = engine::Math::Angle(turret->localRotation(), turretDefaultRot) < 1;
        }
        if (engine::Transform* barrel = barrelPivot.get()) {
            barrel->SetLocalRotation(Blend(barrel->localRotation(), barrelDefaultRot,
                                           std::clamp(aimSpeed * dt * 0.25f, 0.0f, 1.0f)));
            done = done && engine::Math::Angle(barrel->localRotation(), barrelDefaultRot) < 1;
        }
        if (done) break;
        co_await engine::NextStep{};
    }
    // Reached both when the pivots are within 1 degree of rest and when a new target ends the loop
    // early.
    resetingAim = false;
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kUnitCombatReset{Zelvorn::UnitCombat::ResetForTests};
