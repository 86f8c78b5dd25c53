/*
 * Recycles copies of template objects: the static entry points forward to one manager instance,
 * which picks a pool by template on the way out and by copy on the way back. A pool moves a copy
 * between its parked queue and its active list and rewrites the place table with each move, so the
 * three must change together. Each hand-out carries a number that a timed return compares before
 * it acts. Enable and disable hooks run in the middle of these operations and may call back in,
 * which fixes the order of several steps.
 */
#include "game/util/ObjectPoolManager.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

const glm::vec3 kZero{0.0f};
// glm's constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Parks a fresh or returned copy: inactive, under the manager.
void Park(GameObject& copy) {
    copy.SetActive(false);
    // Without a manager the copy is only deactivated and keeps its parent.
    if (Transform* holder = ObjectPoolManager::GetOPMTransform()) copy.transform().SetParent(holder);
}

} // namespace

// ---- Pool ---------------------------------------------------------------------------------------

const Pool::Place* Pool::Find(const GameObject* obj) const {
    auto it = places.find(obj);
    return it != places.end() && it->second.obj.get() == obj ? &it->second : nullptr;
}

void Pool::DropDestroyed() {
    // A copy destroyed behind the pool's back (scene teardown, a stray Destroy) reads empty.
    auto gone = [](const auto& r) { return !r.get(); };
    std::erase_if(inactiveList, gone);
    std::erase_if(activeList, gone);
    // Erasing shifted the indices of the entries behind, so the table is rebuilt rather than
    // patched.
    places.clear();
    for (auto& r : inactiveList) Hold(r.get(), kParked);
    for (std::size_t i = 0; i < activeList.size(); ++i) Hold(activeList[i].get(), static_cast<int>(i));
    spawnsSinceDrop = 0;
}

GameObject* Pool::Spawn(const glm::vec3& pos, const glm::quat& rot) {
    // With 3 copies held throughout, the fourth spawn after a sweep runs the next one.
    if (++spawnsSinceDrop > inactiveList.size() + activeList.size()) DropDestroyed();
    while (!inactiveList.empty() && !inactiveList.front()) inactiveList.pop_front();
    GameObject* copy = nullptr;
    if (!inactiveList.empty()) {
        copy = inactiveList.front().get();
        inactiveList.pop_front();
        places.erase(copy); // out of both lists while its enable hooks run
        copy->transform().SetParent(nullptr);
        copy->transform().SetPosition(pos);
        copy->transform().SetRotation(rot);
        // Activated only once placed, so the enable hooks see the new position and not the parked
        // one.
        copy->SetActive(true);
    } else if (prefab) {
        copy = engine::Instantiate(*prefab, pos, rot);
    }
    if (copy) {
        // The index is read after the push, because hooks run above may have spawned from this
        // pool too and lengthened the list.
        activeList.push_back({copy, ++spawnCount});
        Hold(copy, static_cast<int>(activeList.size() - 1));
    }
    return copy;
}

bool Pool::Unspawn(GameObject* obj) {
    const Place* place = Find(obj);
    if (!place) return false;
    // A second return of a parked copy adds no second queue entry, and the true keeps the manager
    // from searching on and destroying it.
    if (place->active == kParked) return true;
    // The last entry takes the returned one's place.
    const auto i = static_cast<std::size_t>(place->active);
    // The index was copied out first, since this erase leaves `place` dangling.
    places.erase(obj);
    // Returning index 1 of 4 moves entry 3 into slot 1 and records 1 as its place; the last entry
    // itself needs no move.
    if (i + 1 != activeList.size()) {
        activeList[i] = std::move(activeList.back());
        if (GameObject* moved = activeList[i].get()) Hold(moved, static_cast<int>(i));
    }
    activeList.pop_back();
    // Parked before it joins the queue, so a disable hook that spawns from this pool cannot be
    // handed this same copy.
    Park(*obj);
    inactiveList.emplace_back(obj);
    Hold(obj, kParked);
    return true;
}

void Pool::MatchObjectCount(int n) {
    // A count above the cap is refused whole, not trimmed: with a cap of 1000, asking for 1001
    // adds nothing.
    if (n > cap || !prefab) return;
    DropDestroyed();
    // Copies already handed out count too: a pool with 2 out and 1 parked, asked for 5, makes 2
    // more.
    for (int i = GetTotalObjectCount(); i < n; ++i) {
        GameObject* copy = engine::Instantiate(*prefab);
        Park(*copy);
        inactiveList.emplace_back(copy);
        Hold(copy, kParked);
    }
}

int Pool::GetTotalObjectCount() const { return static_cast<int>(inactiveList.size() + activeList.size()); }

std::uint64_t Pool::SpawnOf(const GameObject* obj) const {
    const Place* place = Find(obj);
    // The count is raised before it is used, so the first spawn is 1 and 0 is free to mean "not
    // out".
    return place && place->active != kParked ? activeList[static_cast<std::size_t>(place->active)].spawn : 0;
}

void Pool::Clear() {
    for (auto& r : inactiveList) engine::Destroy(r.get());
    for (auto& c : activeList) engine::Destroy(c.get());
    inactiveList.clear();
    activeList.clear();
    places.clear();
}

// ---- ObjectPoolManager --------------------------------------------------------------------------

void ObjectPoolManager::Awake() {
    // A second manager stays in the scene, but the static calls keep going to the first.
    if (!ClaimInstance(instance, *this))
        engine::Log::Error("Error, there are multiple instance of ObjectPoolManager in the scene");
}

// The next scene's manager must not find this one in its place.
void ObjectPoolManager::OnDestroy() { ReleaseInstance(instance, *this); }

void ObjectPoolManager::Init() { FindOrCreateInstance(instance, "ObjectPoolManager"); }

GameObject* ObjectPoolManager::Spawn(GameObject* obj, const glm::vec3& pos, const glm::quat& rot,
                                     float activeDuration) {
    if (!obj) {
        engine::Log::Warning("NullReferenceException: obj unspecified");
        return nullptr;
    }
    if (disablePooling) {
        GameObject* copy = engine::Instantiate(*obj, pos, rot);
        // No pool knows this copy, so a timed destroy takes the place of the timed return.
        if (activeDuration > 0) engine::Destroy(copy, activeDuration);
        return copy;
    }
    Init();
    return instance->_Spawn(obj, pos, rot, activeDuration);
}

GameObject* ObjectPoolManager::Spawn(GameObject* obj, float activeDuration) {
    return Spawn(obj, kZero, kIdentity, activeDuration);
}

Transform* ObjectPoolManager::Spawn(Transform* obj, const glm::vec3& pos, const glm::quat& rot,
                                    float activeDuration) {
    GameObject* copy = Spawn(obj ? &obj->gameObject() : nullptr, pos, rot, activeDuration);
    return copy ? &copy->transform() : nullptr;
}

Transform* ObjectPoolManager::Spawn(Transform* obj, float activeDuration) {
    return Spawn(obj, kZero, kIdentity, activeDuration);
}

GameObject* ObjectPoolManager::_Spawn(GameObject* obj, const glm::vec3& pos, const glm::quat& rot,
                                      float activeDuration) {
    int id = FindPoolID(obj);
    if (id < 0) {
        if (showUninitiatedPoolWarning)
            engine::Log::Warning("ObjectPoolManager: trying to spawn uninitiated object (" + obj->name +
                                 "), creating new pool");
        id = _New(obj, 2);
    }
    GameObject* copy = poolList[id].Spawn(pos, rot);
    // Overwritten at each hand-out and kept while the copy is parked. An entry left by a destroyed
    // copy does no harm, as the pool checks its own table before acting on it.
    if (copy) poolOfCopy_[copy] = static_cast<std::size_t>(id);
    if (copy && activeDuration > 0) StartDelayedUnspawn(copy, activeDuration);
    return copy;
}

void ObjectPoolManager::Unspawn(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (disablePooling || !instance) {
        engine::Destroy(obj);
        return;
    }
    instance->_Unspawn(obj);
}

void ObjectPoolManager::Unspawn(Transform* obj) { Unspawn(obj ? &obj->gameObject() : nullptr); }

void ObjectPoolManager::_Unspawn(GameObject* obj) {
    // A copy is held by one pool only, so the remembered one answers as the walk would.
    if (const int id = RememberedPoolID(obj); id >= 0 && poolList[static_cast<std::size_t>(id)].Unspawn(obj))
        return;
    // By index: parking runs the copy's disable hooks, which may add pools.
    for (std::size_t i = 0; i < poolList.size(); ++i)
        if (poolList[i].Unspawn(obj)) return;
    engine::Destroy(obj); // not spawned through the manager
}

void ObjectPoolManager::Unspawn(GameObject* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    // Needed even with pooling disabled, because the wait runs as a routine on the manager; the
    // Unspawn at its end then destroys the object.
    Init();
    instance->StartDelayedUnspawn(obj, delay);
}

void ObjectPoolManager::Unspawn(Transform* obj, float delay) {
    Unspawn(obj ? &obj->gameObject() : nullptr, delay);
}

void ObjectPoolManager::StartDelayedUnspawn(GameObject* obj, float delay) {
    // The number is read now, before the wait. Armed on spawn 7, the routine finds 8 if the copy
    // was returned and reissued meanwhile, and ends.
    StartRoutine(DelayedUnspawn(Ref<GameObject>(obj), delay, SpawnOf(obj)));
}

// Each step applies only while the copy is still out on the spawn it was armed for (0: not handed out
// by a pool): once returned and handed out again, it belongs to its new owner.
engine::Routine ObjectPoolManager::DelayedUnspawn(Ref<GameObject> obj, float delay, std::uint64_t spawn) {
    if (delay > 0) co_await engine::Seconds{delay};
    if (SpawnOf(obj.get()) != spawn) co_return;
    // An object no pool has out carries 0, and an emptied reference also reads 0, so the check
    // above lets it through and null must be tested here.
    if (obj) obj->SetActive(false);
    co_await engine::Seconds{1};
    // Asked again because the copy may have been returned and reissued during that second.
    if (SpawnOf(obj.get()) != spawn) co_return;
    Unspawn(obj.get());
}

int ObjectPoolManager::New(GameObject* obj, int count) {
    Init();
    return instance->_New(obj, count);
}

int ObjectPoolManager::New(Transform* obj, int count) {
    return New(obj ? &obj->gameObject() : nullptr, count);
}

int ObjectPoolManager::_New(GameObject* obj, int count) {
    // This 0 comes before any lookup and names no pool; a null template gets it too.
    if (disablePooling) return 0;
    if (!obj) return -1; // no template, no pool
    if (int id = FindPoolID(obj); id >= 0) {
        poolList[id].MatchObjectCount(count);
        return id;
    }
    const int id = static_cast<int>(poolList.size()); // taken now: pre-filling may append more pools
    Pool pool;
    pool.prefab = obj;
    // Listed before it is filled, so a start-up hook that asks for the same template finds this
    // pool instead of adding another.
    poolList.push_back(std::move(pool));
    poolList.back().MatchObjectCount(count);
    return id;
}

int ObjectPoolManager::RememberedPoolID(const GameObject* obj) const {
    auto it = poolOfCopy_.find(obj);
    // poolList is public and can shrink, so a remembered index is checked against its size.
    return it != poolOfCopy_.end() && it->second < poolList.size() ? static_cast<int>(it->second) : -1;
}

std::uint64_t ObjectPoolManager::SpawnOf(const GameObject* obj) const {
    if (const int id = RememberedPoolID(obj); id >= 0)
        if (std::uint64_t spawn = poolList[static_cast<std::size_t>(id)].SpawnOf(obj)) return spawn;
    // A 0 from the remembered pool is not final; an object that is not out costs one lookup in
    // every pool.
    for (const Pool& pool : poolList)
        if (std::uint64_t spawn = pool.SpawnOf(obj)) return spawn;
    return 0;
}

std::uint64_t ObjectPoolManager::GetSpawnNumber(const GameObject* obj) {
    return instance && obj ? instance->SpawnOf(obj) : 0;
}

// Matches templates, not copies. Callers rule out null first, since a pool whose template was
// destroyed would match it.
int ObjectPoolManager::FindPoolID(const GameObject* obj) const {
    for (std::size_t i = 0; i < poolList.size(); ++i)
        if (poolList[i].prefab.get() == obj) return static_cast<int>(i);
    return -1;
}

Transform* ObjectPoolManager::GetOPMTransform() { return instance ? &instance->transform() : nullptr; }

void ObjectPoolManager::ClearAll() {
    if (!instance) return;
    for (Pool& pool : instance->poolList) pool.Clear();
    instance->poolList = {};
    // The map holds indices into the list just emptied; kept, they would point at whichever pools
    // are added next.
    instance->poolOfCopy_.clear();
}

// Only lets go of the manager; its object and pools are not destroyed here.
void ObjectPoolManager::ResetForTests() {
    instance.Reset();
    disablePooling = false;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kObjectPoolManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::ObjectPoolManager>};
static const Zelvorn::StaticReset kObjectPoolManagerReset{Zelvorn::ObjectPoolManager::ResetForTests};
