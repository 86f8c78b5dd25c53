#include "engine/ui/Canvas.hpp"

#include "engine/GameObject.hpp"
#include "engine/Screen.hpp"

namespace engine::ui {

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
