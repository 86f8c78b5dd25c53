/*
 * Keeps a scene's objects in one owning vector, together with the per-hook lists that the frame
 * walk reads. An object's sceneIndex_ is its slot both in objects_ and in the parallel
 * objectHooks_, and list entries are built from it, so code that shifts objects_ must also
 * renumber and rebuild the lists. Objects enter through Adopt, which CreateObject uses too.
 * Destruction takes two steps: the Note calls record it, and RemoveDestroyed later frees the
 * memory.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

Scene::~Scene() {
    // Newest first (mostly children before their parents). No destructor reads another object, so
    // the order is a courtesy, not a requirement.
    while (!objects_.empty()) {
        objects_.pop_back();
        objectHooks_.pop_back();
    }
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* obj = Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) obj->transform().SetParent(parent, false);
    // Runs after the parent is set, so activation sees the object in its final place in the
    // hierarchy.
    obj->NotifyActivated();
    return obj;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    obj->sceneIndex_ = objects_.size();
    const bool destroyed = obj->IsDestroyed(); // moved here in the frame it was destroyed in
    // No hook bits yet: NoteFrameHooks lists an object only for bits missing here, so setting them
    // now would keep it off the lists.
    objectHooks_.push_back(destroyed ? kDestroyedMark : 0);
    destroyedObjects_ += destroyed ? 1 : 0;
    objects_.push_back(std::move(obj));
    NoteFrameHooks(*objects_.back(), objects_.back()->frameHooks());
    return objects_.back().get();
}

void Scene::NoteFrameHooks(const GameObject& obj, unsigned hooks) {
    const std::size_t index = obj.sceneIndex_;
    const unsigned missing = hooks & ~objectHooks_[index];
    objectHooks_[index] |= missing;
    // Object 5 becomes entry 10, or 11 once dropped, and object 6 starts at 12, so sorting entries
    // sorts by scene index.
    const auto entry = static_cast<std::uint32_t>(index << 1);
    for (std::size_t slot = 0; slot < kHookLists; ++slot) {
        if (!(missing & (1u << slot))) continue;
        auto& list = hookLists_[slot];
        // After any entry of the same object dropped during a walk now running.
        auto at = std::upper_bound(list.begin(), list.end(), entry | 1u);
        list.insert(at, entry);
    }
}

void Scene::RebuildHookLists() {
    for (auto& list : hookLists_) list.clear();
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (std::size_t slot = 0; slot < kHookLists; ++slot)
            if (objectHooks_[i] & (1u << slot))
                hookLists_[slot].push_back(static_cast<std::uint32_t>(i << 1));
}

// Masks from `from` on are recomputed from the objects, so a hook dropped by a walk is listed
// again for them; earlier masks stay as they are.
void Scene::Reindex(std::size_t from) {
    objectHooks_.resize(objects_.size());
    for (std::size_t i = from; i < objects_.size(); ++i) {
        objects_[i]->sceneIndex_ = i;
        objectHooks_[i] = objects_[i]->frameHooks() | (objects_[i]->IsDestroyed() ? kDestroyedMark : 0);
    }
    RebuildHookLists();
}

// Hands ownership to the caller, or returns null when the object is not in this scene.
std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    const auto at = static_cast<std::size_t>(it - objects_.begin());
    if ((objectHooks_[at] & kDestroyedMark) && destroyedObjects_ > 0) --destroyedObjects_;
    objects_.erase(it);
    Reindex(at);
    out->scene_ = nullptr;
    return out;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->IsDestroyed()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::FindPath(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    // "Level/Platform" splits into "Level" and "Platform"; without a slash the rest is empty and
    // the root itself is the answer. When several roots share the name, the next is tried if the
    // rest is not found.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (const auto& o : objects_) {
        if (o->transform().parent() || o->IsDestroyed() || o->name != first) continue;
        if (rest.empty()) return o.get();
        if (Transform* t = o->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

void Scene::NoteObjectDestroyed(const GameObject& obj) {
    objectHooks_[obj.sceneIndex_] |= kDestroyedMark;
    // Counts every call, so an object must be reported once only.
    ++destroyedObjects_;
}

void Scene::NoteComponentDestroyed(GameObject& owner) { componentsDestroyedOn_.emplace_back(&owner); }

void Scene::RemoveDestroyed() {
    for (const Ref<GameObject>& ref : componentsDestroyedOn_) {
        GameObject* o = ref.get(); // empty when the object went too
        if (!o) continue;
        auto& comps = o->components_;
        // The transform (index 0) is never removed on its own.
        comps.erase(
            std::remove_if(comps.begin() + 1, comps.end(), [](const auto& c) { return c->IsDestroyed(); }),
            comps.end());
    }
    componentsDestroyedOn_.clear();
    // With 10 objects, 4 destroyed ones wait (8 < 10), while a fifth starts the compaction.
    if (destroyedObjects_ == 0 || destroyedObjects_ * 2 < objects_.size()) return;
    // The live objects close up in order; the dead are freed after objects_ is settled, newest
    // first, as the scene's destructor does.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objectHooks_[i] & kDestroyedMark) {
            dead_.push_back(std::move(objects_[i]));
        } else if (kept++ != i) {
            objects_[kept - 1] = std::move(objects_[i]);
            objects_[kept - 1]->sceneIndex_ = kept - 1;
            // The mask moves along unchanged, so hooks dropped by a walk stay dropped, unlike in
            // Reindex.
            objectHooks_[kept - 1] = objectHooks_[i];
        }
    }
    objects_.resize(kept);
    objectHooks_.resize(kept);
    // The old entries still hold indices from before the move.
    RebuildHookLists();
    destroyedObjects_ = 0;
    while (!dead_.empty()) dead_.pop_back();
}

} // namespace engine
