#include "engine/ui/UiTree.hpp"

#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EnabledList.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <algorithm>
#include <functional>

namespace engine::ui::detail {

namespace {

// What places an item inside its parent's frame.
struct PlacementInputs {
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    glm::vec2 scale{0.0f};

    bool operator==(const PlacementInputs&) const = default;
};

struct GroupInputs {
    float alpha = 0;
    bool interactable = false, blocksRaycasts = false, ignoreParentGroups = false;

    bool operator==(const GroupInputs&) const = default;
};

struct LayoutInputs {
    float left = 0, right = 0, top = 0, bottom = 0, spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    bool operator==(const LayoutInputs&) const = default;
};

// What places an outermost canvas on the screen, and the groups above it (rare, but they count).
struct CanvasInputs {
    int screenWidth = 0, screenHeight = 0;
    float scaleFactor = 0;
    GroupState above;

    bool operator==(const CanvasInputs&) const = default;
};

struct TreeNode {
    const GameObject* object = nullptr;
    const Transform* transform = nullptr; // the object's, read on every refresh
    std::uint64_t version = 0;            // the object's treeVersion() when it was collected
    int parent = -1;                      // -1: an outermost canvas
    int end = 0;                          // one past the last node of this node's subtree
    // the subtree's entries in the graphics and buttons lists
    int graphicsBegin = 0, graphicsEnd = 0, buttonsBegin = 0, buttonsEnd = 0;
    const Canvas* canvas = nullptr; // on outermost canvases
    int sortingOrder = 0;           // the canvas's, when the items were collected
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    HorizontalLayoutGroup* layout = nullptr;

    // the inputs of the last refresh, and what they gave (carried over from the item's previous node
    // when the items are collected again and it sits under the same parent)
    bool fresh = true;  // nothing carried over: computed in the next refresh
    bool stale = false; // passed over by a pointer refresh while its parent changed: placed again next
    // the subtree holds what a pointer deals with (a raycast target, a button) or a layout group
    bool touchable = false;
    PlacementInputs placement;
    GroupInputs groupInputs;
    LayoutInputs layoutInputs;
    std::size_t rowKey = 0; // which children the layout group last placed
    CanvasInputs canvasInputs;
    UiFrame frame;
    GroupState groups;
    float canvasScale = 1;
    bool changed = false; // in the current refresh
};

// The top of the hierarchy above an outermost canvas, and its tree version when the items were collected.
struct WatchedRoot {
    Ref<GameObject> object;
    std::uint64_t version = 0;
};

struct TreeCache {
    bool collected = false;
    std::uint64_t canvases = 0; // Canvas::enabledVersion() when the items were collected
    std::vector<WatchedRoot> roots;
    std::vector<TreeNode> nodes;
    std::vector<int> canvasNodes;  // the outermost canvases' nodes
    std::vector<int> graphicNodes; // tree.graphics[i] sits on nodes[graphicNodes[i]]
    std::vector<int> buttonNodes;
    // the same before the items were collected again
    std::vector<TreeNode> previous;
    std::vector<int> previousGraphicNodes, previousButtonNodes;
    std::vector<TreeGraphic> previousGraphics;
    std::vector<TreeButton> previousButtons;
    std::vector<RectTransform*> rowScratch; // a layout group's children, reused
    UiTree tree;
    TreeStats stats;
};

TreeCache& TheTreeCache() {
    static TreeCache cache;
    return cache;
}

GroupState ApplyGroup(const GroupState& parent, const GroupInputs& g) {
    float a = std::clamp(g.alpha, 0.0f, 1.0f);
    if (g.ignoreParentGroups) return {a, g.interactable, g.blocksRaycasts};
    return {parent.alpha * a, parent.interactable && g.interactable,
            parent.blocksRaycasts && g.blocksRaycasts};
}

// The groups above an outermost canvas (rare, but they count as they do for any item).
GroupState StateAbove(const GameObject& canvasObject) {
    const Transform* parent = canvasObject.transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    return {CanvasGroup::EffectiveAlpha(p), CanvasGroup::IsInteractable(p), CanvasGroup::BlocksRaycasts(p)};
}

PlacementInputs ReadPlacement(const TreeNode& n) {
    const glm::vec3& s = n.transform->localScale();
    PlacementInputs in;
    in.scale = {s.x, s.y};
    if (const RectTransform* rt = n.rect) {
        in.anchorMin = rt->anchorMin;
        in.anchorMax = rt->anchorMax;
        in.pivot = rt->pivot;
        in.anchoredPosition = rt->anchoredPosition;
        in.sizeDelta = rt->sizeDelta;
    }
    return in;
}

GroupInputs ReadGroup(const CanvasGroup& g) {
    return {g.alpha, g.interactable, g.blocksRaycasts, g.ignoreParentGroups};
}

LayoutInputs ReadLayout(const HorizontalLayoutGroup& g) {
    return {g.padding.left, g.padding.right, g.padding.top, g.padding.bottom, g.spacing, g.childAlignment};
}

CanvasInputs ReadCanvas(const TreeNode& n) {
    return {Screen::width, Screen::height, n.canvas->scaleFactor(), StateAbove(*n.object)};
}

// ---- collecting the items -------------------------------------------------------------------------

// The previous node of `obj` under the previous node `oldParent`, found by walking the previous nodes
// in the same order as the new ones (skipping subtrees that are gone); -1 for an item that is new
// there. Objects are only compared, never read: a match carries over inputs that the next refresh
// compares with the object's own, so a stale match costs a recomputation, never a wrong frame.
int MatchPrevious(const TreeCache& cache, const GameObject& obj, int oldParent, std::size_t& cursor) {
    const std::vector<TreeNode>& prev = cache.previous;
    std::size_t c = cursor;
    while (c < prev.size() && prev[c].parent == oldParent && prev[c].object != &obj)
        c = static_cast<std::size_t>(prev[c].end);
    if (c >= prev.size() || prev[c].parent != oldParent || prev[c].object != &obj) return -1;
    cursor = c + 1;
    return static_cast<int>(c);
}

void CarryOver(TreeNode& node, const TreeNode& old) {
    if ((node.rect != nullptr) != (old.rect != nullptr) || (node.group != nullptr) != (old.group != nullptr))
        return;
    node.fresh = old.fresh;
    node.stale = old.stale;
    node.placement = old.placement;
    node.groupInputs = old.groupInputs;
    node.layoutInputs = old.layoutInputs;
    node.rowKey = old.rowKey;
    node.canvasInputs = old.canvasInputs;
    node.frame = old.frame;
    node.groups = old.groups;
    node.canvasScale = old.canvasScale;
}

int TreeListSize(const auto& list) { return static_cast<int>(list.size()); }

// A subtree whose root kept its stamp holds what it held: its nodes and list entries are copied with
// their indices moved, without walking its objects.
void CopySubtree(TreeCache& cache, const TreeNode& old, int oldIndex, int parent) {
    const int shift = TreeListSize(cache.nodes) - oldIndex;
    const int graphicsShift = TreeListSize(cache.graphicNodes) - old.graphicsBegin;
    const int buttonsShift = TreeListSize(cache.buttonNodes) - old.buttonsBegin;
    for (int k = oldIndex; k < old.end; ++k) {
        TreeNode n = cache.previous[static_cast<std::size_t>(k)];
        n.parent = k == oldIndex ? parent : n.parent + shift;
        n.end += shift;
        n.graphicsBegin += graphicsShift;
        n.graphicsEnd += graphicsShift;
        n.buttonsBegin += buttonsShift;
        n.buttonsEnd += buttonsShift;
        cache.nodes.push_back(n);
    }
    for (int g = old.graphicsBegin; g < old.graphicsEnd; ++g) {
        cache.graphicNodes.push_back(cache.previousGraphicNodes[static_cast<std::size_t>(g)] + shift);
        cache.tree.graphics.push_back(cache.previousGraphics[static_cast<std::size_t>(g)]);
    }
    for (int b = old.buttonsBegin; b < old.buttonsEnd; ++b) {
        cache.buttonNodes.push_back(cache.previousButtonNodes[static_cast<std::size_t>(b)] + shift);
        cache.tree.buttons.push_back(cache.previousButtons[static_cast<std::size_t>(b)]);
    }
}

// Whether a pointer refresh must visit the node: read once its subtree is collected (a graphic's
// raycastTarget included). A layout group and the row it places are always visited, so layouts run
// as they would for drawing.
bool Touchable(const TreeCache& cache, std::size_t i) {
    const TreeNode& n = cache.nodes[i];
    if (n.layout || n.buttonsEnd > n.buttonsBegin) return true;
    if (n.parent >= 0 && cache.nodes[static_cast<std::size_t>(n.parent)].layout) return true;
    for (int g = n.graphicsBegin; g < n.graphicsEnd; ++g)
        if (cache.tree.graphics[static_cast<std::size_t>(g)].graphic->raycastTarget) return true;
    for (auto j = i + 1; j < static_cast<std::size_t>(n.end);
         j = static_cast<std::size_t>(cache.nodes[j].end))
        if (cache.nodes[j].touchable) return true;
    return false;
}

void CollectNode(TreeCache& cache, const GameObject& obj, int parent, int oldParent, std::size_t& cursor) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    const int index = static_cast<int>(cache.nodes.size());
    const int old = MatchPrevious(cache, obj, oldParent, cursor);
    if (old >= 0 && cache.previous[static_cast<std::size_t>(old)].version == obj.treeVersion()) {
        const TreeNode& previous = cache.previous[static_cast<std::size_t>(old)];
        CopySubtree(cache, previous, old, parent);
        cursor = std::max(cursor, static_cast<std::size_t>(previous.end));
        return;
    }
    TreeNode node;
    node.object = &obj;
    node.transform = &obj.transform();
    node.version = obj.treeVersion();
    node.parent = parent;
    node.graphicsBegin = TreeListSize(cache.graphicNodes);
    node.buttonsBegin = TreeListSize(cache.buttonNodes);
    for (const auto& c : obj.components()) {
        if (c->IsDestroyed()) continue;
        const unsigned kinds = c->kinds();
        if ((kinds & RectTransform::kindBit) && !node.rect) node.rect = static_cast<RectTransform*>(c.get());
        if (!c->enabled()) continue;
        if ((kinds & CanvasGroup::kindBit) && !node.group) node.group = static_cast<CanvasGroup*>(c.get());
        if (kinds & HorizontalLayoutGroup::kindBit)
            node.layout = static_cast<HorizontalLayoutGroup*>(c.get());
        if (kinds & Graphic::kindBit) {
            cache.graphicNodes.push_back(index);
            cache.tree.graphics.push_back({static_cast<Graphic*>(c.get()), {}, {}, 1});
        } else if (kinds & KindMark<UiKind::Button>::kindBit) {
            cache.buttonNodes.push_back(index);
            cache.tree.buttons.push_back({static_cast<Button*>(c.get()), true});
        }
    }
    if (old >= 0) CarryOver(node, cache.previous[static_cast<std::size_t>(old)]);
    cache.nodes.push_back(node);
    for (Transform* child : obj.transform().children())
        CollectNode(cache, child->gameObject(), index, old, cursor);
    TreeNode& done = cache.nodes[static_cast<std::size_t>(index)];
    done.end = TreeListSize(cache.nodes);
    done.graphicsEnd = TreeListSize(cache.graphicNodes);
    done.buttonsEnd = TreeListSize(cache.buttonNodes);
    done.touchable = Touchable(cache, static_cast<std::size_t>(index));
    // Children of the previous node that are gone are passed over with it.
    if (old >= 0)
        cursor =
            std::max(cursor, static_cast<std::size_t>(cache.previous[static_cast<std::size_t>(old)].end));
}

void CollectTreeItems(TreeCache& cache) {
    std::swap(cache.nodes, cache.previous);
    std::swap(cache.graphicNodes, cache.previousGraphicNodes);
    std::swap(cache.buttonNodes, cache.previousButtonNodes);
    std::swap(cache.tree.graphics, cache.previousGraphics);
    std::swap(cache.tree.buttons, cache.previousButtons);
    cache.nodes.clear();
    cache.graphicNodes.clear();
    cache.buttonNodes.clear();
    cache.tree.graphics.clear();
    cache.tree.buttons.clear();
    cache.roots.clear();
    cache.canvasNodes.clear();
    for (Canvas* c : CanvasesInDrawOrder()) {
        GameObject& top = c->transform().root().gameObject();
        cache.roots.push_back({Ref<GameObject>(&top), top.treeVersion()});
        const auto first = cache.nodes.size();
        std::size_t cursor = 0; // outermost canvases may change order: each searches from the start
        CollectNode(cache, c->gameObject(), -1, -1, cursor);
        if (first == cache.nodes.size()) continue;
        cache.canvasNodes.push_back(static_cast<int>(first));
        cache.nodes[first].canvas = c;
        cache.nodes[first].sortingOrder = c->sortingOrder;
    }
    cache.collected = true;
    cache.canvases = Canvas::enabledVersion();
    ++cache.stats.builds;
}

// Every change of shape under a canvas counts on the root above it, and a canvas that appears or
// goes counts on the canvases' version; a destroyed root reads empty before its memory goes.
bool NeedsCollecting(const TreeCache& cache) {
    if (!cache.collected || cache.canvases != Canvas::enabledVersion()) return true;
    for (const WatchedRoot& r : cache.roots)
        if (!r.object || r.object->treeVersion() != r.version) return true;
    for (int i : cache.canvasNodes) {
        const TreeNode& n = cache.nodes[static_cast<std::size_t>(i)];
        if (n.canvas->sortingOrder != n.sortingOrder) return true;
    }
    return false;
}

// ---- refreshing the frames ------------------------------------------------------------------------

// The layout group on node i runs when the node moved or resized, its settings changed, or one of
// its children was placed differently since it last ran (a child's own placement is compared when
// the child's turn comes, after the layout wrote it).
void RefreshLayout(TreeCache& cache, std::size_t i) {
    TreeNode& n = cache.nodes[i];
    const LayoutInputs settings = ReadLayout(*n.layout);
    bool run = n.changed || settings != n.layoutInputs;
    cache.rowScratch.clear();
    std::size_t rowKey = 0;
    for (auto j = static_cast<std::size_t>(i + 1); j < static_cast<std::size_t>(n.end);
         j = static_cast<std::size_t>(cache.nodes[j].end)) {
        const TreeNode& child = cache.nodes[j];
        if (!child.rect) continue;
        cache.rowScratch.push_back(child.rect);
        rowKey = rowKey * 31 + std::hash<const void*>{}(child.rect);
        run = run || child.fresh || ReadPlacement(child) != child.placement;
    }
    run = run || rowKey != n.rowKey;
    if (!run) return;
    n.layoutInputs = settings;
    n.rowKey = rowKey;
    n.layout->LayOutRow(n.frame.rect, cache.rowScratch);
    ++cache.stats.layouts;
}

// Goes over the nodes in tree order (parents first); true when any frame or group changed. For the
// pointer, subtrees that are not touchable are passed over: they are brought up to date by the next
// refresh for drawing, a subtree whose parent changed meanwhile placed again as a whole.
bool RefreshNodes(TreeCache& cache, TreeUse use) {
    bool any = false;
    for (std::size_t i = 0; i < cache.nodes.size(); ++i) {
        TreeNode& n = cache.nodes[i];
        const TreeNode* parent = n.parent < 0 ? nullptr : &cache.nodes[static_cast<std::size_t>(n.parent)];
        if (use == TreeUse::Pointer && !n.touchable) {
            n.stale = n.stale || (parent && parent->changed);
            i = static_cast<std::size_t>(n.end) - 1;
            continue;
        }
        bool changed = n.fresh || n.stale || (parent && parent->changed);
        n.stale = false;
        if (!parent) {
            const CanvasInputs in = ReadCanvas(n);
            changed = changed || in != n.canvasInputs;
            n.canvasInputs = in;
        }
        const PlacementInputs placement = ReadPlacement(n);
        changed = changed || placement != n.placement;
        n.placement = placement;
        if (n.group) {
            const GroupInputs g = ReadGroup(*n.group);
            changed = changed || g != n.groupInputs;
            n.groupInputs = g;
        }
        n.changed = changed;
        if (changed) {
            any = true;
            n.frame = parent ? RectTransform::FrameFor(n.rect, placement.scale, parent->frame)
                             : RectTransform::CanvasFrameFor(*n.canvas, n.rect);
            n.groups = parent ? parent->groups : n.canvasInputs.above;
            if (n.group) n.groups = ApplyGroup(n.groups, n.groupInputs);
            n.canvasScale = parent ? parent->canvasScale : n.canvasInputs.scaleFactor;
        }
        if (n.layout) RefreshLayout(cache, i); // reads its children's fresh flags: they come later
        n.fresh = false;
    }
    return any;
}

// Copies the frames into the lists; true when a change there can alter what a pointer hits.
bool CopyIntoTree(TreeCache& cache) {
    bool hitsChanged = false;
    for (std::size_t i = 0; i < cache.graphicNodes.size(); ++i) {
        const TreeNode& n = cache.nodes[static_cast<std::size_t>(cache.graphicNodes[i])];
        TreeGraphic& g = cache.tree.graphics[i];
        if (g.graphic->raycastTarget && (g.frame != n.frame || g.groups != n.groups)) hitsChanged = true;
        g.frame = n.frame;
        g.groups = n.groups;
        g.canvasScale = n.canvasScale;
    }
    for (std::size_t i = 0; i < cache.buttonNodes.size(); ++i) {
        const bool interactable =
            cache.nodes[static_cast<std::size_t>(cache.buttonNodes[i])].groups.interactable;
        TreeButton& b = cache.tree.buttons[i];
        if (b.groupsInteractable != interactable) hitsChanged = true;
        b.groupsInteractable = interactable;
    }
    ++cache.tree.generation;
    return hitsChanged;
}

} // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    // A canvas nested in another is left out here, because the walk of the outer one already
    // reaches it.
    for (Canvas* c : Canvas::Enabled())
        if (c->gameObject().activeInHierarchy() && Canvas::RootCanvasOf(c->gameObject()) == c)
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

const UiTree& CurrentTree(TreeUse use) {
    TreeCache& cache = TheTreeCache();
    const bool collect = NeedsCollecting(cache);
    if (collect) CollectTreeItems(cache);
    if ((RefreshNodes(cache, use) || collect) && (CopyIntoTree(cache) || collect)) ++cache.tree.hitGeneration;
    return cache.tree;
}

const TreeStats& CurrentTreeStats() { return TheTreeCache().stats; }

void ResetTreeForTests() { TheTreeCache() = TreeCache{}; }

} // namespace engine::ui::detail
