// ShootObject: a pooled shot that carries an attack to its target as a projectile (straight,
// arcing or along a trajectory curve), a beam, a timed effect or a lightning bolt, and delivers it
// on its one hit. Choices: the trajectory curve is a list of (travelled fraction, height) keys
// joined linearly; the launch and hit visuals are pooled templates returned after 1.5 s; every
// division in the flight maths is guarded so a zero distance, speed or range never reaches a
// transform as NaN; a lightning bolt has a bounded number of segments; files write `type` as
// "shotType", since "type" names the component there.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/LineRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/units/AttackInfo.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

namespace Zelvorn {

class Unit;

class ShootObject : public engine::Component {
    ENGINE_COMPONENT(ShootObject)
public:
    enum class _Type { Projectile = 0, Beam = 1, Effect = 2, Lightning = 3 };

    _Type type = _Type::Projectile;

    // projectile
    bool straightProjectile = false;
    float speed = 10;
    float elevation = 2;    // peak height added to an arcing shot
    float falloffRange = 1; // distance over which the arc grows to full height
    float eta = 1;
    float effElevation = 1;
    bool useTrajectoryCurve = false;
    float elevationT = 0;              // launch pitch used for aiming along the curve
    std::vector<glm::vec2> trajectory; // (travelled fraction, height above the straight line)
    float initialDist = 0;
    glm::vec3 initialPos{0.0f};
    glm::vec3 offsetPos{0.0f};
    std::vector<engine::Ref<engine::TrailRenderer>> trailList;

    // lightning
    std::vector<engine::Ref<engine::LineRenderer>> lightningRenderers;
    float arcLength = 0.5f;
    float arcVariation = 1;
    float lightningInaccuracy = 0.5f;
    float timeOfZap = 0.25f;
    float zapTimer = 0;
    float randomRange = 1.5f;
    float lightningWidth = 0.15f;
    float maxLgtDist = 1.5f;

    // beam
    std::vector<engine::Ref<engine::LineRenderer>> lines;
    float beamDuration = 0.5f;
    float startWidth = 0.25f;

    // effect
    float effectDuration = 0.5f;

    bool attachToShootPoint = true;
    float aimCooldown = 0; // seconds the firing unit stops aiming after this shot

    // visuals spawned at launch and at the hit point (pooled templates)
    engine::Ref<engine::GameObject> effectShoot;
    engine::Ref<engine::GameObject> effectHit;
    engine::AudioClipPtr shootSound; // at launch, while fewer than 3 of it play
    float shootSoundVolume = 1;
    engine::AudioClipPtr hitSound; // at the hit point

    // flight state
    engine::Ref<Unit> tgtUnit;
    float tgtRadius = 0;
    glm::vec3 targetPos{0.0f};
    std::optional<AttackInfo> attackInfo; // none for a cosmetic shot
    float shootTime = 0;                  // minus the seconds in flight: `now - shootTime` is the time flown
    engine::Ref<engine::Transform> shootPoint;
    bool shot = false;
    bool hit = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("shotType", type); // "type" names the component in object files
        ar("straightProjectile", straightProjectile);
        ar("speed", speed);
        ar("elevation", elevation);
        ar("falloffRange", falloffRange);
        ar("useTrajectoryCurve", useTrajectoryCurve);
        ar("elevationT", elevationT);
        ar("trajectory", trajectory);
        ar("trailList", trailList);
        ar("lightningRenderers", lightningRenderers);
        ar("arcLength", arcLength);
        ar("arcVariation", arcVariation);
        ar("lightningInaccuracy", lightningInaccuracy);
        ar("timeOfZap", timeOfZap);
        ar("randomRange", randomRange);
        ar("lightningWidth", lightningWidth);
        ar("maxLgtDist", maxLgtDist);
        ar("lines", lines);
        ar("beamDuration", beamDuration);
        ar("startWidth", startWidth);
        ar("effectDuration", effectDuration);
        ar("attachToShootPoint", attachToShootPoint);
        ar("aimCooldown", aimCooldown);
        ar("effectShoot", effectShoot);
        ar("effectHit", effectHit);
        ar("shootSound", shootSound);
        ar("shootSoundVolume", shootSoundVolume);
        ar("hitSound", hitSound);
    }

    void Awake() override;
    void OnEnable() override;
    // Flight and hits are part of the game: on the fixed step. In a step the first shot reached flies
    // every shot in flight in launch order, not in scene order, where the pool puts a reused shot
    // (an area hit draws from the random source for each creep it reaches).
    void FixedUpdate() override;
    int StepPhase() const override { return 3; } // shots fly last

    // Shots launched and not yet landed (a save holds none of them).
    static int InFlightCount();
    // No shot in flight: the start state of the process.
    static void ResetForTests();

    // Launches with an attack; an attack without a target sends the shot back to the pool at once.
    void InitShoot(const AttackInfo& aInfo, engine::Transform* shootP);
    // Launches a cosmetic shot at `tUnit`.
    void InitShoot(Unit* tUnit, engine::Transform* shootP);

    // Launch pitch in degrees (negative is upward) for aiming from sPos at tPos.
    float GetElevationAngle(const glm::vec3& sPos, const glm::vec3& tPos) const;
    // Delivers the attack (if its target lives) and returns the shot to the pool; once per shot.
    void Hit(const glm::vec3& hitPos);

    glm::vec3 GetPos() const { return transform().position(); }
    glm::quat GetRot() const { return transform().rotation(); }

private:
    static void FlyInLaunchOrder();
    void Fly();
    void Launch(Unit* tUnit, engine::Transform* shootP);
    void FlyStraight(float dt);
    void FlyArcing(float dt, float now);
    void FlyCurve(float now);
    void UpdateBeam(float now);
    void UpdateLightning(float dt);
    glm::vec3 NearPoint() const; // targetPos moved towards the shot by tgtRadius
    void Face(const glm::vec3& point);
    void MoveTowards(const glm::vec3& point, float dt);
    void ReturnToPool();

    static inline std::vector<engine::Ref<ShootObject>> inFlight_; // launch order
    static inline long long inFlightFlownOn_ = -1;                 // the fixed step they last flew
    static inline std::vector<engine::Ref<ShootObject>> flyOrder_; // a step's copy of inFlight_, reused
    long long launchStep_ = -1; // the fixed step of its launch (-1: outside a step); flies from the next
    long long flownOn_ = -1;    // the fixed step it last flew
};

} // namespace Zelvorn
