// ColliderBackground: a collider that exists only for the level's first frames. It hides its own
// mesh at the first frame and removes its object one frame later.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace Zelvorn {

class ColliderBackground : public engine::Component {
    ENGINE_COMPONENT(ColliderBackground)
public:
    template <class Ar> void Fields(Ar&) {}

    void Start() override;

private:
    engine::Routine RemoveAfterAFrame();
};

} // namespace Zelvorn
