// Graphic: the base of everything an interface tree draws (Image, Text). It carries the colour, the
// tint a Button sets for its state, and whether the pointer test counts it.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiKind.hpp"

#include <glm/glm.hpp>

struct SDL_Renderer;

namespace engine::ui {

// What the canvas renderer hands each graphic: where it is and the alpha of its groups.
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    UiFrame frame;
    float groupAlpha = 1.0f;
    float canvasScale = 1.0f; // screen pixels per canvas unit, without local scales
};

class Graphic : public Component, public KindMark<UiKind::Graphic> {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f}; // set each frame by a Button's colour transition; not saved

    template <class Ar> void Fields(Ar& ar) {
        ar("color", color);
        ar("raycastTarget", raycastTarget);
    }

    // color x tint, with the groups' alpha applied.
    glm::vec4 DrawColor(float groupAlpha) const;
    virtual void Draw(const DrawContext& ctx) = 0;
};

} // namespace engine::ui
