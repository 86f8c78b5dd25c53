/*
 * Awake finds the components and checks the frame lists once. Update then turns the unit's move
 * angle into a direction each time it runs, but touches the renderer only when the countdown runs
 * out, so a turn becomes visible at the next flip. The set of warned names is shared by all
 * instances.
 */
#include "game/paths/CreepSpriteAnimation.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"

namespace Zelvorn {

using _2DDir = CreepSpriteAnimation::_2DDir;

void CreepSpriteAnimation::Awake() {
    unit = GetComponent<UnitCreep>();
    // A renderer set through the serialized field wins; the object's own is only the fallback.
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    WarnMissingDirections();
}

void CreepSpriteAnimation::Update() {
    if (!spriteRenderer || !unit) return;
    spriteDir = DirOfAngle(unit->GetMoveAngle());

    spriteCD -= engine::Time::deltaTime;
    if (spriteCD > 0) return;
    // A rate of 10 waits 0.1 s. The overshoot is dropped, so one Update flips at most one frame.
    spriteCD = 1 / spriteFrameRate;
    const std::vector<std::string>& frames = SpriteList(spriteDir);
    const int n = static_cast<int>(frames.size());
    // Index 5 carried into a four-frame list gives (5 + 1) % 4 = 2; an empty list must skip the
    // modulo, which would divide by zero.
    spriteIdx = n > 0 ? (spriteIdx + 1) % n : spriteIdx + 1;
    spriteRenderer->SetSprite(spriteIdx >= 0 && spriteIdx < n ? frames[spriteIdx] : std::string());
}

// Expects 0 to 360: whatever misses the seven sectors is N, so 350 and 10 are N, but so is -90.
_2DDir CreepSpriteAnimation::DirOfAngle(float a) {
    if (a > 22.5f && a <= 67.5f) return _2DDir::NE;
    if (a > 67.5f && a <= 112.5f) return _2DDir::E;
    if (a > 112.5f && a <= 157.5f) return _2DDir::SE;
    if (a > 157.5f && a <= 202.5f) return _2DDir::S;
    if (a > 202.5f && a <= 247.5f) return _2DDir::SW;
    if (a > 247.5f && a <= 292.5f) return _2DDir::W;
    if (a > 292.5f && a <= 337.5f) return _2DDir::NW;
    return _2DDir::N;
}

const char* CreepSpriteAnimation::DirName(_2DDir dir) {
    // Must stay in the order of the enum's values, which index it.
    static const char* const names[DirCount] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    return names[static_cast<int>(dir)];
}

std::vector<std::string>& CreepSpriteAnimation::SpriteList(_2DDir dir) {
    switch (dir) {
    case _2DDir::E: return spriteList_E;
    case _2DDir::NE: return spriteList_NE;
    case _2DDir::N: return spriteList_N;
    case _2DDir::NW: return spriteList_NW;
    case _2DDir::W: return spriteList_W;
    case _2DDir::SW: return spriteList_SW;
    case _2DDir::S: return spriteList_S;
    case _2DDir::SE: break;
    }
    return spriteList_SE;
}

void CreepSpriteAnimation::WarnMissingDirections() {
    std::string missing;
    for (int d = 0; d < DirCount; ++d) {
        const auto dir = static_cast<_2DDir>(d);
        if (!SpriteList(dir).empty()) continue;
        missing += missing.empty() ? "" : ", ";
        missing += DirName(dir);
    }
    // The name is inserted only if something is missing, since || stops early.
    if (missing.empty() || !warnedNames.insert(gameObject().name).second) return;
    engine::Log::Warning("CreepSpriteAnimation on '" + gameObject().name + "': no sprite frames for " +
                         missing + "; the creep shows nothing while heading that way");
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kCreepSpriteAnimationRegistration{
    engine::ComponentRegistry::Register<Zelvorn::CreepSpriteAnimation>};
// Clearing the shared names lets a later test see the warning again.
static const Zelvorn::StaticReset kCreepSpriteAnimationReset{Zelvorn::CreepSpriteAnimation::ResetForTests};
