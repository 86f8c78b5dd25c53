// ObjectPoolManager: recycles often-spawned scene objects (creeps, shots, effect visuals), one
// Pool per template. Parked copies are deactivated and hang under the manager's object.
// Implementer's choices: Spawn and the delayed Unspawn set up a manager when there is none (an
// immediate Unspawn without one destroys), and a copy destroyed elsewhere is dropped from its pool.
// The manager remembers which pool handed each copy out and asks that pool first; the walk over
// every pool stays as the answer when it does not know the copy.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include <cstdint>

#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>
#include <vector>

namespace Zelvorn {

// A copy handed out, with the number of the spawn that handed it out: a timed return armed for an
// earlier spawn of the same copy must not take it from its new owner.
struct PooledCopy {
    engine::Ref<engine::GameObject> obj;
    std::uint64_t spawn = 0;
    engine::GameObject* get() const { return obj.get(); }
};

// The copies of one template: parked (inactiveList, oldest first) and handed out (activeList, in
// no particular order: a return moves the last entry into the freed place). Every copy's place is
// kept in a table, so spawning, returning and finding a copy cost the same however many are out.
class Pool {
public:
    engine::Ref<engine::GameObject> prefab;
    std::deque<engine::Ref<engine::GameObject>> inactiveList; // handed out from the front
    std::vector<PooledCopy> activeList;
    int cap = 1000; // pre-filling stops here; spawning does not

    // Hands out the longest-parked copy, or a new one when none is parked.
    engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot);
    // Parks `obj` if this pool handed it out; true when this pool owns it (parked or handed out).
    bool Unspawn(engine::GameObject* obj);
    // Instantiates parked copies until the pool holds n, unless n is beyond the cap.
    void MatchObjectCount(int n);
    int GetTotalObjectCount() const;
    // The number of the spawn that handed out `obj`; 0 when this pool has not handed it out.
    std::uint64_t SpawnOf(const engine::GameObject* obj) const;
    // Destroys every copy, parked or handed out.
    void Clear();

private:
    // Where a copy is: its index in activeList, or kParked. `obj` tells a live entry from one left by
    // a destroyed copy whose address a new object now has.
    static constexpr int kParked = -1;
    struct Place {
        engine::Ref<engine::GameObject> obj;
        int active = kParked;
    };
    const Place* Find(const engine::GameObject* obj) const;
    void Hold(engine::GameObject* copy, int active) { places[copy] = {copy, active}; }
    // Drops copies destroyed behind the pool's back; Spawn calls it once per as many spawns as the
    // pool holds copies, so its cost is spread thin.
    void DropDestroyed();

    std::unordered_map<const engine::GameObject*, Place> places;
    std::uint64_t spawnCount = 0;
    std::size_t spawnsSinceDrop = 0;
};

class ObjectPoolManager : public engine::Component {
    ENGINE_COMPONENT(ObjectPoolManager)
public:
    static inline bool disablePooling = false; // spawn instantiates, unspawn destroys
    static inline engine::Ref<ObjectPoolManager> instance;

    bool showUninitiatedPoolWarning = false;
    // A pool's index is its pool id. A deque, because a copy's start-up, enable and disable hooks run
    // while its pool is working and may spawn from a new pool: appending must not move the others.
    std::deque<Pool> poolList;

    template <class Ar> void Fields(Ar& ar) { ar("showUninitiatedPoolWarning", showUninitiatedPoolWarning); }

    void Awake() override;
    void OnDestroy() override;

    // Finds the scene's manager, or creates an object "ObjectPoolManager" with one.
    static void Init();

    // activeDuration > 0: the copy is returned to its pool that many seconds later.
    static engine::GameObject* Spawn(engine::GameObject* obj, const glm::vec3& pos, const glm::quat& rot,
                                     float activeDuration = -1);
    static engine::GameObject* Spawn(engine::GameObject* obj, float activeDuration = -1);
    static engine::Transform* Spawn(engine::Transform* obj, const glm::vec3& pos, const glm::quat& rot,
                                    float activeDuration = -1);
    static engine::Transform* Spawn(engine::Transform* obj, float activeDuration = -1);

    static void Unspawn(engine::GameObject* obj);
    static void Unspawn(engine::Transform* obj);
    // Deactivates the copy after `delay` seconds of game time and parks it one second later.
    static void Unspawn(engine::GameObject* obj, float delay);
    static void Unspawn(engine::Transform* obj, float delay);

    // Makes sure a pool for `obj` exists with at least `count` copies; answers its pool id.
    static int New(engine::GameObject* obj, int count = 2);
    static int New(engine::Transform* obj, int count = 2);

    // The number of the spawn that handed `obj` out, which changes each time the pool hands it out
    // again; 0 for an object no pool has out (parked, never pooled, or no manager).
    static std::uint64_t GetSpawnNumber(const engine::GameObject* obj);

    static engine::Transform* GetOPMTransform();
    static void ClearAll();

    // Back to the start state of the process (tests and scene teardown).
    static void ResetForTests();

private:
    engine::GameObject* _Spawn(engine::GameObject* obj, const glm::vec3& pos, const glm::quat& rot,
                               float activeDuration);
    void _Unspawn(engine::GameObject* obj);
    int _New(engine::GameObject* obj, int count);
    int FindPoolID(const engine::GameObject* obj) const;
    std::uint64_t SpawnOf(const engine::GameObject* obj) const;
    // The id of the pool that last handed `obj` out, -1 when none did: a hint its pool confirms.
    int RememberedPoolID(const engine::GameObject* obj) const;
    std::unordered_map<const engine::GameObject*, std::size_t> poolOfCopy_;
    void StartDelayedUnspawn(engine::GameObject* obj, float delay);
    engine::Routine DelayedUnspawn(engine::Ref<engine::GameObject> obj, float delay, std::uint64_t spawn);
};

} // namespace Zelvorn
