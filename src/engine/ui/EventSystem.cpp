#include "engine/ui/EventSystem.hpp"

#include "engine/Input.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/UiTree.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

struct PointerState {
    int id = EventSystem::MousePointer;
    glm::vec2 position{0.0f};
    bool seen = false; // position is valid
    bool held = false;
    bool overUI = false;
    bool pressOverUI = false;
    glm::vec2 pressPosition{0.0f};
    std::vector<Ref<GameObject>> hoverChain; // the hit object and its ancestors, nearest first
    // Chosen at press time and kept until release, so drag and up events go to the pressed object
    // even after the pointer has left it.
    Ref<GameObject> upTarget, clickTarget, dragTarget;
};

// The pointer input a frame was processed with: a frame with the same input, no press or release
// and an unchanged tree has nothing to dispatch.
struct TouchInput {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const TouchInput&) const = default;
};

struct PointerInput {
    bool mouse = false;
    glm::vec2 mousePosition{0.0f};
    bool mouseDown = false, mouseUp = false, mouseHeld = false; // the frame after a release differs too
    std::vector<TouchInput> touches;

    bool operator==(const PointerInput&) const = default;
};

PointerInput PointerInputOf(const InputFrame& in) {
    PointerInput p{Input::mousePresent, in.mousePosition, in.mouseDown[0],
                   in.mouseUp[0],       in.mouseHeld[0],  {}};
    for (const Touch& t : in.touches) p.touches.push_back({t.fingerId, t.position, t.phase});
    return p;
}

struct EventState {
    std::int64_t processedFrame = -1;
    std::vector<PointerState> pointers;
    PointerInput lastInput;
    std::uint64_t lastTree = 0; // the tree's hit generation last processed against
    bool processedOnce = false;
};

EventState& S() {
    static EventState state;
    return state;
}

// ---- handlers -------------------------------------------------------------------------------------

// A component's kinds say which handlers it implements; the one cast is made when a handler is called.
template <class I> bool HasHandler(const GameObject& obj) {
    for (const auto& c : obj.components())
        if ((c->kinds() & I::kindBit) && !c->IsDestroyed() && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from `from` up to the root with a handler of kind I.
template <class I> GameObject* HandlerObject(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every handler of kind I on `obj`. Handlers may destroy or add components: a snapshot of
// references is walked, and each is checked again before its call.
template <class I, class Call> void Execute(GameObject* obj, Call call) {
    if (!obj || obj->IsDestroyed()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : obj->components())
        if (c->kinds() & I::kindBit) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    }
}

// ---- hits -----------------------------------------------------------------------------------------

GameObject* RaycastIn(const detail::UiTree& tree, glm::vec2 point) {
    // The list is in drawing order, so walking it backwards meets the topmost graphic first. The
    // first match ends the search even if nothing above it handles events, which is how a plain
    // panel covers what lies behind it.
    for (auto it = tree.graphics.rbegin(); it != tree.graphics.rend(); ++it) {
        const Graphic* g = it->graphic;
        if (!g->raycastTarget || g->IsDestroyed() || !it->groups.blocksRaycasts) continue;
        if (it->frame.ScreenRect().Contains(point)) return &g->gameObject();
    }
    return nullptr;
}

std::vector<Ref<GameObject>> ChainOf(GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    return chain;
}

bool InChain(const std::vector<Ref<GameObject>>& chain, const GameObject* obj) {
    return std::any_of(chain.begin(), chain.end(),
                       [obj](const Ref<GameObject>& r) { return r.get() == obj; });
}

// ---- one pointer ----------------------------------------------------------------------------------

void UpdateHover(PointerState& s, GameObject* hit, const PointerEventData& e) {
    std::vector<Ref<GameObject>> next = ChainOf(hit);
    // The new chain is stored before any handler runs, so a handler that asks for the hovered
    // object gets the new one. Objects in both chains hear nothing: moving from one button to its
    // sibling in a panel exits the first and enters the second, while the panel stays hovered.
    std::vector<Ref<GameObject>> previous = std::move(s.hoverChain);
    s.hoverChain = next;
    for (auto& r : previous)
        if (GameObject* o = r.get(); o && !InChain(next, o))
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Enter events run from the root down to the hit object, the reverse of the exit order.
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (GameObject* o = it->get(); o && !InChain(previous, o))
            Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

// The handler for each kind of event is looked up separately from the hit object upwards, so the
// click may belong to a button and the drag to a list around it.
void Press(PointerState& s, GameObject* hit, PointerEventData& e) {
    s.held = true;
    s.pressOverUI = hit != nullptr;
    s.pressPosition = e.pressPosition = e.position;
    s.upTarget = HandlerObject<IPointerUpHandler>(hit);
    s.clickTarget = HandlerObject<IPointerClickHandler>(hit);
    s.dragTarget = HandlerObject<IDragHandler>(hit);
    Execute<IPointerDownHandler>(HandlerObject<IPointerDownHandler>(hit),
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void Release(PointerState& s, GameObject* hit, const PointerEventData& e) {
    Execute<IPointerUpHandler>(s.upTarget.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clicked = s.clickTarget.get();
    // Compares handler objects, not the graphics hit: pressing a button's label and releasing on
    // its background still clicks. The target is read after the up handlers, so an object
    // destroyed by one of them gets no click.
    if (clicked && clicked == HandlerObject<IPointerClickHandler>(hit))
        Execute<IPointerClickHandler>(clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    s.upTarget.Reset();
    s.clickTarget.Reset();
    s.dragTarget.Reset();
}

// A touch leaves everything it hovered when its finger lifts; the mouse stays where it is.
void ProcessPointer(PointerState& s, const detail::UiTree& tree, glm::vec2 position, bool down, bool up,
                    bool held) {
    bool isTouch = s.id != EventSystem::MousePointer;
    // The flag outlives the release by the rest of that frame, so game code asking then still
    // learns that the press belonged to the interface.
    if (!s.held && !down) s.pressOverUI = false; // the press ended in an earlier frame
    // The first sighting has no earlier position and gets a zero delta; after that, moving from
    // (10, 10) to (14, 10) gives (4, 0).
    PointerEventData e{s.id, position, s.seen ? position - s.position : glm::vec2(0.0f), s.pressPosition};
    s.position = position;
    s.seen = true;
    GameObject* hit = RaycastIn(tree, position);
    s.overUI = hit != nullptr;
    UpdateHover(s, hit, e);
    if (down)
        Press(s, hit, e);
    else if (s.held && held && e.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(s.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    // Press has already set held, so a press and release arriving in the same frame still make a
    // click.
    if (up && s.held) Release(s, hit, e);
    s.held = held;
    // overUI keeps its value here, so on the frame a finger lifts IsPointerOverUI can still be
    // true although HoveredObject is null.
    if (isTouch && !held) UpdateHover(s, nullptr, e);
}

PointerState& StateFor(int id) {
    auto& ps = S().pointers;
    for (PointerState& p : ps)
        if (p.id == id) return p;
    ps.push_back(PointerState{});
    ps.back().id = id;
    // The reference is valid only until the vector next grows or is erased from, so it is fetched
    // anew for each pointer.
    return ps.back();
}

const PointerState* FindState(int id) {
    for (const PointerState& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

bool TouchPresent(const InputFrame& in, int id) {
    return std::any_of(in.touches.begin(), in.touches.end(),
                       [id](const Touch& t) { return t.fingerId == id; });
}

} // namespace

void EventSystem::Update() { ProcessFrame(); }

void EventSystem::ProcessFrame() {
    EventState& st = S();
    if (Time::frameCount < st.processedFrame) ResetForTests(); // the clock was reset under us
    if (st.processedFrame == Time::frameCount) return;
    st.processedFrame = Time::frameCount;

    const InputFrame& in = Input::current();
    // Touch states go once their finger has left (released in an earlier frame).
    std::erase_if(st.pointers,
                  [&](const PointerState& p) { return p.id != MousePointer && !TouchPresent(in, p.id); });
    if (!Input::mousePresent && in.touches.empty()) return; // touch mode with no finger down: nothing to hit
    const detail::UiTree& tree = detail::CurrentTree(detail::TreeUse::Pointer);
    PointerInput input = PointerInputOf(in);
    const bool pressOrRelease = in.mouseDown[0] || in.mouseUp[0] ||
                                std::any_of(in.touches.begin(), in.touches.end(), [](const Touch& t) {
                                    return t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary;
                                });
    if (st.processedOnce && !pressOrRelease && tree.hitGeneration == st.lastTree && input == st.lastInput)
        return;
    st.processedOnce = true;
    st.lastInput = std::move(input);
    // Handlers may change the tree: the next frame looks again unless nothing changed after this.
    st.lastTree = tree.hitGeneration;
    // A touch screen moves the mouse too (SDL turns touches into mouse events): while a finger is
    // down the mouse is left out, or one tap would press and click twice.
    if (Input::mousePresent && in.touches.empty())
        ProcessPointer(StateFor(MousePointer), tree, in.mousePosition, in.mouseDown[0], in.mouseUp[0],
                       in.mouseHeld[0]);
    for (const Touch& t : in.touches) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(StateFor(t.fingerId), tree, t.position, t.phase == TouchPhase::Began, ended, !ended);
    }
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    ProcessFrame();
    const PointerState* s = FindState(pointerId);
    // A press that began on the interface keeps this true while it is dragged off, so the world
    // does not take over halfway through. An unknown pointer gives false.
    return s && (s->overUI || s->pressOverUI);
}

bool EventSystem::pressStartedOverUI(int pointerId) {
    ProcessFrame();
    const PointerState* s = FindState(pointerId);
    return s && s->pressOverUI;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    return RaycastIn(detail::CurrentTree(detail::TreeUse::Pointer), screenPoint);
}

GameObject* EventSystem::HoveredObject(int pointerId) {
    ProcessFrame();
    const PointerState* s = FindState(pointerId);
    return s && !s->hoverChain.empty() ? s->hoverChain.front().get() : nullptr;
}

void EventSystem::ResetForTests() { S() = EventState{}; }

} // namespace engine::ui
