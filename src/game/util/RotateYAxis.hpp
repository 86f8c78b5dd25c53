// RotateYAxis: spins an object about the world vertical axis at `speed` × 35 degrees per second of
// scaled game time.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace Zelvorn {

class RotateYAxis : public engine::Component {
    ENGINE_COMPONENT(RotateYAxis)
public:
    static constexpr float DegreesPerSpeed = 35; // per second

    float speed = 5;
    engine::Ref<engine::Transform> thisT;

    template <class Ar> void Fields(Ar& ar) { ar("speed", speed); }

    void Awake() override;
    void Update() override;
};

} // namespace Zelvorn
