// MenuLevelScene: put on a level object of the menu strip to name the scene that level opens, for a
// level whose scene is not "level_" followed by its place on the strip (the endless level).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <string>

namespace Zelvorn {

class MenuLevelScene : public engine::Component {
    ENGINE_COMPONENT(MenuLevelScene)
public:
    std::string sceneName; // empty: the strip's default name

    template <class Ar> void Fields(Ar& ar) { ar("sceneName", sceneName); }
};

} // namespace Zelvorn
