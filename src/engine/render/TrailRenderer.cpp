/*
 * Records where an object has been and draws it as a ribbon. LateUpdate drops expired points from
 * the front of the queue and adds new ones at the back; Collect walks it backwards, so the strip
 * and its u start at the object.
 */
#include "engine/render/TrailRenderer.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    // Comes after the expiry loop, so a trail that stops emitting still fades out.
    if (!emitting) return;
    glm::vec3 here = transform().position();
    if (!lastRecorded_ || glm::distance(*lastRecorded_, here) >= minVertexDistance) {
        points_.push_back({here, now});
        lastRecorded_ = here;
    }
}

void TrailRenderer::Collect(const RenderContext& ctx, DrawList& out) const {
    if (points_.empty() || time <= 0) return;
    const float now = Time::time;
    std::vector<RibbonPoint> strip;
    strip.reserve(points_.size() + 1);
    auto add = [&](const glm::vec3& p, float born) {
        // Age as a share of the lifetime: with the default widths and a time of 1, a point 0.25
        // seconds old is 0.225 wide.
        float t = std::clamp((now - born) / time, 0.0f, 1.0f);
        strip.push_back(
            {p, startWidth + (endWidth - startWidth) * t, startColor + (endColor - startColor) * t, 0});
    };
    // Newest first, starting at the object itself so the strip never lags behind it.
    glm::vec3 here = transform().position();
    // Skipped when the newest point is practically here, which would only add a segment of no
    // length.
    if (emitting && glm::distance(points_.back().position, here) > 1e-4f) add(here, now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->time);
    SetRibbonU(strip, textureMode);
    AddRibbon(ctx, out, sortingOrder, material, strip);
}

} // namespace engine
