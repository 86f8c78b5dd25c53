// Scene: the objects of one loaded scene, in creation order (the order of every frame pass).
// A scene that is not live (the template library) holds objects that never run a hook.
#pragma once

#include "engine/core/Ref.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string name, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }

    // A new active object, under `parent` when given (the parent must belong to this scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    // Finds an object by a name path from a root object, e.g. "Level/Platform".
    GameObject* FindPath(std::string_view path) const;

    // Ownership moves between scenes (templates copied in, objects kept across loads).
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);
    // The frame loop's lists: per hook (detail::Hook bit), the objects that have it, in scene order,
    // so that a pass costs the objects with work and not the whole scene.
    void NoteFrameHooks(const GameObject& obj, unsigned hooks); // lists obj for the hooks it lacked
    // Calls visit(object) for each object listed for `bit`, in scene order. An object listed during
    // the walk (created, switched on, given the hook) is met if it comes after the one being visited.
    // visit answers whether the object stays listed: one destroyed, inactive or left without work is
    // dropped, until NoteFrameHooks lists it again.
    template <class Visit> void ForEachListed(unsigned bit, Visit visit);
    // The destroy pass reports what it destroyed here, so that RemoveDestroyed visits only that and
    // finds the destroyed objects from the scene's own marks, without reading the live ones.
    void NoteObjectDestroyed(const GameObject& obj);
    void NoteComponentDestroyed(GameObject& owner);
    // Frees the components whose destruction has been carried out, and the destroyed objects once
    // they are as many as the live ones (until then they wait in the list, where every walk skips
    // destroyed objects): each destroy costs the same on average, however many objects there are.
    void RemoveDestroyed();

private:
    std::string name_;
    bool live_;
    void Reindex(std::size_t from); // after objects_ shifted from `from` on

    std::vector<std::unique_ptr<GameObject>> objects_;
    void RebuildHookLists();
    std::vector<unsigned> objectHooks_; // the hooks objects_[i] is listed for, and kDestroyedMark
    static constexpr unsigned kDestroyedMark = 1u << 31;
    // An entry is an index into objects_ shifted left by one; the low bit marks an entry dropped
    // during a walk, removed when the walk ends (so the list stays sorted while walked).
    static constexpr std::size_t kHookLists = 4;
    std::vector<std::uint32_t> hookLists_[kHookLists];
    std::size_t destroyedObjects_ = 0;                   // still in objects_
    std::vector<Ref<GameObject>> componentsDestroyedOn_; // objects that lost components this frame
    std::vector<std::unique_ptr<GameObject>> dead_;      // RemoveDestroyed's scratch, keeping its capacity
};

template <class Visit> void Scene::ForEachListed(unsigned bit, Visit visit) {
    std::vector<std::uint32_t>& list = hookLists_[std::countr_zero(bit)];
    bool dropped = false;
    for (std::size_t pos = 0; pos < list.size(); ++pos) {
        const std::uint32_t entry = list[pos];
        if (entry & 1u) continue;
        const std::size_t index = entry >> 1;
        const GameObject* visited = objects_[index].get();
        const bool keep = visit(*objects_[index]);
        // The visit may have listed objects before this one, or (moving objects between scenes)
        // renumbered the scene: go on after its index, as a walk over the whole scene would.
        if (pos >= list.size() || list[pos] != entry)
            pos = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), entry) - list.begin());
        if (pos >= list.size() || list[pos] != entry || index >= objects_.size() ||
            objects_[index].get() != visited) {
            pos = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), entry | 1u) -
                                           list.begin());
            --pos; // the loop steps on (from 0 it wraps round to 0)
            continue;
        }
        if (keep) continue;
        list[pos] |= 1u;
        objectHooks_[index] &= ~bit;
        dropped = true;
    }
    if (dropped) std::erase_if(list, [](std::uint32_t e) { return (e & 1u) != 0; });
}

} // namespace engine
