// UIFitToCanvas: keeps a panel whole inside its parent's rectangle (a screen over the whole canvas).
// When the player's interface size makes the panel larger than the room it has, the panel is scaled
// down evenly about its pivot until it fits with `margin` canvas units to spare; otherwise it keeps
// its own size. So a large screen (the perk list) stays readable at 1.5x rather than running off.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace Zelvorn {

class UIFitToCanvas : public engine::Component {
    ENGINE_COMPONENT(UIFitToCanvas)
public:
    float margin = 8;

    template <class Ar> void Fields(Ar& ar) { ar("margin", margin); }

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

} // namespace Zelvorn
