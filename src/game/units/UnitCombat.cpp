// Unit's combat half: applying attacks, on-hit effects, the target scan, attacking, the firing
// routine and aiming. Choices: the field of view is measured in the horizontal plane; an attack
// cooldown is at least one fixed step and every wait at least 0; a unit without a shot template
// lands its attack at once.
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Unit.hpp"
#include "game/units/UnitBuffer.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

namespace Zelvorn {

namespace {

// Content problems already reported, so a bad template warns once rather than per hit.
std::set<std::string>& Warned() {
    static std::set<std::string> keys;
    return keys;
}

bool FirstWarning(const std::string& key) { return Warned().insert(key).second; }

// The number in its shortest decimal form: 12, 7.5.
std::string ShortNumber(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

const glm::quat kUnrotated(1, 0, 0, 0);

std::string NameOf(const Unit& u) { return u.unitName.empty() ? u.gameObject().name : u.unitName; }

// A fresh application copy of a database effect, from unit `src` at its level.
Effect ForApplication(const Effect& item, const Unit& src) {
    Effect e = item;
    e.fromSupport = false;
    e.stack = 1;
    e.durationRemain = 1;
    e.duration = std::max(e.duration, 0.0f);
    e.ID = src.level;
    e.srcPrefabID = src.prefabID;
    e.srcType = src.IsCreep() ? Effect::_SrcType::Creep : Effect::_SrcType::Tower;
    return e;
}

void WarnMissingEffect(int id, const Unit& u) {
    if (!FirstWarning("effect " + std::to_string(id))) return;
    engine::Log::Warning("Unit '" + NameOf(u) + "' lists effect id " + std::to_string(id) +
                         " which the effect database lacks; it is skipped");
}

using PerkIDQuery = std::vector<int> (*)(int, std::vector<int>);

// A tower's (and any unit's mine) effects: the bought perks' override list for the group when
// there is one, else its own list followed by the perks' append list; each effect template gets the
// effect perks folded in before it is handed out.
std::vector<Effect> EffectsWithPerks(const std::vector<int>& own, const Unit& u, PerkIDQuery overrideList,
                                     PerkIDQuery appendList) {
    std::vector<int> ids = overrideList(u.prefabID, {});
    if (ids.empty()) ids = appendList(u.prefabID, own);
    std::vector<Effect> list;
    for (int id : ids) {
        if (const Effect* item = Effect_DB::GetPrefab(id)) {
            Effect e = *item;
            list.push_back(ForApplication(PerkManager::ModifyEffect(e), u));
        } else {
            WarnMissingEffect(id, u);
        }
    }
    return list;
}

// Creeps keep the database positions of their on-hit ids and hand out plain copies.
std::vector<Effect> EffectsByCache(const std::vector<int>& ids, std::vector<int>& cache, const Unit& u) {
    if (cache.size() != ids.size()) {
        cache.clear();
        for (int id : ids) cache.push_back(Effect_DB::GetPrefabIndex(id));
    }
    std::vector<Effect> list;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (const Effect* item = Effect_DB::GetItem(cache[i])) {
            list.push_back(ForApplication(*item, u));
        } else {
            WarnMissingEffect(ids[i], u);
        }
    }
    return list;
}

// Normalised linear blend along the shorter way round.
glm::quat Blend(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

} // namespace

void Unit::ResetForTests() {
    damagePerShootPoint = false;
    Warned().clear();
}

void Unit::WarnShortEffect(const Effect& effect) {
    if (!FirstWarning("short " + std::to_string(effect.prefabID))) return;
    engine::Log::Warning(
        "Effect " + std::to_string(effect.prefabID) + " ('" + effect.name +
        "') has fewer resource entries than there are resource types; the rest count as neutral");
}

// ---- attack resolution ----------------------------------------------------------------------------

void Unit::ApplyAttack(AttackInfo& aInfo) {
    if (!aInfo.StillTargets(*this)) return; // this object has been handed out again since
    Unit* src = aInfo.srcUnit.get();        // empty once the attacking tower is sold or replaced
    if (aInfo.aoeRange > 0 && src && src->IsTower()) {
        // Held as handles: an earlier splash hit may destroy or release creeps.
        std::vector<engine::Ref<Unit>> around;
        {
            UnitBuffer found;
            SpawnManager::GetUnitsWithinRange(GetPos(), aInfo.aoeRange, 0, found.list());
            for (Unit* u : found.list())
                if (u != this) around.emplace_back(u);
        }
        for (const engine::Ref<Unit>& ref : around) {
            Unit* u = ref.get();
            if (!u || !aInfo.srcUnit) continue;
            AttackInfo splash(aInfo.srcUnit.get(), u, AttackInfo::Main, false);
            u->ApplyAttack(splash);
        }
    }

    if (!canBeAttacked) {
        Zelvorn::TextOverlay("immuned", GetTargetPoint());
        return;
    }
    if (IsDestroyed()) return;

    if (aInfo.damage > 0) {
        if (aInfo.hit) {
            Zelvorn::TextOverlay(ShortNumber(aInfo.damage), GetTargetPoint());
            AnimPlayHit();
            float rest = aInfo.damage;
            float absorbed = 0;
            if (sh > 0) {
                absorbed = std::min(sh, rest);
                sh -= absorbed;
                rest -= absorbed;
            }
            aInfo.damage = rest;
            shStagger = GetSHStagger();
            const float taken = absorbed + std::min(rest, hp);
            hp -= rest;
            if (taken > 0) Zelvorn::OnUnitDamaged(*this, &aInfo, taken);
        } else {
            Zelvorn::TextOverlay("missed", GetTargetPoint());
        }
        if (hp <= 0) {
            Zelvorn::OnUnitKilled(*this, &aInfo); // before the removal, which may end the level
            Destroyed(true, true);
            return;
        }
    } else if (aInfo.damage < 0) {
        Zelvorn::TextOverlay("+" + ShortNumber(-aInfo.damage), GetTargetPoint());
        // up to full hit points, never below what regeneration took above them
        hp = std::max(hp, std::min(hp - aInfo.damage, GetFullHP()));
    }

    if (hp > 0 && aInfo.UseEffect())
        for (const Effect& e : aInfo.effectList) ApplyEffect(e);
}

std::vector<Effect> Unit::GetEffectOnHit() {
    if (IsCreep()) return EffectsByCache(CurStats().effectOnHitIDList, cachedEffOnHitList, *this);
    return EffectsWithPerks(CurStats().effectOnHitIDList, *this, &PerkManager::GetUnitOverrideOnHitEff,
                            &PerkManager::GetUnitAppendOnHitEff);
}

std::vector<Effect> Unit::GetEffectOnHit_AOE() {
    if (IsCreep()) return EffectsByCache(CurStats().effectOnHitIDList_AOE, cachedEffOnHitList_AOE, *this);
    return EffectsWithPerks(CurStats().effectOnHitIDList_AOE, *this,
                            &PerkManager::GetUnitOverrideOnHitEff_AOE,
                            &PerkManager::GetUnitAppendOnHitEff_AOE);
}

std::vector<Effect> Unit::GetEffectOnHit_Mine() {
    return EffectsWithPerks(CurStats().effectOnHitIDList_Mine, *this,
                            &PerkManager::GetUnitOverrideOnHitEff_Mine,
                            &PerkManager::GetUnitAppendOnHitEff_Mine);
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

TargetKey KeyOf(Unit::_TargetMode mode, const Unit& c, const glm::vec3& pos) {
    TargetKey k;
    switch (mode) {
    case Unit::_TargetMode::NearestToDestination:
        k.value = c.GetPathDist();
        k.wp = c.GetWPIdx();
        k.subWp = c.GetSubWPIdx();
        k.distToTarget = c.GetDistToTargetPos();
        break;
    case Unit::_TargetMode::NearestToSelf: k.value = glm::distance(pos, c.GetPos()); break;
    case Unit::_TargetMode::MostHP:
    case Unit::_TargetMode::LeastHP: k.value = c.hp + c.sh; break;
    default: break;
    }
    return k;
}

// True when candidate a should be picked over the current best b (ties keep the earlier).
bool Better(Unit::_TargetMode mode, const TargetKey& a, const TargetKey& b) {
    switch (mode) {
    case Unit::_TargetMode::NearestToDestination:
        if (a.value != b.value) return a.value < b.value;
        if (a.wp != b.wp) return a.wp > b.wp;
        if (a.subWp != b.subWp) return a.subWp > b.subWp;
        return a.distToTarget < b.distToTarget;
    case Unit::_TargetMode::NearestToSelf:
    case Unit::_TargetMode::LeastHP: return a.value < b.value;
    case Unit::_TargetMode::MostHP: return a.value > b.value;
    default: return false;
    }
}

// The scans' key list, reused; nothing a scan calls while it holds the list scans again.
std::vector<TargetKey>& KeyScratch() {
    static std::vector<TargetKey> keys;
    return keys;
}

} // namespace

void Unit::GetTargetCandidates(float range, std::vector<Unit*>& out) {
    if (IsTower()) return SpawnManager::GetUnitsWithinRange(GetPos(), range, GetTargetGroup(), out);
    TowerManager::GetUnitsWithinRange(GetPos(), range, out); // creeps attack towers
}

std::vector<Unit*> Unit::GetTargetCandidates(float range) {
    std::vector<Unit*> out;
    GetTargetCandidates(range, out);
    return out;
}

bool Unit::CheckTargetLOS(const Unit* tgtUnit) const {
    const int mask = ~((1 << Zelvorn::GetLayerTower()) | (1 << Zelvorn::GetLayerCreep()));
    return !engine::Physics::Linecast(GetTargetPoint(), tgtUnit->GetTargetPoint(), mask);
}

void Unit::CycleTargetMode() {
    targetMode = static_cast<_TargetMode>(((static_cast<int>(targetMode) + 1) % 5 + 5) % 5);
}

void Unit::ScanForTarget() {
    const glm::vec3 pos = GetPos();
    std::erase_if(attackTargetList, [&](const engine::Ref<Unit>& ref) {
        const Unit* t = ref.get();
        if (!t || t->IsDestroyed()) return true;
        if (glm::distance(pos, t->GetPos()) > GetDetectionRange(t)) return true;
        return useLOSTargeting && !CheckTargetLOS(t);
    });
    if (static_cast<int>(attackTargetList.size()) >= targetCountPerAttack || CreepIsOnAttackCD()) return;

    UnitBuffer buffer;
    std::vector<Unit*>& cands = buffer.list();
    GetTargetCandidates(GetAttackRange(), cands);
    std::erase_if(cands, [&](const Unit* c) {
        if (!c->canBeTargeted) return true;
        return std::any_of(attackTargetList.begin(), attackTargetList.end(),
                           [c](const engine::Ref<Unit>& r) { return r.get() == c; });
    });

    if (UseDirectionalTargeting()) {
        const glm::quat facing = transform().rotation() * engine::Math::AngleAxis(targetingDir, {0, 1, 0});
        const glm::vec3 ahead = Flat(facing * glm::vec3(0, 0, 1));
        std::erase_if(cands, [&](const Unit* c) {
            const glm::vec3 to = Flat(c->GetPos() - pos);
            if (glm::dot(to, to) < 1e-10f || glm::dot(ahead, ahead) < 1e-10f) return false;
            return engine::Math::Angle(ahead, to) > targetingFov * 0.5f;
        });
    }
    if (cands.empty()) return;

    if (useLOSTargeting) {
        std::erase_if(cands, [&](const Unit* c) { return !CheckTargetLOS(c); });
        if (cands.empty()) return;
    }

    if (static_cast<int>(targetMode) < 0 || static_cast<int>(targetMode) > 4) {
        if (FirstWarning("mode " + NameOf(*this)))
            engine::Log::Warning("Unit '" + NameOf(*this) + "' has target mode " +
                                 std::to_string(static_cast<int>(targetMode)) +
                                 ", which is no mode; it targets the creep nearest to the destination");
        targetMode = _TargetMode::NearestToDestination;
    }
    if (IsCreep() && targetMode == _TargetMode::NearestToDestination) targetMode = _TargetMode::Random;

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
                do pick = engine::Random::Range(0, count);
                while (keys[static_cast<std::size_t>(pick)].taken);
            } else {
                for (int i = 0; i < count; ++i) {
                    const TargetKey& key = keys[static_cast<std::size_t>(i)];
                    if (key.taken) continue;
                    if (pick < 0 || Better(targetMode, key, keys[static_cast<std::size_t>(pick)])) pick = i;
                }
            }
            keys[static_cast<std::size_t>(pick)].taken = true;
            attackTargetList.emplace_back(cands[static_cast<std::size_t>(pick)]);
        }
    }

    if (snapAiming) Aim();
}

// ---- attacking ----------------------------------------------------------------------------------------

void Unit::Attack() {
    if (cooldown > 0) return;
    if (resetTargetOnAttack && !targetReset) {
        targetReset = true;
        ClearTarget();
        ScanForTarget();
    }
    if (!aimed || !HasTarget()) return;

    targetReset = false;
    cooldown = std::max(GetCooldown(), engine::Time::fixedDeltaTime);
    // A copy: a firing routine may change the list before the next one starts.
    const std::vector<engine::Ref<Unit>> targets = attackTargetList;
    for (const engine::Ref<Unit>& t : targets) StartRoutine(Shoot(t));
    CreepAttackCount();
}

engine::Routine Unit::Shoot(engine::Ref<Unit> targetUnit) {
    // The target as it was picked: its pooled object may come back as another unit between shots.
    const std::uint64_t targetSpawn =
        targetUnit ? ObjectPoolManager::GetSpawnNumber(&targetUnit->gameObject()) : 0;
    const float delay = AnimPlayAttack();
    if (delay > 0) co_await engine::Seconds{delay};

    // The shoot points are read where they stand (only start-up changes them), not copied per attack.
    for (std::size_t i = 0; i < shootPoint.size(); ++i) {
        if (IsDestroyed()) co_return; // sold, replaced, killed or parked meanwhile
        if (targetUnit && ObjectPoolManager::GetSpawnNumber(&targetUnit->gameObject()) != targetSpawn)
            co_return; // handed out again since: not the unit this attack was aimed at
        engine::Transform* sp = shootPoint[i].get();
        if (!sp) continue;
        const bool carriesAttack = damagePerShootPoint || i + 1 == shootPoint.size();

        ShootObject* tmpl = shootObject ? shootObject->GetComponent<ShootObject>() : nullptr;
        if (!tmpl) {
            if (FirstWarning("shot " + NameOf(*this)))
                engine::Log::Warning("Unit '" + NameOf(*this) +
                                     "' has no shot template; its attacks land at once");
            if (carriesAttack && targetUnit && !targetUnit->IsDestroyed()) {
                AttackInfo a(this, targetUnit.get(), AttackInfo::Main, true);
                targetUnit->ApplyAttack(a);
            }
        } else {
            engine::GameObject* obj =
                ObjectPoolManager::Spawn(&tmpl->gameObject(), sp->position(), kUnrotated);
            ShootObject* so = obj ? obj->GetComponent<ShootObject>() : nullptr;
            if (so) {
                aimCD = so->aimCooldown;
                if (carriesAttack) {
                    so->InitShoot(AttackInfo(this, targetUnit.get(), AttackInfo::Main, true), sp);
                } else {
                    so->InitShoot(targetUnit.get(), sp);
                }
            }
        }
        co_await engine::Seconds{std::max(shootPointSpacing, 0.0f)};
    }
}

void Unit::FireMiscEffect(engine::GameObject* vObj, float activeDuration) {
    if (!vObj) return;
    engine::Ref<engine::GameObject> visual(vObj);
    StartRoutine([](Unit* self, engine::Ref<engine::GameObject> v, float life) -> engine::Routine {
        for (std::size_t i = 0; i < self->shootPoint.size(); ++i) {
            if (!v || self->IsDestroyed()) co_return;
            if (engine::Transform* p = self->shootPoint[i].get())
                ObjectPoolManager::Spawn(v.get(), p->position(), kUnrotated, life);
            co_await engine::Seconds{std::max(self->shootPointSpacing, 0.0f)};
        }
    }(this, visual, activeDuration));
}

// ---- aiming -------------------------------------------------------------------------------------------

void Unit::SetAim(bool flag) { aimed = flag || snapAiming || !turretPivot; }

void Unit::Aim() {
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
    turretShifted = true;

    const glm::vec3 p = tgt->GetTargetPoint();
    ShootObject* tmpl = shootObject ? shootObject->GetComponent<ShootObject>() : nullptr;
    const glm::vec3 firstShootPoint =
        !shootPoint.empty() && shootPoint[0] ? shootPoint[0]->position() : GetPos();
    const float a = tmpl ? tmpl->GetElevationAngle(firstShootPoint, p) : 0.0f;
    engine::Transform* barrel = barrelPivot.get();
    const float dt = engine::Time::deltaTime;

    glm::vec3 look = p - turret->position();
    if (!(aimInXAxis && !barrel)) look.y = 0;
    if (glm::dot(look, look) > 1e-10f) {
        glm::quat wanted = engine::Math::LookRotation(look);
        if (a != 0 && aimInXAxis && !barrel) wanted = wanted * engine::Math::Euler(a, 0, 0);
        if (snapAiming) {
            turret->SetRotation(wanted);
        } else {
            const glm::quat now = Blend(turret->rotation(), wanted, std::clamp(aimSpeed * dt, 0.0f, 1.0f));
            turret->SetRotation(now);
            SetAim(engine::Math::Angle(now, wanted) < 5);
        }
    } else if (!snapAiming) {
        SetAim(true); // the target sits on the pivot: any heading points at it
    }

    if (aimInXAxis && barrel) {
        const glm::vec3 toP = p - barrel->position();
        if (glm::dot(toP, toP) > 1e-10f) {
            glm::quat wanted = engine::Math::LookRotation(toP);
            if (a != 0) wanted = wanted * engine::Math::Euler(a, 0, 0);
            if (snapAiming) {
                barrel->SetRotation(wanted);
            } else {
                barrel->SetRotation(
                    Blend(barrel->rotation(), wanted, std::clamp(aimSpeed * dt * 2, 0.0f, 1.0f)));
            }
        }
    }
}

engine::Routine Unit::ResetAim() {
    if (!turretShifted || !turretPivot) co_return;
    turretShifted = false;
    resetingAim = true;
    while (!HasTarget()) {
        const float dt = engine::Time::deltaTime;
        bool done = true;
        if (engine::Transform* turret = turretPivot.get(); turret && turret != &transform()) {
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
    resetingAim = false;
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kUnitReset{Zelvorn::Unit::ResetForTests};
