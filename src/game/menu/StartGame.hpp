// StartGame: on its first frame turns vertical sync off and asks for 120 frames per second.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace Zelvorn {

class StartGame : public engine::Component {
    ENGINE_COMPONENT(StartGame)
public:
    static constexpr int kTargetFrameRate = 120;

    template <class Ar> void Fields(Ar&) {}

    void Start() override;
};

} // namespace Zelvorn
