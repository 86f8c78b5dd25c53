/*
 * Carries lifecycle changes through an object and its subtree. SetActive, AddComponent and a
 * component's own SetEnabled lead to ActivateComponent or DeactivateComponent, whose flags on the
 * component make Awake run once and keep OnEnable and OnDisable paired. Both directions visit the
 * object's components first, then the children whose own active flag is set. Structural changes
 * also stamp the object and its ancestors.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Time.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    components_.reserve(4); // a transform and up to three components without growing
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Free components before the transform they may point at, newest first.
    while (components_.size() > 1) components_.pop_back();
}

LayerField& LayerField::operator=(int value) {
    if (value_ == value) return *this;
    value_ = value;
    owner_.transform().CollidersChanged();
    return *this;
}

// One new stamp goes to this object and every ancestor, so a change deep down shows in the root's
// treeVersion_ too.
void GameObject::NoteTreeChange() {
    const std::uint64_t stamp = ++lastTreeStamp_;
    for (Transform* t = transform_; t; t = t->parent()) t->gameObject().treeVersion_ = stamp;
}

void GameObject::AddFrameHooks(unsigned hooks) {
    frameHooks_ |= hooks;
    if (scene_) scene_->NoteFrameHooks(*this, hooks);
}

bool GameObject::LifecycleLive() const {
    return scene_ && scene_->live() && !detail::LifecycleSuspension::Active() && !IsDestroyed();
}

void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    NoteTreeChange();
    // Activity is compared in the hierarchy, not by the own flag: under an inactive parent both
    // was and now are false and no hook runs.
    bool was = activeInHierarchy();
    active_ = on;
    transform_->ForgetActivity();
    bool now = activeInHierarchy();
    if (!was && now) NotifyActivated();
    if (was && !now) NotifyDeactivated();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->transform_ = transform_;
    Component* c = component.get();
    c->frameHooks_ = c->frameHooks();
    c->kinds_ = c->declaredKinds();
    NoteTreeChange();
    AddFrameHooks(c->frameHooks_);
    components_.push_back(std::move(component));
    if (LifecycleLive() && activeInHierarchy()) ActivateComponent(*c);
    return c;
}

void GameObject::ActivateComponent(Component& c) {
    if (c.IsDestroyed()) return;
    // Awake runs even on a disabled component; OnEnable waits until it is enabled.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!activeInHierarchy() || c.IsDestroyed()) return; // Awake may deactivate its object
    }
    if (c.enabled_ && !c.enableNotified_) {
        // Set before the call, so a nested activation from inside OnEnable does not call it again.
        c.enableNotified_ = true;
        c.enabledOnStep_ = Time::inFixedStep ? Time::fixedStepCount : -1;
        c.OnEnable();
        if (!c.started_) detail::QueueStart(c);
    }
}

void GameObject::DeactivateComponent(Component& c, Routines routines) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
    if (routines == Routines::Stop) c.StopAllRoutines();
}

void GameObject::NotifyActivated() {
    if (!LifecycleLive() || !activeInHierarchy()) return;
    scene_->NoteFrameHooks(*this, frameHooks_); // the frame passes drop inactive objects
    // Hooks may add components or children: walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy()) return;
        ActivateComponent(*components_[i]);
    }
    for (std::size_t i = 0; i < transform_->children().size(); ++i) {
        GameObject& child = transform_->children()[i]->gameObject();
        if (child.active_) child.NotifyActivated();
    }
}

// Checks the scene directly instead of LifecycleLive, so OnDisable still reaches a destroyed
// object or one under lifecycle suspension.
void GameObject::NotifyDeactivated() {
    if (!scene_ || !scene_->live()) return;
    for (std::size_t i = 0; i < components_.size(); ++i) DeactivateComponent(*components_[i], Routines::Stop);
    for (std::size_t i = 0; i < transform_->children().size(); ++i) {
        GameObject& child = transform_->children()[i]->gameObject();
        if (child.active_) child.NotifyDeactivated();
    }
}

// Counts the components before c that are not destroyed: after a transform and a destroyed
// component, c gets 1. Gives -1 when c is not on this object.
int GameObject::LiveIndexOf(const Component& c) const {
    int index = 0;
    for (const auto& comp : components_) {
        if (comp.get() == &c) return index;
        if (!comp->IsDestroyed()) ++index;
    }
    return -1;
}

// Built from the leaf upwards: Hand under Arm under Root gives Root/Arm/Hand.
std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

} // namespace engine
