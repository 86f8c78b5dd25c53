// MenuQuit: the menu's Quit button - a click on the button of its own object ends the game.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace Zelvorn {

class MenuQuit : public engine::Component {
    ENGINE_COMPONENT(MenuQuit)
public:
    template <class Ar> void Fields(Ar&) {}

    void Start() override;
};

} // namespace Zelvorn
