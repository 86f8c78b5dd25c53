/*
 * Projects the target's position plus worldOffset through the main camera and puts the item's
 * rectangle there, once per LateUpdate. Without a rectangle, camera or target the item stays where
 * it is.
 */
#include "game/menu/WorldLabel.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void WorldLabel::Awake() {
    if (target) return;
    if (engine::ui::Canvas* canvas = engine::ui::Canvas::RootCanvasOf(gameObject()))
        target = canvas->transform().parent();
}

void WorldLabel::LateUpdate() { Place(); }

void WorldLabel::Place() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    engine::Camera* cam = engine::Camera::main();
    if (!rect || !cam || !target) return;
    const glm::vec3 screen = cam->WorldToScreenPoint(target->position() + worldOffset);
    const auto* canvas = engine::ui::Canvas::RootCanvasOf(gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The offset grows with the canvas: at scale factor 2, an offset of 10 moves the item 20
    // screen pixels.
    rect->SetPosition(glm::vec2(screen) + pixelOffset * scale);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kWorldLabelRegistration{
    engine::ComponentRegistry::Register<Zelvorn::WorldLabel>};
