#include "engine/ui/UiTree.hpp"

#include "engine/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <algorithm>

namespace engine::ui::detail {

namespace {

void CollectGraphics(const GameObject& obj, std::vector<Graphic*>& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    for (Graphic* g : obj.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : obj.transform().children())
        CollectGraphics(child->gameObject(), out);
}

} // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && Canvas::RootCanvasOf(c->gameObject()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Graphic*> GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* c : CanvasesInDrawOrder())
        CollectGraphics(c->gameObject(), out);
    return out;
}

void RunLayouts() {
    for (HorizontalLayoutGroup* g : FindObjectsOfType<HorizontalLayoutGroup>())
        if (g->enabled()) g->Layout();
}

} // namespace engine::ui::detail
