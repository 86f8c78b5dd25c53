/*
 * Cuts the same fraction out of the rectangle and the texture, so a partly filled image is
 * cropped, not squeezed.
 */
#include "engine/ui/Image.hpp"

#include "engine/ui/CanvasRendererInternal.hpp"
#include "engine/ui/UiDraw.hpp"

#include <algorithm>

namespace engine::ui {

Rect Image::VisibleFraction() const {
    if (type != Type::Filled) return {0, 0, 1, 1};
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    // Filling 0.3 from the right or top starts at 0.7 and ends at 1. An origin other than 1 counts
    // as 0.
    float start = fillOrigin == 1 ? 1.0f - f : 0.0f;
    if (fillMethod == FillMethod::Vertical) return {0, start, 1, f};
    return {start, 0, f, 1};
}

void Image::Draw(const DrawContext& ctx) {
    Rect frac = VisibleFraction();
    if (frac.width <= 0 || frac.height <= 0) return;
    const Rect& r = ctx.frame.rect;
    Rect local{r.x + frac.x * r.width, r.y + frac.y * r.height, frac.width * r.width, frac.height * r.height};
    // The cut is made in local space and then converted, so the item's scale applies to the filled
    // part too.
    Rect screen = UiFrame{ctx.frame.origin, ctx.frame.scale, local}.ScreenRect();
    SDL_Texture* texture = sprite.empty() ? nullptr : detail::LookUpSprite(ctx.renderer, sprite);
    // Texture v runs down, the fractions run up.
    Rect uv{frac.x, 1.0f - (frac.y + frac.height), frac.width, frac.height};
    detail::DrawQuad(ctx.renderer, screen, DrawColor(ctx.groupAlpha), texture, uv);
}

} // namespace engine::ui
