// DrawList: one frame's world as screen-space convex polygons, sorted for the painter's algorithm
// (lower sortingOrder first, then farther first) and then handed to SDL. Building and sorting need
// no SDL, so tests can look at exactly what would be drawn. Positions are SDL pixels (origin
// top-left); every texture coordinate is within 0..1, as SDL_RenderGeometry requires.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

struct SDL_Renderer;

namespace engine {

struct DrawVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

struct DrawStyle {
    int texture = -1; // TextureLibrary id, -1 for flat colour
    bool additive = false;
    int sortingOrder = 0;
};

struct DrawItem {
    DrawStyle style;
    float depth = 0; // distance along the camera's forward axis
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t sequence = 0; // submission order, to keep ties stable
};

class DrawList {
public:
    void Clear();
    // Adds a convex polygon of three or more vertices; smaller ones are ignored.
    void Add(const DrawStyle& style, float depth, std::span<const DrawVertex> polygon);
    void Sort();

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    std::span<const DrawVertex> VerticesOf(const DrawItem& item) const {
        return {vertices_.data() + item.first, item.count};
    }

    // Draws the sorted items, batching runs that share a texture and blend mode into one
    // SDL_RenderGeometry call each. Answers the number of calls made.
    int Submit(SDL_Renderer* renderer) const;

private:
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    // Sort scratch, kept for its capacity: one 64-bit key per item and the items in key order.
    struct SortKey {
        std::uint64_t key;
        std::uint32_t sequence;
        std::uint32_t index; // in items_ before sorting
    };
    std::vector<SortKey> keys_;
    std::vector<DrawItem> sorted_;
};

} // namespace engine
