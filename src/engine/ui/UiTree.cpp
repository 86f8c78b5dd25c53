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
    int parent = -1;                // -1: an outermost canvas
    int end = 0;                    // one past the last node of this node's subtree
    const Canvas* canvas = nullptr; // on outermost canvases
    int sortingOrder = 0;           // the canvas's, when the items were collected
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    HorizontalLayoutGroup* layout = nullptr;

    // the inputs of the last refresh, and what they gave
    PlacementInputs placement;
    GroupInputs groupInputs;
    LayoutInputs layoutInputs;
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
    std::vector<int> graphicNodes; // tree.graphics[i] sits on nodes[graphicNodes[i]]
    std::vector<int> buttonNodes;
    std::vector<RectTransform*> rowScratch; // a layout group's children, reused
    UiTree tree;
    TreeStats stats;
};

TreeCache& Cache() {
    static TreeCache cache;
    return cache;
}

GroupState ApplyGroup(const GroupState& parent, const GroupInputs& g) {
    float a = std::clamp(g.alpha, 0.0f, 1.0f);
    if (g.ignoreParentGroups) return {a, g.interactable, g.blocksRaycasts};
    return {parent.alpha * a, parent.interactable && g.interactable,
            parent.blocksRaycasts && g.blocksRaycasts};
}

GroupState StateAbove(const GameObject& canvasObject) {
    const Transform* parent = canvasObject.transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    return {CanvasGroup::EffectiveAlpha(p), CanvasGroup::IsInteractable(p), CanvasGroup::BlocksRaycasts(p)};
}

PlacementInputs ReadPlacement(const TreeNode& n) {
    const glm::vec3& s = n.object->transform().localScale();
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

void CollectNode(TreeCache& cache, const GameObject& obj, int parent) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    const int index = static_cast<int>(cache.nodes.size());
    TreeNode node;
    node.object = &obj;
    node.parent = parent;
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
    cache.nodes.push_back(node);
    for (Transform* child : obj.transform().children()) CollectNode(cache, child->gameObject(), index);
    cache.nodes[static_cast<std::size_t>(index)].end = static_cast<int>(cache.nodes.size());
}

void Collect(TreeCache& cache) {
    cache.nodes.clear();
    cache.graphicNodes.clear();
    cache.buttonNodes.clear();
    cache.tree.graphics.clear();
    cache.tree.buttons.clear();
    cache.roots.clear();
    for (Canvas* c : CanvasesInDrawOrder()) {
        GameObject& top = c->transform().root().gameObject();
        cache.roots.push_back({Ref<GameObject>(&top), top.treeVersion()});
        const auto first = cache.nodes.size();
        CollectNode(cache, c->gameObject(), -1);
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
    for (const TreeNode& n : cache.nodes)
        if (n.canvas && n.canvas->sortingOrder != n.sortingOrder) return true;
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
    for (auto j = static_cast<std::size_t>(i + 1); j < static_cast<std::size_t>(n.end);
         j = static_cast<std::size_t>(cache.nodes[j].end)) {
        const TreeNode& child = cache.nodes[j];
        if (!child.rect) continue;
        cache.rowScratch.push_back(child.rect);
        run = run || ReadPlacement(child) != child.placement;
    }
    if (!run) return;
    n.layoutInputs = settings;
    n.layout->LayOutRow(n.frame.rect, cache.rowScratch);
    ++cache.stats.layouts;
}

// Goes over the nodes in tree order (parents first); true when any frame or group changed.
bool RefreshNodes(TreeCache& cache, bool all) {
    bool any = false;
    for (std::size_t i = 0; i < cache.nodes.size(); ++i) {
        TreeNode& n = cache.nodes[i];
        const TreeNode* parent = n.parent < 0 ? nullptr : &cache.nodes[static_cast<std::size_t>(n.parent)];
        bool changed = all || (parent && parent->changed);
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
        if (n.layout) RefreshLayout(cache, i);
    }
    return any;
}

void CopyIntoTree(TreeCache& cache) {
    for (std::size_t i = 0; i < cache.graphicNodes.size(); ++i) {
        const TreeNode& n = cache.nodes[static_cast<std::size_t>(cache.graphicNodes[i])];
        TreeGraphic& g = cache.tree.graphics[i];
        g.frame = n.frame;
        g.groups = n.groups;
        g.canvasScale = n.canvasScale;
    }
    for (std::size_t i = 0; i < cache.buttonNodes.size(); ++i)
        cache.tree.buttons[i].groupsInteractable =
            cache.nodes[static_cast<std::size_t>(cache.buttonNodes[i])].groups.interactable;
    ++cache.tree.generation;
}

} // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Enabled())
        if (c->gameObject().activeInHierarchy() && Canvas::RootCanvasOf(c->gameObject()) == c)
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

const UiTree& CurrentTree() {
    TreeCache& cache = Cache();
    const bool collect = NeedsCollecting(cache);
    if (collect) Collect(cache);
    if (RefreshNodes(cache, collect) || collect) CopyIntoTree(cache);
    return cache.tree;
}

const TreeStats& CurrentTreeStats() { return Cache().stats; }

void ResetTreeForTests() { Cache() = TreeCache{}; }

} // namespace engine::ui::detail
