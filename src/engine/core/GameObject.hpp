// GameObject: a named node of a scene with one Transform and any number of components.
// Objects are owned by their Scene; keep Ref<GameObject> across frames, never raw pointers.
#pragma once

#include "engine/core/BlockPools.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class GameObject;
namespace detail {
struct WorldInternals;
}

// An object's layer: reads and assigns like a plain int, and an assignment that changes it tells
// the object (physics caches each collider's layer).
class LayerField {
public:
    explicit LayerField(GameObject& owner) : owner_(owner) {}
    LayerField(const LayerField&) = delete;
    LayerField& operator=(const LayerField& other) { return *this = other.value_; }
    LayerField& operator=(int value);
    operator int() const { return value_; }

private:
    GameObject& owner_;
    int value_ = 0;
};

// An object's components, the transform first; the list's storage comes from the block pools too.
using ComponentList =
    std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    LayerField layer{*this}; // 0..31

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return transform_->ActiveInHierarchy(); }
    // Activation runs Awake (first time) and OnEnable on the subtree's components; deactivation
    // runs OnDisable and stops their routines.
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const ComponentList& components() const { return components_; }
    // Where `c` stands among the live components (those not destroyed this frame), as files and
    // copies count them; -1 when it is not on this object.
    int LiveIndexOf(const Component& c) const;

    // The per-frame hooks some component of this object has overridden (detail::Hook bits); the
    // frame loop passes over objects without the hook it runs.
    unsigned frameHooks() const { return frameHooks_; }

    // Name path from the root of the hierarchy, e.g. "Level/Platform/Node".
    std::string Path() const;

    // A stamp that changes whenever the shape of the tree under this object changes (an object in it
    // (de)activated, destroyed, re-parented into or out of it or reordered among its siblings, a
    // component added, destroyed, enabled or disabled); no two objects' stamps are ever alike by
    // chance, a new object has a new one. Caches of what a tree holds (the interface tree) compare
    // it instead of walking the tree; changes elsewhere leave it alone.
    std::uint64_t treeVersion() const { return treeVersion_; }
    // Counts a change of shape at this object: this object and every one above it get a new stamp.
    void NoteTreeChange();

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class LayerField;
    friend struct detail::WorldInternals;

    void NotifyActivated();   // subtree became active in hierarchy
    void NotifyDeactivated(); // subtree stopped being active in hierarchy
    // Awake (first time) and OnEnable for one component, and its Start queued.
    void ActivateComponent(Component& c);
    // The counterpart: OnDisable if OnEnable ran. An object going inactive or a destroy also stops
    // the component's routines; disabling the component alone leaves them running.
    enum class Routines { Keep, Stop };
    void DeactivateComponent(Component& c, Routines routines);
    bool LifecycleLive() const;
    void AddFrameHooks(unsigned hooks); // on this object and its scene

    Scene* scene_ = nullptr;
    std::size_t sceneIndex_ = 0; // in scene_->objects()
    bool active_ = true;
    Transform* transform_ = nullptr;
    unsigned frameHooks_ = 0; // only grows: a hook of a removed component costs a skipped visit
    ComponentList components_;
    static inline std::uint64_t lastTreeStamp_ = 0; // only grows: stamps are compared, never reset
    std::uint64_t treeVersion_ = ++lastTreeStamp_;
};

// ---- template members of GameObject and Component -------------------------------------------

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

} // namespace engine

// Every component type is declared against the field visitor, and reading a Ref needs the complete
// GameObject: this is the one include from core into io (the layering check allows exactly it).
#include "engine/io/Serialize.hpp"

namespace engine::detail {
template <class T> T* PickTarget(Object* o) {
    if (!o) return nullptr;
    if (auto* exact = dynamic_cast<T*>(o)) return exact;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (GameObject* go = OwnerOf(o)) return go->GetComponent<T>();
    }
    return nullptr;
}
} // namespace engine::detail
