// Internal to the interface: one walk of the canvas trees shared by drawing and the pointer test, so
// that what is drawn on top is what the pointer hits first. The walk goes down the tree once,
// carrying each item's frame and the state of the groups above it, after the layout groups ran.
#pragma once

#include "engine/ui/RectTransform.hpp"

#include <vector>

namespace engine::ui {
class Button;
class Canvas;
class Graphic;
} // namespace engine::ui

namespace engine::ui::detail {

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

struct TreeGraphic {
    Graphic* graphic = nullptr;
    UiFrame frame;
    GroupState groups;
    float canvasScale = 1;
};

struct TreeButton {
    Button* button = nullptr;
    bool groupsInteractable = true;
};

struct UiTree {
    std::vector<TreeGraphic> graphics; // canvas by canvas, depth first in sibling order (last on top)
    std::vector<TreeButton> buttons;
};

// Active, enabled outermost canvases: lowest sortingOrder first, ties in the order they were enabled.
std::vector<Canvas*> CanvasesInDrawOrder();
// Runs every enabled layout group, then walks the canvases.
UiTree CollectTree();

} // namespace engine::ui::detail
