/*
 * Collects polygons into one shared vertex array, orders their item records for back-to-front
 * painting and sends them to SDL in batches. Add, Sort and Submit are meant to run in that order
 * each frame after Clear, since Submit draws the items as they stand. Items refer to their
 * vertices by offset, so sorting moves only the small records.
 */
#include "engine/render/DrawList.hpp"

#include "engine/Math.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <SDL.h>
#include <algorithm>
#include <bit>

namespace engine {

namespace {
Uint8 ToByte(float v) { return Math::ChannelToByte(v); }

SDL_Vertex ToSdl(const DrawVertex& v) {
    SDL_Vertex s;
    s.position = {v.position.x, v.position.y};
    s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    s.tex_coord = {v.uv.x, v.uv.y};
    return s;
}
} // namespace

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
}

void DrawList::Add(const DrawStyle& style, float depth, std::span<const DrawVertex> polygon) {
    if (polygon.size() < 3) return;
    DrawItem item;
    item.style = style;
    item.depth = depth;
    item.first = static_cast<std::uint32_t>(vertices_.size());
    item.count = static_cast<std::uint32_t>(polygon.size());
    item.sequence = static_cast<std::uint32_t>(items_.size());
    vertices_.insert(vertices_.end(), polygon.begin(), polygon.end());
    items_.push_back(item);
}

// Lower sorting orders first, then farther first, then in submission order. The first two are
// packed into one integer whose order is theirs, so the sort compares plain numbers.
void DrawList::Sort() {
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF, 0
    // becomes 0x80000000 and 1 becomes 0x80000001.
    auto orderBits = [](int order) { return static_cast<std::uint32_t>(order) ^ 0x80000000u; };
    // Depth 2 ends as 0x3FFFFFFF and depth 1 as 0x407FFFFF, so the farther one sorts first.
    // Comparing integers also keeps the order strict for a NaN depth, which std::sort relies on.
    auto fartherFirst = [](float depth) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(depth + 0.0f); // -0 sorts as 0
        bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;        // ascending float order
        return ~bits;                                                    // reversed: far first
    };
    keys_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        keys_.push_back(
            {static_cast<std::uint64_t>(orderBits(item.style.sortingOrder)) << 32 | fartherFirst(item.depth),
             item.sequence, static_cast<std::uint32_t>(i)});
    }
    // std::sort is not stable, so equal keys need the sequence number to keep submission order.
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    sorted_.clear();
    for (const SortKey& k : keys_) sorted_.push_back(items_[k.index]);
    items_.swap(sorted_);
}

int DrawList::Submit(SDL_Renderer* renderer) const {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    int calls = 0;
    for (std::size_t i = 0; i < items_.size();) {
        const DrawStyle& style = items_[i].style;
        verts.clear();
        indices.clear();
        std::size_t j = i;
        // Only neighbours in sorted order are merged, because gathering equal styles from farther
        // along would break the painting order. A change of sortingOrder alone does not end a
        // batch.
        for (; j < items_.size() && items_[j].style.texture == style.texture &&
               items_[j].style.additive == style.additive;
             ++j) {
            int base = static_cast<int>(verts.size());
            for (const DrawVertex& v : VerticesOf(items_[j])) verts.push_back(ToSdl(v));
            // Convex polygons become triangle fans.
            for (std::uint32_t k = 1; k + 1 < items_[j].count; ++k) {
                // Each triangle shares the polygon's first corner: a four-cornered item gives 0,
                // 1, 2 and 0, 2, 3, shifted by base to its place in the batch.
                indices.push_back(base);
                indices.push_back(base + static_cast<int>(k));
                indices.push_back(base + static_cast<int>(k) + 1);
            }
        }
        SDL_Texture* texture = TextureLibrary::Texture(renderer, style.texture, style.additive);
        // SDL uses the renderer's blend mode for geometry without a texture, and the texture's own
        // mode otherwise, so the additive flag goes to both places.
        SDL_SetRenderDrawBlendMode(renderer, style.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++calls;
        i = j;
    }
    return calls;
}

} // namespace engine
