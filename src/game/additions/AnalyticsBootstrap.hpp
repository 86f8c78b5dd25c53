// AnalyticsBootstrap: initialises the analytics client at the level's first frame.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace Zelvorn {

class AnalyticsBootstrap : public engine::Component {
    ENGINE_COMPONENT(AnalyticsBootstrap)
public:
    template <class Ar> void Fields(Ar&) {}

    void Start() override;
};

} // namespace Zelvorn
