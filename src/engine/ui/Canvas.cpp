/*
 * Keeps the list of enabled canvases and works out how many screen pixels a canvas unit covers.
 * The enable hooks change the list and its version together, so a cache that compares versions
 * notices the change. The interface scale and the drawn flag are shared by all canvases.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/EnabledList.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
std::uint64_t canvasesEnabledVersion = 0; // only grows: caches compare it, nothing resets it
} // namespace

void Canvas::OnEnable() {
    detail::EnabledList<Canvas>::Add(this);
    ++canvasesEnabledVersion;
}
void Canvas::OnDisable() {
    detail::EnabledList<Canvas>::Remove(this);
    ++canvasesEnabledVersion;
}
std::uint64_t Canvas::enabledVersion() { return canvasesEnabledVersion; }
std::vector<Canvas*> Canvas::Enabled() { return detail::EnabledList<Canvas>::Live(); }

namespace {
float interfaceScaleOfCanvases = 1.0f;
bool canvasesDrawn = true;
} // namespace

void Canvas::SetInterfaceScale(float scale) {
    // NaN and infinity become 1, while 0.1 is raised to 0.25.
    interfaceScaleOfCanvases = std::isfinite(scale) ? std::max(scale, 0.25f) : 1.0f;
}

float Canvas::InterfaceScale() { return interfaceScaleOfCanvases; }

void Canvas::SetDrawn(bool drawn) { canvasesDrawn = drawn; }

bool Canvas::Drawn() { return canvasesDrawn; }

float Canvas::scaleFactor() const {
    // With a 2732-pixel screen, referenceWidth 1366 and interface scale 1.5, this gives 2 * 1.5 =
    // 3.
    const float scale = static_cast<float>(Screen::width) / referenceWidth * interfaceScaleOfCanvases;
    // A width of 0, NaN or one so small the scale overflows means no reference at all.
    return referenceWidth > 0 && std::isfinite(scale) ? scale : 1.0f;
}

Canvas* Canvas::RootCanvasOf(const GameObject& obj) {
    // The walk goes on past the first canvas found, so the last one assigned is the outermost.
    Canvas* root = nullptr;
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = UiKind::Find<Canvas>(t->gameObject())) root = c;
    return root;
}

} // namespace engine::ui
