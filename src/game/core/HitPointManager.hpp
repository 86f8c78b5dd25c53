// HitPointManager: the level's difficulty multiplier on creep hit points, read by the spawn manager
// and the creeps when they set hit points. One per level scene; without one the multiplier is 1.
// The first manager takes the run's difficulty multiplier (GameSettings) at start-up; an authored
// value is overwritten there.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace Zelvorn {

class HitPointManager : public engine::Component {
    ENGINE_COMPONENT(HitPointManager)
public:
    float HitPointMultiplier = 1;

    static inline engine::Ref<HitPointManager> instance;

    template <class Ar> void Fields(Ar& ar) { ar("HitPointMultiplier", HitPointMultiplier); }

    // A second manager removes its own object; the first takes GameSettings::DifficultyMultiplier.
    void Awake() override;
    void OnDestroy() override;

    static float GetMultiplier(); // 1 without a manager

    static void ResetForTests() { instance = nullptr; }
};

} // namespace Zelvorn
