// ObjectPoolManager: pools of two on first spawn, parking and re-use, timed returns, the pre-fill
// cap, bypassed pooling, and the manager's own set-up.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>

using namespace Zelvorn;
using engine::GameObject;
using engine::LogCapture;

namespace {

// The quaternion constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1, 0, 0, 0};

// The template gets a child, so that a spawned copy can be told from a bare new object by its
// child count.
class ObjectPoolTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        shot = engine::CreateObject("Shot");
        engine::CreateObject("Trail", &shot->transform());
    }
    // Pools are numbered in the order they are created, and New returns that number, so the first
    // template used in a test is pool 0. An id without a pool throws from at().
    static Pool& PoolOf(int id) { return ObjectPoolManager::instance->poolList.at(id); }
    template <class List> static bool Contains(const List& list, const GameObject* obj) {
        // Exactly one match is asked for, so a copy entered twice in a list fails the check just
        // as a missing one does.
        return std::count_if(list.begin(), list.end(), [obj](auto& r) { return r.get() == obj; }) == 1;
    }
    static bool IsParked(const GameObject* obj) {
        // Both conditions matter: a timed copy whose life has ended is inactive for a second
        // before it is returned, and must not count as parked during that time.
        return !obj->activeSelf() && obj->transform().parent() == ObjectPoolManager::GetOPMTransform();
    }

    GameObject* shot = nullptr;
};

} // namespace

TEST_F(ObjectPoolTest, FirstSpawnCreatesAPoolOfTwoAndHandsOneOut) {
    GameObject* copy = ObjectPoolManager::Spawn(shot, glm::vec3(1, 2, 3), kIdentity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shot);
    EXPECT_EQ(copy->transform().childCount(), 1); // a real copy of the tree
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));

    // The new pool holds two copies. The caller has one of them, in the active list, and the other
    // waits under the manager.
    ASSERT_EQ(ObjectPoolManager::instance->poolList.size(), 1u);
    Pool& pool = PoolOf(0);
    EXPECT_EQ(pool.prefab.get(), shot);
    ASSERT_EQ(pool.activeList.size(), 1u);
    EXPECT_EQ(pool.activeList[0].get(), copy);
    ASSERT_EQ(pool.inactiveList.size(), 1u);
    EXPECT_TRUE(IsParked(pool.inactiveList[0].get()));
}

TEST_F(ObjectPoolTest, SpawningHandsOutTheLongestParkedCopyThenMakesNewOnes) {
    GameObject* first = ObjectPoolManager::Spawn(shot);
    GameObject* parked = PoolOf(0).inactiveList[0].get();
    // The parked list now holds the pre-filled copy and then this one, so the next two spawns must
    // return them in that order.
    ObjectPoolManager::Unspawn(first); // parked after the pre-filled copy

    EXPECT_EQ(ObjectPoolManager::Spawn(shot, glm::vec3(4, 0, 0), kIdentity), parked);
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_EQ(parked->transform().parent(), nullptr);
    EXPECT_EQ(parked->transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(ObjectPoolManager::Spawn(shot), first);

    GameObject* third = ObjectPoolManager::Spawn(shot); // nothing parked: spawning is not capped
    EXPECT_NE(third, first);
    EXPECT_NE(third, parked);
    // The pool was made with two copies, and the third spawn raised it to three, all of them
    // handed out.
    EXPECT_EQ(PoolOf(0).activeList.size(), 3u);
    EXPECT_TRUE(PoolOf(0).inactiveList.empty());
}

TEST_F(ObjectPoolTest, UnspawningTwiceParksOnce) {
    GameObject* copy = ObjectPoolManager::Spawn(shot);
    ObjectPoolManager::Unspawn(copy);
    // This goes through the Transform overload, so both ways of naming a copy must see that it is
    // already parked.
    ObjectPoolManager::Unspawn(&copy->transform());
    // Destruction takes effect at the end of a frame, so one has to run before the copy can be
    // said to have survived the second return.
    RunFrames(1);
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_TRUE(IsParked(copy));
    EXPECT_TRUE(Contains(PoolOf(0).inactiveList, copy));
    // The pre-filled copy and this one make two; a second entry for the same copy would make
    // three, and the pool could then hand one object to two owners.
    EXPECT_EQ(PoolOf(0).inactiveList.size(), 2u);
    EXPECT_TRUE(PoolOf(0).activeList.empty());
}

TEST_F(ObjectPoolTest, ATimedCopyIsDeactivatedAfterItsDurationAndParkedOneSecondLater) {
    GameObject* copy = ObjectPoolManager::Spawn(shot, glm::vec3(0), kIdentity, 3);
    // With a life of 3 s the checks fall at 2.9 s (alive), 3.1 s (inactive but still in the active
    // list), 3.9 s (the same) and 4.2 s (parked, since 3 + 1 = 4 has passed).
    RunSeconds(2.9);
    EXPECT_TRUE(copy->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Contains(PoolOf(0).activeList, copy)); // not yet returned
    RunSeconds(0.8);
    EXPECT_TRUE(Contains(PoolOf(0).activeList, copy));
    RunSeconds(0.3);
    EXPECT_TRUE(Contains(PoolOf(0).inactiveList, copy));
    EXPECT_TRUE(IsParked(copy));
}

TEST_F(ObjectPoolTest, ADelayedUnspawnWaitsOnGameTime) {
    GameObject* copy = ObjectPoolManager::Spawn(shot);
    ObjectPoolManager::Unspawn(copy, 0.5f);
    engine::Time::timeScale = 0;
    // A paused game must hold up the delay, so the copy stays active however many frames go by.
    RunFrames(120);
    EXPECT_TRUE(copy->activeSelf());
    engine::Time::timeScale = 1;
    // The 0.5 s delay and the further second before parking come to 1.5 s of game time.
    RunSeconds(1.6);
    EXPECT_TRUE(IsParked(copy));
}

TEST_F(ObjectPoolTest, NewPreFillsUpToTheCapOnly) {
    GameObject* other = engine::CreateObject("Creep");
    // The pool is still created and gets its number, although it holds no copies; the next
    // template therefore becomes pool 1.
    EXPECT_EQ(ObjectPoolManager::New(shot, 2000), 0); // beyond the cap: a pool without copies
    EXPECT_EQ(PoolOf(0).GetTotalObjectCount(), 0);

    EXPECT_EQ(ObjectPoolManager::New(other, 5), 1);
    EXPECT_EQ(PoolOf(1).inactiveList.size(), 5u);
    for (auto& r : PoolOf(1).inactiveList) EXPECT_TRUE(IsParked(r.get()));

    ObjectPoolManager::Spawn(other);
    EXPECT_EQ(ObjectPoolManager::New(other, 3), 1); // handed-out copies count towards the fill
    // One copy is handed out and four are parked. That is five already, more than the three asked
    // for, so none is added.
    EXPECT_EQ(PoolOf(1).GetTotalObjectCount(), 5);
    EXPECT_EQ(ObjectPoolManager::New(&other->transform(), 7), 1);
    // Raising the total to seven makes two more copies. One of the seven is still handed out,
    // which leaves six parked.
    EXPECT_EQ(PoolOf(1).inactiveList.size(), 6u);
    // A missing template gives -1 and adds no pool, as the count on the next line confirms.
    EXPECT_EQ(ObjectPoolManager::New(static_cast<GameObject*>(nullptr), 2), -1);
    EXPECT_EQ(ObjectPoolManager::instance->poolList.size(), 2u);
}

TEST_F(ObjectPoolTest, WithPoolingDisabledSpawnInstantiatesAndUnspawnDestroys) {
    ObjectPoolManager::disablePooling = true;
    GameObject* copy = ObjectPoolManager::Spawn(shot);
    GameObject* timed = ObjectPoolManager::Spawn(shot, glm::vec3(0), kIdentity, 0.5f);
    // New answers 0 here as well, though there is no pool 0, so the returned number alone does not
    // show that pooling took place.
    EXPECT_EQ(ObjectPoolManager::New(shot, 4), 0);
    ASSERT_TRUE(ObjectPoolManager::instance); // New still sets the manager up
    EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());

    // A Ref reads as empty once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> copyRef(copy), timedRef(timed);
    ObjectPoolManager::Unspawn(copy);
    RunFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_TRUE(timedRef);
    // Without a pool the life time still applies, but it ends in destruction and not in parking.
    RunSeconds(0.6);
    EXPECT_FALSE(timedRef);
}

TEST_F(ObjectPoolTest, AnObjectNoPoolClaimsIsDestroyed) {
    // This spawn sets up the manager and a pool, so the stray object is turned down by a pool that
    // exists and not for want of one.
    ObjectPoolManager::Spawn(shot);
    GameObject* stray = engine::CreateObject("Stray");
    engine::Ref<GameObject> ref(stray);
    ObjectPoolManager::Unspawn(stray);
    RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolTest, ACopyDestroyedElsewhereIsDroppedNotHandedOut) {
    ObjectPoolManager::Spawn(shot);
    // The dead copy is the one next in line to be handed out, so the following spawn has to step
    // over it and make a new one.
    engine::Destroy(PoolOf(0).inactiveList[0].get());
    RunFrames(1);
    GameObject* copy = ObjectPoolManager::Spawn(shot);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDestroyed());
    // Two live copies, both handed out; the destroyed one no longer counts.
    EXPECT_EQ(PoolOf(0).GetTotalObjectCount(), 2);
}

TEST_F(ObjectPoolTest, ClearAllDestroysEveryCopyAndEmptiesThePoolList) {
    engine::Ref<GameObject> handedOut(ObjectPoolManager::Spawn(shot));
    // One reference to a copy in use and one to a parked copy, because clearing has to destroy
    // both kinds.
    engine::Ref<GameObject> parked(PoolOf(0).inactiveList[0].get());
    ObjectPoolManager::ClearAll();
    EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());
    RunFrames(1);
    EXPECT_FALSE(handedOut);
    EXPECT_FALSE(parked);
    // The template is not one of the pool's copies and must outlive them, or nothing could be
    // spawned from it again.
    EXPECT_FALSE(shot->IsDestroyed());
}

TEST_F(ObjectPoolTest, InitCreatesTheManagerOnlyWhenTheSceneHasNone) {
    ObjectPoolManager::Init();
    ASSERT_TRUE(ObjectPoolManager::instance);
    EXPECT_EQ(ObjectPoolManager::instance->gameObject().name, "ObjectPoolManager");
    ObjectPoolManager* created = ObjectPoolManager::instance.get();
    ObjectPoolManager::Init();
    EXPECT_EQ(ObjectPoolManager::instance.get(), created);

    // This drops the static reference and leaves the manager's object in the scene, so the next
    // Init has to search for it.
    ObjectPoolManager::ResetForTests();
    ObjectPoolManager::Init(); // finds the one in the scene
    EXPECT_EQ(ObjectPoolManager::instance.get(), created);

    ObjectPoolManager::ResetForTests();
    created->gameObject().SetActive(false); // an inactive manager could not run timed returns
    ObjectPoolManager::Init();
    EXPECT_NE(ObjectPoolManager::instance.get(), created);
}

TEST_F(ObjectPoolTest, ASecondManagerLogsAnErrorAndStaysInert) {
    ObjectPoolManager::Init();
    ObjectPoolManager* first = ObjectPoolManager::instance.get();
    LogCapture log;
    engine::CreateObject("Another")->AddComponent<ObjectPoolManager>();
    EXPECT_EQ(log.Count("Error, there are multiple instance of ObjectPoolManager in the scene"), 1);
    // The manager that came first keeps the place, so the pools it already holds stay reachable.
    EXPECT_EQ(ObjectPoolManager::instance.get(), first);
}

TEST_F(ObjectPoolTest, SpawnWarnsForAMissingTemplateAndOptionallyForANewPool) {
    LogCapture log;
    // Spawn has a GameObject and a Transform overload, so the cast chooses which of them receives
    // the null. Each must warn and return null.
    EXPECT_EQ(ObjectPoolManager::Spawn(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(ObjectPoolManager::Spawn(static_cast<engine::Transform*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count("NullReferenceException: obj unspecified"), 2);

    ObjectPoolManager::Spawn(shot); // the warning is off by default
    EXPECT_EQ(log.Count("trying to spawn uninitiated object"), 0);
    // The switch belongs to the manager and not to the class, so a manager must exist first; the
    // spawn above created it.
    ObjectPoolManager::instance->showUninitiatedPoolWarning = true;
    // A template not seen before is needed, because the warning concerns the creation of a pool
    // and not each spawn.
    ObjectPoolManager::Spawn(engine::CreateObject("Spark"));
    EXPECT_EQ(log.Count("ObjectPoolManager: trying to spawn uninitiated object (Spark), creating new pool"),
              1);
}

namespace {

// A copy that spawns a visual of its own through the pool when it is enabled and when it is
// disabled, as creeps and shots do with their effect visuals.
struct SpawnsVisuals : engine::Component {
    ENGINE_COMPONENT(SpawnsVisuals)
    engine::Ref<GameObject> onEnable, onDisable;
    // The references are set on the template, while the hooks that matter run on its copies, so
    // both fields have to reach every copy.
    template <class Ar> void Fields(Ar& ar) {
        ar("onEnable", onEnable);
        ar("onDisable", onDisable);
    }
    // This runs while the pool is still busy enabling the copy. The nested spawn can add a pool to
    // the list in the middle of the outer call, so the outer call must not rely on its pool
    // staying in the same place.
    void OnEnable() override {
        if (onEnable) ObjectPoolManager::Spawn(onEnable.get());
    }
    void OnDisable() override {
        if (onDisable) ObjectPoolManager::Spawn(onDisable.get());
    }
};

} // namespace

TEST_F(ObjectPoolTest, CopiesWhoseHooksSpawnFromNewPoolsKeepEveryPoolIntact) {
    GameObject* creep = engine::CreateObject("Creep");
    // Both references are empty at this point, so enabling the template itself spawns nothing.
    // They are filled in below, before the first copy is made.
    auto* hooks = creep->AddComponent<SpawnsVisuals>();
    int visuals = 0;
    auto nextVisual = [&] { return engine::CreateObject("Visual" + std::to_string(visuals++)); };

    // Pre-filling: each new copy is enabled, then parked (disabled), and so adds two pools.
    hooks->onEnable = nextVisual();
    hooks->onDisable = nextVisual();
    EXPECT_EQ(ObjectPoolManager::New(creep, 3), 0);
    EXPECT_EQ(PoolOf(0).inactiveList.size(), 3u);

    // Spawning re-enables parked copies and then makes new ones; unspawning disables them.
    std::vector<GameObject*> spawned;
    // Five spawns use up the three parked copies and then make two new ones, so both ways of
    // handing out a copy run with the hooks active.
    for (int i = 0; i < 5; ++i) spawned.push_back(ObjectPoolManager::Spawn(creep));
    for (GameObject* copy : spawned) ObjectPoolManager::Unspawn(copy);

    EXPECT_EQ(PoolOf(0).prefab.get(), creep);
    EXPECT_TRUE(PoolOf(0).activeList.empty());
    EXPECT_EQ(PoolOf(0).inactiveList.size(), 5u);
    for (GameObject* copy : spawned) EXPECT_TRUE(Contains(PoolOf(0).inactiveList, copy));
    // However often the hooks ran, each visual template has a single pool; a nested spawn that
    // missed an existing pool would add another.
    EXPECT_EQ(ObjectPoolManager::instance->poolList.size(), 3u); // the creep and its two visuals
}

// Covers a copy that is returned early and handed out again while its old timer is still running.
// That timer must not take it away from the new owner.
TEST_F(ObjectPoolTest, ATimedReturnAppliesOnlyToTheSpawnThatArmedIt) {
    struct Case {
        const char* name;
        float spawnDuration;
        float unspawnDelay; // a delayed return armed after the spawn, when > 0
    };
    // A life of 2 s would park the copy at 3 s, and a delay of 1 s would park it at 2 s. A
    // duration of -1 sets no life time.
    const Case cases[] = {{"the spawn's life time", 2, 0}, {"a delayed return", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty pool list, so the next spawn again creates pool 0 with
        // one pre-filled copy.
        ObjectPoolManager::ClearAll();
        GameObject* copy = ObjectPoolManager::Spawn(shot, glm::vec3(0), kIdentity, c.spawnDuration);
        if (c.unspawnDelay > 0) ObjectPoolManager::Unspawn(copy, c.unspawnDelay);
        RunSeconds(0.5);
        ObjectPoolManager::Unspawn(copy);                // returned early
        ObjectPoolManager::Spawn(shot);                  // the pre-filled copy, parked longer
        ASSERT_EQ(ObjectPoolManager::Spawn(shot), copy); // handed out again, to a new owner

        // Together with the first half second this reaches 3.5 s, later than either case could
        // park the copy.
        RunSeconds(3.0); // past the first timer and the second that would park
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_TRUE(Contains(PoolOf(0).activeList, copy));
    }
}

TEST_F(ObjectPoolTest, ReturnsInAnyOrderAreHandedOutAgainLongestParkedFirst) {
    // Creates the pool without pre-filled copies, so the parked list will hold just what this test
    // returns, in the order it returns it.
    ObjectPoolManager::New(shot, 0);
    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(ObjectPoolManager::Spawn(shot));
    GameObject* timed = ObjectPoolManager::Spawn(shot, glm::vec3(0), kIdentity, 2);
    const int order[] = {1, 4, 0, 3}; // the first, the last and middle ones, so entries move about
    for (int i : order) ObjectPoolManager::Unspawn(out[static_cast<std::size_t>(i)]);

    Pool& pool = PoolOf(0);
    ASSERT_EQ(pool.inactiveList.size(), 4u);
    // The parked list keeps the order of the returns even though they came from the ends and the
    // middle of the active list.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(pool.inactiveList[k].get(), out[static_cast<std::size_t>(order[k])]);
    ASSERT_EQ(pool.activeList.size(), 2u);
    EXPECT_TRUE(Contains(pool.activeList, out[2]));
    EXPECT_TRUE(Contains(pool.activeList, timed));

    // If this second return moved the copy to the back, the first spawn of the loop below would
    // give out[4].
    ObjectPoolManager::Unspawn(out[1]); // parked already: stays where it is
    for (int i : order) EXPECT_EQ(ObjectPoolManager::Spawn(shot), out[static_cast<std::size_t>(i)]);
    // Four copies handed out again, the one that was never returned, and the timed one.
    EXPECT_EQ(pool.activeList.size(), 6u);

    // The timed copy's life of 2 s and the second before parking are over at 3 s. Its place in the
    // active list has changed since it was spawned, so a position remembered from then would now
    // name another copy.
    RunSeconds(3.1); // the timed copy's return still finds it after the others moved round it
    EXPECT_TRUE(Contains(pool.inactiveList, timed));
    EXPECT_FALSE(Contains(pool.activeList, timed));
    EXPECT_EQ(pool.activeList.size(), 5u);
    for (GameObject* copy : out) EXPECT_TRUE(copy->activeSelf());
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileHandedOutIsDroppedAndNeverHandedOut) {
    ObjectPoolManager::New(shot, 0);
    // References are held and not raw pointers, because one of these copies is about to be
    // destroyed.
    std::vector<engine::Ref<GameObject>> out;
    for (int i = 0; i < 3; ++i) out.emplace_back(ObjectPoolManager::Spawn(shot));
    GameObject* doomed = out[1].get();
    engine::Destroy(doomed);
    RunFrames(1);
    // The copies on either side of the dead one are returned, so the pool works on the active list
    // while that list may still hold its entry.
    ObjectPoolManager::Unspawn(out[0].get());
    ObjectPoolManager::Unspawn(out[2].get());

    for (int i = 0; i < 8; ++i) {
        GameObject* copy = ObjectPoolManager::Spawn(shot);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsDestroyed());
    }
    Pool& pool = PoolOf(0);
    EXPECT_TRUE(
        std::none_of(pool.activeList.begin(), pool.activeList.end(), [](auto& c) { return !c.get(); }));
    // The eight spawns reuse the two parked copies and make six new ones, so the total is 8 and
    // the destroyed copy is not in it.
    EXPECT_EQ(pool.GetTotalObjectCount(), 8);
}
