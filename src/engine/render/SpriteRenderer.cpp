/*
 * Draws sprites as single textured quads. Collect looks up the texture, places the pivot-relative
 * corners either with the object's matrix or along the camera's axes, then submits the quad and an
 * optional blob shadow. DrawBounds must cover what Collect adds, so a change to the corners or the
 * shadow in one needs the same in the other. AddBillboard is a separate helper for centred, turned
 * quads.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <array>
#include <cmath>

namespace engine {

void AddBillboard(const RenderContext& ctx, DrawList& out, const DrawStyle& style, const glm::vec3& centre,
                  glm::vec2 halfSize, float radians, const glm::vec4& color) {
    float c = std::cos(radians), s = std::sin(radians);
    // Turns the camera's axes within the view plane. At a quarter turn r points along the camera's
    // up and u along its left, so positive angles turn the image anticlockwise on screen.
    glm::vec3 r = (ctx.view.right() * c + ctx.view.up() * s) * halfSize.x;
    glm::vec3 u = (ctx.view.up() * c - ctx.view.right() * s) * halfSize.y;
    const std::array<WorldVertex, 4> quad = {{
        {centre - r - u, {0, 1}, color},
        {centre + r - u, {1, 1}, color},
        {centre + r + u, {1, 0}, color},
        {centre - r + u, {0, 0}, color},
    }};
    ctx.view.Submit(out, style, quad);
}

void SpriteRenderer::Collect(const RenderContext& ctx, DrawList& out) const {
    if (sprite.empty()) return;
    const int texture = TextureLibrary::Find(sprite);
    // An unknown name draws nothing; passed on, the negative id would still be accepted by
    // View::Submit as an untextured polygon.
    if (texture == TextureLibrary::None) return;
    const DrawStyle style{texture, additive, sortingOrder};
    const glm::mat4 m = DrawMatrix();

    // Corners of the rectangle in its own plane, before any turning.
    const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.0f) - pivot) * size;
    // Image rows run from the top, so the lower edge takes v = 1 unless flipY swaps the two.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;
    std::array<WorldVertex, 4> quad;
    glm::vec3 origin(m[3]);
    if (billboard) {
        // The column lengths are the object's scale without its rotation, so turning the object
        // does not turn a billboard.
        glm::vec2 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
        glm::vec3 r = ctx.view.right() * scale.x, u = ctx.view.up() * scale.y;
        auto at = [&](glm::vec2 p) { return origin + r * p.x + u * p.y; };
        quad = {{{at({lo.x, lo.y}), {u0, v0}, color},
                 {at({hi.x, lo.y}), {u1, v0}, color},
                 {at({hi.x, hi.y}), {u1, v1}, color},
                 {at({lo.x, hi.y}), {u0, v1}, color}}};
    } else {
        auto at = [&](glm::vec2 p) { return glm::vec3(m * glm::vec4(p.x, p.y, 0.0f, 1.0f)); };
        quad = {{{at({lo.x, lo.y}), {u0, v0}, color},
                 {at({hi.x, lo.y}), {u1, v0}, color},
                 {at({hi.x, hi.y}), {u1, v1}, color},
                 {at({lo.x, hi.y}), {u0, v1}, color}}};
    }
    ctx.view.Submit(out, style, quad);
    if (castShadow) {
        // The shadow sits at the height of the lowest corner, under the object's origin.
        float lowest =
            std::min({quad[0].position.y, quad[1].position.y, quad[2].position.y, quad[3].position.y});
        glm::vec3 centre(origin.x, lowest, origin.z);
        glm::vec2 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
        AddBlobShadow(ctx, out, sortingOrder, centre,
                      glm::vec2(size.x * scale.x * 0.4f, size.x * scale.x * 0.25f));
    }
}

bool SpriteRenderer::DrawBounds(Bounds& out) const {
    // Each corner lies within |x| * |x axis| + |y| * |y axis| of the origin, whether the rectangle
    // keeps the object's plane or turns to the camera; the shadow within half the width below.
    const glm::mat4 m = DrawMatrix();
    const float sx = glm::length(glm::vec3(m[0])), sy = glm::length(glm::vec3(m[1]));
    const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.0f) - pivot) * size;
    const float reachX = std::max(std::abs(lo.x), std::abs(hi.x)) * sx;
    const float reachY = std::max(std::abs(lo.y), std::abs(hi.y)) * sy;
    // The sum is never less than the true corner distance: a unit sprite with a centred pivot gets
    // 0.5 + 0.5 = 1, while its corners lie 0.71 away.
    float reach = reachX + reachY;
    if (castShadow) reach += std::abs(size.x) * sx * 0.5f;
    out.center = glm::vec3(m[3]);
    out.extents = glm::vec3(reach);
    return true;
}

} // namespace engine
