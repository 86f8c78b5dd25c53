// Image: a coloured rectangle, textured when `sprite` names a texture the world renderer knows.
// A Filled image draws only fillAmount of itself, from one edge: enough for hit-point and cooldown bars.
#pragma once

#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine::ui {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::string sprite; // texture name; empty: flat colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0 fills from the left / bottom, 1 from the right / top
    float fillAmount = 1.0f;

    template <class Ar> void Fields(Ar& ar) {
        Graphic::Fields(ar);
        ar("sprite", sprite);
        ar("imageType", type); // "type" names the component in scene files
        ar("fillMethod", fillMethod);
        ar("fillOrigin", fillOrigin);
        ar("fillAmount", fillAmount);
    }

    // The drawn part as fractions of the rectangle (x, y up from the bottom-left).
    Rect VisibleFraction() const;
    void Draw(const DrawContext& ctx) override;
};

} // namespace engine::ui
