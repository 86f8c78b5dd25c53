/*
 * Works out one even scale from the panel's size and its parent's, on enabling and again in each
 * LateUpdate, so later size changes are followed.
 */
#include "game/ui/UIFitToCanvas.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>

namespace Zelvorn {

void UIFitToCanvas::Fit() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    engine::Transform* parent = transform().parent();
    auto* room = parent ? parent->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !room) return;
    const glm::vec2 size = rect->size();
    const glm::vec2 space = room->size() - glm::vec2(2 * margin);
    float scale = 1;
    // A 1000 x 600 panel in an 800 x 616 parent with margin 8 has 784 x 600 to fill, giving min(1,
    // 0.784, 1) = 0.784.
    if (size.x > 0 && size.y > 0) scale = std::min({1.0f, space.x / size.x, space.y / size.y});
    // Keeps the scale positive even when the margins exceed the parent and the space turns
    // negative.
    scale = std::max(scale, 0.1f);
    transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIFitToCanvasRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIFitToCanvas>};
