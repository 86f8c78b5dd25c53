/*
 * Turns a shape mesh into lit, flat-coloured polygons in a draw list, and reads and writes shape
 * names for scene files. Collect moves each face into world space, drops or flips the faces turned
 * away, shades the rest and hands them to the view. While doing so it gathers the box that places
 * the blob shadow. DrawBounds works from the matrix alone, so its margins have to match the shadow
 * that Collect adds.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/render/TextureLibrary.hpp"

#include <array>
#include <limits>

namespace engine {

// The string test comes first, so the name is fetched only from a JSON string; other kinds are
// reported by their kind.
void ReadValue(const Json& j, MeshShape& v, ReadContext& ctx) {
    if (!j.is_string() || !ParseShape(j.get<std::string>(), v))
        ctx.Fail("expected a shape name (box, cylinder, sphere, cone, quad, plane), got " +
                 (j.is_string() ? "'" + j.get<std::string>() + "'" : detail::JsonKind(j)));
}

Json WriteValue(const MeshShape& v, JsonWriter&) { return ShapeName(v); }

void AddBlobShadow(const RenderContext& ctx, DrawList& out, int order, const glm::vec3& centre,
                   glm::vec2 radii) {
    static const int shadowTexture = TextureLibrary::Find("glow");
    const glm::vec4 shade(0.0f, 0.0f, 0.0f, 0.45f);
    const glm::vec3 c = centre + glm::vec3(0, 0.01f, 0);
    const std::array<WorldVertex, 4> quad = {{
        {c + glm::vec3(-radii.x, 0, -radii.y), {0, 1}, shade},
        {c + glm::vec3(radii.x, 0, -radii.y), {1, 1}, shade},
        {c + glm::vec3(radii.x, 0, radii.y), {1, 0}, shade},
        {c + glm::vec3(-radii.x, 0, radii.y), {0, 0}, shade},
    }};
    static thread_local DrawList local; // reused: shadows are drawn every frame
    local.Clear();
    DrawStyle style{shadowTexture, false, order};
    // Submit fills the local list first, because the items must get a new depth before they reach
    // `out`; false ends here with nothing added.
    if (!ctx.view.Submit(local, style, quad)) return;
    for (const DrawItem& item : local.items())
        out.Add(item.style, std::numeric_limits<float>::max(), local.VerticesOf(item));
}

void MeshRenderer::Collect(const RenderContext& ctx, DrawList& out) const {
    const Mesh& mesh = GetMesh(shape);
    const glm::mat4 m = DrawMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const DrawStyle style{TextureLibrary::Find(material.texture), material.additive, sortingOrder};
    const glm::vec3 base(material.color), glow(material.emissionColor);

    static thread_local std::vector<WorldVertex> poly; // reused from face to face and frame to frame
    // Starts inside out, so the first vertex sets both corners; a mesh without faces leaves lo
    // above hi and gets no shadow.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const MeshFace& face : mesh.faces) {
        poly.clear();
        for (int i = face.first; i < face.first + face.count; ++i) {
            glm::vec3 p = glm::vec3(m * glm::vec4(mesh.positions[i], 1.0f));
            // Measured before culling, so hidden faces count towards the shadow's size too.
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            poly.push_back({p, material.MapUV(mesh.uvs[i]), glm::vec4(1.0f)});
        }
        glm::vec3 n = normalMatrix * face.normal;
        if (glm::dot(n, n) < 1e-12f) continue; // squashed flat by a zero scale
        n = glm::normalize(n);
        if (!ctx.view.Faces(poly[0].position, n)) {
            if (mesh.closed) continue;
            // An open shape seen from behind is lit by the side that shows.
            n = -n;
        }
        glm::vec4 color(base * ctx.lighting.Shade(n) + glow, material.color.a);
        for (WorldVertex& v : poly) v.color = color;
        ctx.view.Submit(out, style, poly);
    }
    if (castShadow && lo.x <= hi.x) {
        glm::vec3 centre((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
        AddBlobShadow(ctx, out, sortingOrder, centre, glm::vec2(hi.x - lo.x, hi.z - lo.z) * 0.75f);
    }
}

bool MeshRenderer::DrawBounds(Bounds& out) const {
    // Every shape fits the unit cube about the origin, so the box holding the turned cube holds it.
    const glm::mat4 m = DrawMatrix();
    out.center = glm::vec3(m[3]);
    // Summed absolute columns give the turned cube's half size: turned 45 degrees about y, x gets
    // (0.707 + 0.707) * 0.5 = 0.707.
    out.extents = (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2]))) * 0.5f;
    // The shadow reaches 0.75 of the width either side of the centre, just above the lowest point.
    if (castShadow)
        out.extents = glm::vec3(out.extents.x * 1.5f, out.extents.y + 0.02f, out.extents.z * 1.5f);
    return true;
}

} // namespace engine
