// Internal to the interface: one tree of the canvases shared by drawing and the pointer test, so that
// what is drawn on top is what the pointer hits first. The tree is kept between frames: its items are
// collected again only when the shape of a tree holding a canvas changed (GameObject::treeVersion of
// its root), a canvas was enabled or disabled or changed its sorting order, and then only below the
// objects whose stamp changed (the rest is copied). Each use then goes once over the kept items (the
// pointer's only over the subtrees it can hit), comparing what places them (rect fields, local scale,
// groups, the screen), and recomputes the frames of the items whose inputs changed and of their
// subtrees, running a layout group only when its rectangle, its settings or a child's placement
// changed. The public fields have no setters to raise a flag, so
// that comparison is the flag; it costs a few loads per item and nothing is allocated.
#pragma once

#include "engine/ui/RectTransform.hpp"

#include <cstdint>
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

    bool operator==(const GroupState&) const = default;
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
    // Grows whenever anything above changed: a consumer that saw this generation has nothing new.
    std::uint64_t generation = 0;
    // Grows when what a pointer can hit may have changed: the items were collected again, or a
    // raycast target's frame or groups, or a button's interactable state changed. A bar filling
    // or a label moving that takes no pointer leaves it alone.
    std::uint64_t hitGeneration = 0;
};

// What the tree has done so far, for tests and benchmarks.
struct TreeStats {
    std::uint64_t builds = 0;  // items collected again after a change of shape
    std::uint64_t layouts = 0; // layout groups run
};

// Active, enabled outermost canvases: lowest sortingOrder first, ties in the order they were enabled.
std::vector<Canvas*> CanvasesInDrawOrder();
// What the tree is wanted for: drawing needs every frame; the pointer only the frames of what it can
// hit (raycast targets, buttons; layout groups are always run), so a pointer refresh passes over
// subtrees without them. Whether a subtree has them is read when the items are collected.
enum class TreeUse { Draw, Pointer };
// The tree as of now, brought up to date as described above. The reference stays valid; its contents
// change with the next call that finds a change.
const UiTree& CurrentTree(TreeUse use = TreeUse::Draw);
const TreeStats& CurrentTreeStats();
void ResetTreeForTests();

} // namespace engine::ui::detail
