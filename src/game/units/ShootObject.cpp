/*
 * Flies a shot from launch to impact and delivers its attack there. InitShoot stores the attack,
 * if there is one, and Launch resets the flight state and appends the shot to the shared inFlight_
 * list. In a fixed step, the first shot updated flies the earlier launches in list order, and step
 * stamps keep a shot from flying twice. Fly follows the target and moves or redraws the shot by
 * type until Hit applies the attack and returns the object to the pool.
 */
#include "game/units/ShootObject.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

namespace {

constexpr float kVisualLife = 1.5f;      // launch and hit visuals go back to the pool after this
constexpr int kMaxLightningPoints = 256; // a bolt that wanders never closes; stop it here

// How much of the full arc a shot over distance d gets: none inside half the fall-off range,
// growing to all of it one fall-off range further.
float ArcFactor(float d, float falloffRange) {
    // Without a fall-off range any positive distance gets the full arc, which also avoids dividing
    // by zero. With a range of 10, distances 5, 10 and 15 give 0, 0.5 and 1.
    if (falloffRange <= 0) return d > 0 ? 1.0f : 0.0f;
    return std::clamp((d - 0.5f * falloffRange) / falloffRange, 0.0f, 1.0f);
}

// Height of the trajectory curve at `t`, keys joined linearly and held beyond both ends.
float EvaluateCurve(const std::vector<glm::vec2>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    // The keys must be sorted by x, as the first one at or beyond t ends the segment. Keys (0,0),
    // (0.5,3) and (1,0) give 1.5 at t = 0.75.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1], b = keys[i];
        if (t > b.x) continue;
        const float span = b.x - a.x;
        return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
    }
    return keys.back().y;
}

void SpawnVisual(const engine::Ref<engine::GameObject>& visual, const glm::vec3& pos, const glm::quat& rot) {
    if (engine::GameObject* v = visual.get()) ObjectPoolManager::Spawn(v, pos, rot, kVisualLife);
}

// Both ends at one point leave a line of no length, which hides a bolt while its renderer stays
// enabled.
void Collapse(engine::LineRenderer& line, const glm::vec3& at) { line.SetPositions({at, at}); }

} // namespace

// ---- lifecycle ------------------------------------------------------------------------------------

// Start-up work runs on Awake: a copy fresh from the pool is launched before its Start hook would run.
void ShootObject::Awake() {
    if (type == _Type::Beam) {
        // Empty handles are dropped first, so the test below also catches a list that has entries
        // but no usable line.
        std::erase_if(lines, [](const auto& l) { return !l; });
        if (lines.empty())
            engine::Log::Warning("Beam-type shoot object '" + gameObject().name + "' has no line visual");
    }
    if (type == _Type::Lightning) {
        std::erase_if(lightningRenderers, [](const auto& l) { return !l; });
        if (lightningRenderers.empty())
            engine::Log::Warning("Lightning-type shoot object '" + gameObject().name +
                                 "' has no line visual");
        for (auto& l : lightningRenderers) {
            Collapse(*l, transform().position());
            l->startWidth = l->endWidth = lightningWidth;
        }
        zapTimer = 0;
    }
}

void ShootObject::OnEnable() {
    // A reused shot appears somewhere else; clearing its trails keeps them from stretching across
    // from the last flight.
    for (auto& t : trailList)
        if (t) t->Clear();
}

// ---- launch -----------------------------------------------------------------------------------------

void ShootObject::InitShoot(const AttackInfo& aInfo, engine::Transform* shootP) {
    Unit* tgt = aInfo.tgtUnit.get();
    if (!tgt) {
        ReturnToPool();
        return;
    }
    attackInfo = aInfo;
    Launch(tgt, shootP);
}

void ShootObject::InitShoot(Unit* tUnit, engine::Transform* shootP) {
    // This launch carries no attack. Clearing the old one keeps a reused shot from delivering it;
    // the flight and the hit visuals run as usual.
    attackInfo.reset();
    if (!tUnit) {
        ReturnToPool();
        return;
    }
    Launch(tUnit, shootP);
}

void ShootObject::Launch(Unit* tUnit, engine::Transform* shootP) {
    shootPoint = shootP;
    if (attachToShootPoint && shootP) transform().SetParent(shootP, true);

    // A shot launched during a step is left out of that step's ordered pass and flies only if its
    // own FixedUpdate is still called. The -1 matches no step, so a launch outside a step joins
    // the next pass.
    launchStep_ = engine::Time::inFixedStep ? engine::Time::fixedStepCount : -1;
    std::erase(inFlight_, engine::Ref<ShootObject>(this)); // a shot launched again flies in its new place
    inFlight_.push_back(this);
    tgtUnit = tUnit;
    tgtRadius = tUnit->GetRadius();
    targetPos = tUnit->GetTargetPoint();
    shot = true;
    hit = false;
    shootTime = 0;

    switch (type) {
    case _Type::Projectile:
        if (!straightProjectile) {
            initialPos = GetPos();
            initialDist = glm::distance(initialPos, targetPos);
            if (!useTrajectoryCurve) {
                // A distance of 20 at speed 10 gives 2 seconds. Zero speed gives 0, which
                // FlyArcing treats as an arc already finished.
                eta = speed > 0 ? initialDist / speed : 0;
                effElevation = elevation * ArcFactor(initialDist, falloffRange);
            }
        }
        transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        break;
    case _Type::Beam: break; // follows the shoot point through the attachment above
    case _Type::Effect: Face(targetPos); break;
    case _Type::Lightning:
        // A time of zero or less makes the first UpdateLightning collapse the lines and hit at
        // once.
        zapTimer = std::max(timeOfZap, 0.0f);
        for (auto& l : lightningRenderers)
            if (l) Collapse(*l, GetPos());
        break;
    }

    SpawnVisual(effectShoot, GetPos(), GetRot());
    // Once the clip's play count reaches three, further shots launch silently, which limits the
    // noise of a volley.
    if (AudioManager::GetClipPlayCount(shootSound) < 3)
        AudioManager::PlaySound(shootSound, GetPos(), shootSoundVolume);
}

float ShootObject::GetElevationAngle(const glm::vec3& sPos, const glm::vec3& tPos) const {
    if (type != _Type::Projectile || straightProjectile) return 0;
    if (useTrajectoryCurve) return -elevationT;
    const float d = glm::distance(sPos, tPos);
    if (d <= 0) return 0;
    // For elevation 5, distance 10 and no fall-off the angle is -atan(0.5), about -26.6 degrees.
    // The zero-distance return above protects the division.
    return -std::atan(elevation * ArcFactor(d, falloffRange) / d) * engine::Math::Rad2Deg;
}

// ---- flight -----------------------------------------------------------------------------------------

void ShootObject::FixedUpdate() {
    if (engine::Time::inFixedStep) {
        // Whichever shot is updated first moves the others too, so the order of flight doesn't
        // depend on the engine's walk. The stamp check then stops this shot from moving a second
        // time.
        FlyInLaunchOrder();
        if (flownOn_ == engine::Time::fixedStepCount) return;
    }
    Fly();
}

// Once a step: the shots launched before it that the engine's walk would reach, in launch order.
void ShootObject::FlyInLaunchOrder() {
    const long long now = engine::Time::fixedStepCount;
    if (inFlightFlownOn_ == now) return;
    inFlightFlownOn_ = now;
    // Shots that landed, went back to the pool or were destroyed leave the list here, not when
    // they land, so other readers must filter for themselves.
    std::erase_if(inFlight_, [](const engine::Ref<ShootObject>& s) { return !s || !s->shot || s->hit; });
    flyOrder_.assign(inFlight_.begin(), inFlight_.end()); // a hit may launch or land others
    // Each shot is checked again just before it flies, since an earlier one's hit may have
    // destroyed, disabled or relaunched it.
    for (const engine::Ref<ShootObject>& ref : flyOrder_)
        if (ShootObject* s = ref.get(); s && s->isActiveAndEnabled() && !s->gameObject().IsDestroyed() &&
                                        s->launchStep_ != now && s->flownOn_ != now)
            s->Fly();
    flyOrder_.clear();
}

void ShootObject::Fly() {
    flownOn_ = engine::Time::fixedStepCount;
    if (!shot || hit) return;
    const float dt = engine::Time::deltaTime;
    // The shot's own clock, counted by steps: a difference of two large game times would round
    // differently in a resumed game, and a shot would land a step earlier or later.
    shootTime -= dt;
    // Elapsed time is now - shootTime with now fixed at 0: after three steps of 0.02, shootTime is
    // -0.06 and the elapsed time 0.06.
    const float now = 0;

    if (tgtUnit && tgtUnit->IsDestroyed()) tgtUnit.Reset(); // lands where it was aimed, without effect
    if (Unit* t = tgtUnit.get()) {
        targetPos = t->GetTargetPoint();
    } else {
        // targetPos keeps its last value, and the small radius makes the shot end close to that
        // point instead of at the edge of a vanished unit.
        tgtRadius = 0.1f;
    }

    switch (type) {
    case _Type::Projectile:
        if (straightProjectile) {
            FlyStraight(dt);
        } else if (useTrajectoryCurve) {
            FlyCurve(now);
        } else {
            FlyArcing(dt, now);
        }
        break;
    case _Type::Beam: UpdateBeam(now); break;
    case _Type::Effect:
        if (now - shootTime > effectDuration) Hit(targetPos);
        break;
    case _Type::Lightning: UpdateLightning(dt); break;
    }
}

void ShootObject::FlyStraight(float dt) {
    Face(targetPos);
    // The distance is tested before moving, so a shot that comes within the radius in this step
    // hits in the next one.
    if (glm::distance(GetPos(), targetPos) <= tgtRadius) {
        Hit(GetPos());
        return;
    }
    MoveTowards(targetPos, dt);
}

void ShootObject::FlyArcing(float dt, float now) {
    const float t = eta > 0 ? std::min((now - shootTime) / eta, 1.0f) : 1.0f;
    // The aim point starts effElevation above the target and sinks onto it as the expected flight
    // time runs out: height 4, eta 2 and 0.5 seconds elapsed give 3. If the target has moved away,
    // t stays at 1 and the shot heads straight for it.
    offsetPos = glm::vec3(0, effElevation * (1 - t), 0);
    const glm::vec3 aim = targetPos + offsetPos;
    Face(aim);
    if (glm::distance(GetPos(), aim) <= tgtRadius) {
        Hit(GetPos());
        return;
    }
    MoveTowards(aim, dt);
}

void ShootObject::FlyCurve(float now) {
    const glm::vec3 line = targetPos - initialPos;
    const float total = glm::length(line);
    const glm::vec3 dir = total > 0 ? line / total : glm::vec3(0.0f);
    // The position is computed anew from the launch point, not added to the last one, so the whole
    // line swings with a moving target. At speed 5 over a distance of 10, one second gives
    // fraction 0.5.
    const float travelled = (now - shootTime) * speed;
    const float fraction = total > 0 ? travelled / total : 1.0f;
    const glm::vec3 next =
        initialPos + dir * travelled + glm::vec3(0, EvaluateCurve(trajectory, fraction), 0);

    const glm::vec3 move = next - GetPos();
    if (glm::dot(move, move) > 1e-10f) transform().SetRotation(engine::Math::LookRotation(move));
    transform().SetPosition(next);

    // The overshoot test ends shots whose curve never comes within the target's radius, for
    // instance one that finishes high above it.
    if (travelled > total + 0.1f || glm::distance(GetPos(), targetPos) < tgtRadius) Hit(GetPos());
}

void ShootObject::UpdateBeam(float now) {
    const float remaining = beamDuration - (now - shootTime);
    // A duration of zero or less ends the beam here, before it is used as a divisor.
    if (remaining <= 0 || beamDuration <= 0) {
        Hit(targetPos);
        return;
    }
    // The beam thins evenly to nothing: with a duration of 2 and 0.5 elapsed it has 0.75 of
    // startWidth.
    const float width = startWidth * (1 - std::clamp(1 - remaining / beamDuration, 0.0f, 1.0f));
    const glm::vec3 from = GetPos(), to = NearPoint();
    for (auto& l : lines) {
        if (!l) continue;
        l->SetPositions({from, to});
        l->startWidth = l->endWidth = width;
    }
}

void ShootObject::UpdateLightning(float dt) {
    const glm::vec3 from = GetPos(), end = NearPoint();
    const float spread = randomRange * lightningInaccuracy;
    const float longest = std::max(arcLength, 0.01f);
    // Clamping keeps shortest at or below longest and both at 0.01 or more, so every segment has
    // some length. An arcLength of 2 with variation 0.5 gives segments between 1 and 2.
    const float shortest = std::clamp(arcLength * arcVariation, 0.01f, longest);
    for (auto& l : lightningRenderers) {
        if (!l) continue;
        if (zapTimer <= 0) {
            Collapse(*l, from);
            continue;
        }
        std::vector<glm::vec3> points{from};
        glm::vec3 cur = from;
        while (glm::distance(cur, end) > maxLgtDist &&
               static_cast<int>(points.size()) < kMaxLightningPoints) {
            // The direction is taken anew from the current point, so the bolt keeps turning back
            // to the target despite the jitter. Normalising needs a distance above zero, which the
            // loop condition ensures as long as maxLgtDist isn't negative.
            glm::vec3 dir = glm::normalize(end - cur);
            dir += glm::vec3(engine::Random::Range(-spread, spread), engine::Random::Range(-spread, spread),
                             engine::Random::Range(-spread, spread));
            if (glm::dot(dir, dir) > 1e-10f) dir = glm::normalize(dir);
            cur += dir * engine::Random::Range(shortest, longest);
            points.push_back(cur);
        }
        // The end point is added even when the point limit stopped the loop, so the bolt still
        // reaches its target.
        points.push_back(end);
        l->SetPositions(std::move(points));
    }
    // Once per frame, after the lines: the bolt lasts timeOfZap however many lines draw it.
    zapTimer -= dt;
    if (zapTimer <= 0) Hit(end);
}

glm::vec3 ShootObject::NearPoint() const {
    const glm::vec3 toShot = GetPos() - targetPos;
    const float d = glm::length(toShot);
    if (d <= 0) return targetPos;
    // The point on the target's sphere that faces the shot: radius 1 at distance 5 gives a point 1
    // from the centre. From inside the sphere the result is the shot's own position.
    return targetPos + toShot / d * std::min(tgtRadius, d);
}

void ShootObject::Face(const glm::vec3& point) {
    const glm::vec3 d = point - GetPos();
    // Too short a vector has no usable direction, so the shot keeps its rotation.
    if (glm::dot(d, d) > 1e-10f) transform().SetRotation(engine::Math::LookRotation(d));
}

void ShootObject::MoveTowards(const glm::vec3& point, float dt) {
    transform().SetPosition(engine::Math::MoveTowards(GetPos(), point, std::max(speed, 0.0f) * dt));
}

// ---- hit ----------------------------------------------------------------------------------------------

void ShootObject::Hit(const glm::vec3& hitPos) {
    if (hit) return;
    // Set before the attack is applied, so a nested call caused by it returns at once and the
    // attack lands only once.
    hit = true;
    SpawnVisual(effectHit, hitPos, glm::quat(1, 0, 0, 0));
    AudioManager::PlaySound(hitSound, hitPos, 1);
    // The attack is moved into a local before delivery. A moved-from optional still holds a value,
    // hence the explicit reset.
    std::optional<AttackInfo> delivered = std::move(attackInfo);
    attackInfo.reset();
    if (Unit* t = tgtUnit.get(); t && delivered && !t->IsDestroyed()) t->ApplyAttack(*delivered);
    tgtUnit.Reset();
    // This comes last because the pool may hand the object out again; nothing here may touch the
    // shot afterwards.
    ReturnToPool();
}

int ShootObject::InFlightCount() {
    return static_cast<int>(
        std::count_if(inFlight_.begin(), inFlight_.end(), [](const engine::Ref<ShootObject>& s) {
            // The list can still hold finished shots until the next pass prunes it, so the count
            // applies its own filter.
            return s && s->shot && !s->hit && s->isActiveAndEnabled();
        }));
}

void ShootObject::ResetForTests() {
    inFlight_.clear();
    flyOrder_.clear();
    // Forgetting the last step lets a step counter that starts over run its first pass.
    inFlightFlownOn_ = -1;
}

void ShootObject::ReturnToPool() {
    // With shot cleared, a leftover reference that still calls Fly does nothing.
    shot = false;
    ObjectPoolManager::Unspawn(&gameObject());
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kShootObjectRegistration{
    engine::ComponentRegistry::Register<Zelvorn::ShootObject>};
static const Zelvorn::StaticReset kShootObjectReset{Zelvorn::ShootObject::ResetForTests};
