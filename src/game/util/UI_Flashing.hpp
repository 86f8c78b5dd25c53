// UI_Flashing: fades a canvas group from `max` down to `min` once per period of 1 / `frequency`
// seconds (from `min` up to `max` when `inverse`), then jumps back. The ramp takes one second, so a
// frequency above 1 cuts it short and one below 1 rests at the end value until the period ends.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/CanvasGroup.hpp"

namespace Zelvorn {

class UI_Flashing : public engine::Component {
    ENGINE_COMPONENT(UI_Flashing)
public:
    bool inverse = false;
    float min = 0;
    float max = 1;
    float frequency = 1; // periods per second
    float counter = 0;   // seconds into the current period
    engine::Ref<engine::ui::CanvasGroup> canvasG;

    template <class Ar> void Fields(Ar& ar) {
        ar("inverse", inverse);
        ar("min", min);
        ar("max", max);
        ar("frequency", frequency);
    }

    void Awake() override;
    void Update() override;
};

} // namespace Zelvorn
