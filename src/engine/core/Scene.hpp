// Scene: the objects of one loaded scene, in creation order (the order of every frame pass).
// A scene that is not live (the template library) holds objects that never run a hook.
#pragma once

#include "engine/core/Ref.hpp"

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
    // The per-frame hooks some object of this scene has (or had: the set only grows); a frame pass
    // skips a scene without its hook.
    unsigned frameHooks() const { return frameHooks_; }
    // The same for the object at index i of objects(): kept beside the list, so a frame pass skips
    // an object without the hook it runs without reading the object.
    unsigned objectFrameHooks(std::size_t i) const { return objectHooks_[i]; }
    void NoteFrameHooks(const GameObject& obj, unsigned hooks);
    // The destroy pass reports what it destroyed here, so that RemoveDestroyed visits only that.
    void NoteObjectsDestroyed(std::size_t count) { destroyedObjects_ += count; }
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
    std::vector<unsigned> objectHooks_; // objects_[i]'s frame hooks
    unsigned frameHooks_ = 0;
    std::size_t destroyedObjects_ = 0;                   // still in objects_
    std::vector<Ref<GameObject>> componentsDestroyedOn_; // objects that lost components this frame
    std::vector<std::unique_ptr<GameObject>> dead_;      // RemoveDestroyed's scratch, keeping its capacity
};

} // namespace engine
