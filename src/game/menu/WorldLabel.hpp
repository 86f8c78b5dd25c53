// WorldLabel: keeps an interface item over a point of the world, for menu texts that belong to objects
// of the level strip (level names, the stars a lock needs, the tutorial card). The item sits in a
// canvas of its own under the world object, so it is drawn exactly while that object is active.
// Choice: without a target it follows the object that holds its canvas.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/glm.hpp>

namespace Zelvorn {

class WorldLabel : public engine::Component {
    ENGINE_COMPONENT(WorldLabel)
public:
    engine::Ref<engine::Transform> target;
    glm::vec3 worldOffset{0.0f}; // added to the target's position
    glm::vec2 pixelOffset{0.0f}; // reference pixels (1366 wide), added on the screen

    template <class Ar> void Fields(Ar& ar) {
        ar("target", target);
        ar("worldOffset", worldOffset);
        ar("pixelOffset", pixelOffset);
    }

    void Awake() override;
    void LateUpdate() override;
    // Moves the item now (also done every frame after the world has moved).
    void Place();
};

} // namespace Zelvorn
