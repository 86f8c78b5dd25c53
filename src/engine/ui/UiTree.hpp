// Internal to the interface: walks of the canvas trees shared by drawing and the pointer test, so
// that what is drawn on top is what the pointer hits first.
#pragma once

#include <vector>

namespace engine::ui {
class Canvas;
class Graphic;
} // namespace engine::ui

namespace engine::ui::detail {

// Active, enabled outermost canvases: lowest sortingOrder first, ties in scene order.
std::vector<Canvas*> CanvasesInDrawOrder();
// Every active, enabled graphic of those canvases, depth first in sibling order (last = on top).
std::vector<Graphic*> GraphicsInDrawOrder();
// Places the children of every active layout group.
void RunLayouts();

} // namespace engine::ui::detail
