// CreepSpriteAnimation: shows a flat creep as one of eight frame sequences picked by its direction of
// travel, flipping frames at `spriteFrameRate`. Turning keeps the frame index (taken modulo the new
// sequence's length); a direction without frames shows nothing.
// Choice: an animation that lacks frames for some directions is warned about once per object name
// (pooled copies share their template's name), listing the directions.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/SpriteRenderer.hpp"

#include <set>
#include <string>
#include <vector>

namespace Zelvorn {

class UnitCreep;

class CreepSpriteAnimation : public engine::Component {
    ENGINE_COMPONENT(CreepSpriteAnimation)
public:
    enum class _2DDir { E = 0, NE = 1, N = 2, NW = 3, W = 4, SW = 5, S = 6, SE = 7 };
    static constexpr int DirCount = 8;

    engine::Ref<UnitCreep> unit;
    bool use2DSprite = false; // kept for content; nothing reads it

    // frames per direction, as sprite names of the texture library
    std::vector<std::string> spriteList_E;
    std::vector<std::string> spriteList_NE;
    std::vector<std::string> spriteList_N;
    std::vector<std::string> spriteList_NW;
    std::vector<std::string> spriteList_W;
    std::vector<std::string> spriteList_SW;
    std::vector<std::string> spriteList_S;
    std::vector<std::string> spriteList_SE;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float spriteFrameRate = 10; // frames per second
    float spriteCD = 0;         // seconds to the next frame
    int spriteIdx = 0;
    _2DDir spriteDir = _2DDir::E;

    template <class Ar> void Fields(Ar& ar) {
        ar("use2DSprite", use2DSprite);
        ar("spriteList_E", spriteList_E);
        ar("spriteList_NE", spriteList_NE);
        ar("spriteList_N", spriteList_N);
        ar("spriteList_NW", spriteList_NW);
        ar("spriteList_W", spriteList_W);
        ar("spriteList_SW", spriteList_SW);
        ar("spriteList_S", spriteList_S);
        ar("spriteList_SE", spriteList_SE);
        ar("spriteRenderer", spriteRenderer);
        ar("spriteFrameRate", spriteFrameRate);
    }

    void Awake() override;
    void Update() override;

    // The direction of a move angle (yaw in degrees, 0 toward +z, 90 toward +x); each 45-degree
    // sector owns its upper bound.
    static _2DDir DirOfAngle(float angle);
    static const char* DirName(_2DDir dir);
    std::vector<std::string>& SpriteList(_2DDir dir);

    static void ResetForTests() { warnedNames.clear(); }

private:
    void WarnMissingDirections();

    static inline std::set<std::string> warnedNames; // objects already warned about
};

} // namespace Zelvorn
