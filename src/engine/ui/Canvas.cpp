#include "engine/ui/Canvas.hpp"

#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/EnabledList.hpp"

namespace engine::ui {

void Canvas::OnEnable() { detail::EnabledList<Canvas>::Add(this); }
void Canvas::OnDisable() { detail::EnabledList<Canvas>::Remove(this); }
std::vector<Canvas*> Canvas::Enabled() { return detail::EnabledList<Canvas>::Live(); }

float Canvas::scaleFactor() const {
    if (referenceWidth <= 0) return 1.0f;
    return static_cast<float>(Screen::width) / referenceWidth;
}

Canvas* Canvas::RootCanvasOf(const GameObject& obj) {
    Canvas* root = nullptr;
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

} // namespace engine::ui
