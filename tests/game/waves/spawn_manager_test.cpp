// SpawnManager: the flags of each count-down type over a wave, clearing and the level's end, the
// skipped and empty sub-waves, creeps reported twice, the range query and the sub-wave overrides.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <functional>
#include <memory>

using namespace Zelvorn;
using engine::LogCapture;
using CD = SpawnManager::_SpawnCDType;

namespace {

// Listens to the game's events and counts them, so tests can check how often something was
// announced as well as the state it left. The wave numbers are stored in order, which also shows a
// repeated or missing announcement.
struct HubCounter {
    int enableSpawn = 0;
    int countDown = 0;
    std::vector<int> newWaves;
    void OnEnableSpawn() { ++enableSpawn; }
    void OnSpawnCountDown() { ++countDown; }
    void OnNewWave(int w) { newWaves.push_back(w); }
};

class SpawnManagerTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        // The base class sets up the level's surroundings first; the listeners are added to the
        // events after that. They point at the member hub, so resetting it by assignment keeps the
        // address they use.
        LevelTest::SetUp();
        hub = HubCounter(); // cases that start over within one test count afresh
        ::Zelvorn::Zelvorn::onEnableSpawnE.Add(&hub, &HubCounter::OnEnableSpawn);
        ::Zelvorn::Zelvorn::onSpawnCountDownE.Add(&hub, &HubCounter::OnSpawnCountDown);
        ::Zelvorn::Zelvorn::onNewWaveE.Add(&hub, &HubCounter::OnNewWave);
    }

    // A straight two-waypoint path along x, long enough that no creep reaches its end in a test.
    Path* MakePath(const char* name = "Path", float length = 200) {
        // The tests run for seconds and the default creep speed is 1, so 200 units leave ample
        // room. A creep arriving at the end would change the counts of live creeps.
        engine::GameObject* obj = engine::CreateObject(name);
        auto path = std::make_unique<Path>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* wp = engine::CreateObject("wp" + std::to_string(i), &obj->transform());
            wp->transform().SetPosition(glm::vec3(i * length, 0, 0));
            path->waypointTList.push_back(&wp->transform());
        }
        return static_cast<Path*>(obj->AddComponent(std::move(path)));
    }

    // An inactive creep template: only its copies from the pool walk.
    UnitCreep* MakeTemplate(float hp = 100, float sh = 10, float speed = 1, std::vector<int> rsc = {4, 6}) {
        // The defaults of 100 hit points, 10 shield, speed 1 and rewards {4, 6} are the base for
        // the expected numbers in the override tests, so changing them here means recalculating
        // those tables.
        engine::GameObject* obj = engine::CreateObject("Creep");
        obj->SetActive(false);
        auto creep = std::make_unique<UnitCreep>();
        creep->statsList[0].hp = hp;
        creep->statsList[0].sh = sh;
        creep->statsList[0].speed = speed;
        creep->rscGainOnDestroyed = std::move(rsc);
        return static_cast<UnitCreep*>(obj->AddComponent(std::move(creep)));
    }

    // Relies on a new Wave already having one sub-wave, which is filled in here. Further sub-waves
    // have to be pushed by the test. A count of 2 with a spacing of 1 brings creeps at about 0 s
    // and 1 s.
    static Wave MakeWave(UnitCreep* prefab, int count, float spacing = 1, float timeToNext = 5) {
        Wave w;
        w.subWaveList[0].prefab = prefab;
        w.subWaveList[0].spawnCount = count;
        w.subWaveList[0].spacing = spacing;
        w.timeToNextWave = timeToNext;
        return w;
    }

    // The spawn manager, then the controller whose start-up initialises paths and spawn manager.
    SpawnManager* MakeLevel(std::vector<Wave> waves,
                            const std::function<void(SpawnManager&)>& configure = {}) {
        // A path the test has made itself is kept, and one is added only if there is none. A test
        // that needs a level without paths therefore cannot use this helper.
        if (!engine::FindObjectOfType<Path>()) MakePath();
        auto sm = std::make_unique<SpawnManager>();
        sm->waveList = std::move(waves);
        // Runs before the component is added and before the controller starts up, so the settings
        // are in place when start-up reads them.
        if (configure) configure(*sm);
        auto* added =
            static_cast<SpawnManager*>(engine::CreateObject("SpawnManager")->AddComponent(std::move(sm)));
        MakeRscManager({0, 0});
        // The controller comes last: its start-up needs the path, the manager and the resource
        // types to exist already.
        MakeGameControl();
        return added;
    }

    static std::vector<UnitCreep*> LiveCreeps() {
        // The returned list is separate from the manager's own, so a caller can report creeps
        // destroyed while walking it. The cast also drops empty references and units that are not
        // creeps.
        std::vector<UnitCreep*> out;
        for (auto& ref : SpawnManager::GetActiveUnitList())
            if (auto* c = dynamic_cast<UnitCreep*>(ref.get())) out.push_back(c);
        return out;
    }

    // Reports every live creep destroyed, as its own destruction would.
    static void DestroyAll() {
        for (UnitCreep* c : LiveCreeps()) SpawnManager::CreepDestroyed(*c, false);
    }

    HubCounter hub;
};

} // namespace

// ---- count-down types -----------------------------------------------------------------------------

struct FlagCase {
    // Expected readiness and count-down at two moments: once the wave has spawned and once it has
    // been cleared. A count-down of -1 means that none is running.
    CD type;
    bool skippable;
    // after the wave finished spawning
    bool readyAfterSpawned;
    float countDownAfterSpawned;
    // after it was cleared
    bool readyAfterCleared;
    float countDownAfterCleared;
};

class SpawnFlagsTest : public SpawnManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SpawnFlagsTest, FlagsOverOneWaveFollowTheCountDownType) {
    const FlagCase& c = GetParam();
    UnitCreep* t = MakeTemplate();
    // The first wave waits 7 s and the second 9 s, so taking the time from the wrong wave would
    // show. The second wave is also needed because clearing the last one would end the level.
    SpawnManager* sm = MakeLevel({MakeWave(t, 2, 1, 7), MakeWave(t, 1, 1, 9)}, [&](SpawnManager& m) {
        m.spawnCDType = c.type;
        m.skippable = c.skippable;
    });
    EXPECT_TRUE(sm->readyToSpawn);
    EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), -1);

    SpawnManager::Spawn();
    EXPECT_TRUE(GameControl::IsGamePlaying());
    EXPECT_FALSE(sm->readyToSpawn);
    EXPECT_EQ(sm->timeToNextWave, -1);
    EXPECT_EQ(sm->currentWaveIdx, 0);
    // The event carries the wave number counted from 1, while currentWaveIdx counts from 0.
    EXPECT_EQ(hub.newWaves, std::vector<int>{1});
    EXPECT_TRUE(sm->spawning);

    // The second creep comes at about 1 s and finishes the spawning. A count-down armed then has
    // lost about 0.1 s by now, so 7 reads as about 6.9, within the allowed 0.15.
    RunSeconds(1.1);
    ASSERT_TRUE(sm->waveList[0].spawned);
    EXPECT_FALSE(sm->spawning);
    EXPECT_EQ(sm->waveList[0].activeUnitCount, 2);
    EXPECT_EQ(sm->readyToSpawn, c.readyAfterSpawned);
    EXPECT_NEAR(sm->timeToNextWave, c.countDownAfterSpawned, 0.15); // armed about 0.1 s ago

    sm->timeToNextWave = -1; // hold the count-down: only the clearing is watched from here
    DestroyAll();
    EXPECT_TRUE(sm->waveList[0].cleared);
    EXPECT_EQ(sm->readyToSpawn, c.readyAfterCleared);
    // No frame runs between the clearing and this check, so a newly armed count-down still shows
    // its full 7 and can be compared exactly.
    EXPECT_FLOAT_EQ(sm->timeToNextWave, c.countDownAfterCleared);
    EXPECT_FALSE(GameControl::IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(CountDownTypes, SpawnFlagsTest,
                         ::testing::Values(
                             // Spawned: armed when spawning ends, nothing on clearing
                             FlagCase{CD::Spawned, true, true, 7, true, -1},
                             FlagCase{CD::Spawned, false, false, 7, false, -1},
                             // Cleared: nothing when spawning ends, armed on clearing
                             FlagCase{CD::Cleared, true, false, -1, true, 7},
                             FlagCase{CD::Cleared, false, false, -1, false, 7},
                             // None: ready on clearing, no count-down ever
                             FlagCase{CD::None, true, false, -1, true, -1}));

TEST_F(SpawnManagerTest, TheCountDownRunningOutStartsTheNextWave) {
    UnitCreep* t = MakeTemplate();
    // With skippable off, the count-down is the way to the next wave. It lasts 2 s: after 0.1 +
    // 1.5 = 1.6 s wave 0 must still be current, and after 0.6 s more it has run out.
    SpawnManager* sm =
        MakeLevel({MakeWave(t, 1, 1, 2), MakeWave(t, 1, 1, 2)}, [](SpawnManager& m) { m.skippable = false; });
    SpawnManager::Spawn();
    RunSeconds(0.1);
    EXPECT_EQ(hub.countDown, 1);
    // This field holds the full length of the count-down, so it reads 2 although 0.1 s has already
    // been simulated.
    EXPECT_FLOAT_EQ(sm->timeToNextWaveFull, 2);
    RunSeconds(1.5);
    EXPECT_EQ(sm->currentWaveIdx, 0);
    SpawnManager::Spawn(); // not skippable: the request is ignored
    EXPECT_EQ(sm->currentWaveIdx, 0);
    RunSeconds(0.6);
    EXPECT_EQ(sm->currentWaveIdx, 1);
    EXPECT_EQ((hub.newWaves), (std::vector<int>{1, 2}));
}

TEST_F(SpawnManagerTest, BetweenWavesOnlyWithoutCountDownNothingSpawningAndNoCreepAlive) {
    for (CD type : {CD::None, CD::Spawned, CD::Cleared}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Each type starts from a fresh scene, so the manager and creeps of the previous round
        // cannot answer for the new one.
        TearDown();
        SetUp();
        UnitCreep* t = MakeTemplate();
        MakeLevel({MakeWave(t, 1), MakeWave(t, 1)}, [&](SpawnManager& m) { m.spawnCDType = type; });
        // The other two types expect false at every step, even before the first wave and after all
        // creeps are gone, because their waves are tied to a count-down.
        bool none = type == CD::None;
        EXPECT_EQ(SpawnManager::IsBetweenWaves(), none);
        SpawnManager::Spawn();
        EXPECT_FALSE(SpawnManager::IsBetweenWaves()); // spawning
        RunSeconds(0.1);
        EXPECT_FALSE(SpawnManager::IsBetweenWaves()); // a creep alive
        DestroyAll();
        EXPECT_EQ(SpawnManager::IsBetweenWaves(), none);
    }
}

TEST_F(SpawnManagerTest, WithoutCountDownANewWaveWaitsUntilNoCreepIsAlive) {
    UnitCreep* t = MakeTemplate();
    SpawnManager* sm =
        MakeLevel({MakeWave(t, 1), MakeWave(t, 1)}, [](SpawnManager& m) { m.spawnCDType = CD::None; });
    SpawnManager::Spawn();
    RunSeconds(0.1);
    // Sets by hand the flag that clearing would normally set, so that the live creep is the one
    // thing left to hold the wave back.
    sm->readyToSpawn = true; // even when ready, a live creep holds the next wave back
    SpawnManager::Spawn();
    EXPECT_EQ(sm->currentWaveIdx, 0);
    DestroyAll();
    SpawnManager::Spawn();
    EXPECT_EQ(sm->currentWaveIdx, 1);
}

// ---- clearing and the level's end -----------------------------------------------------------------

TEST_F(SpawnManagerTest, TheFinalWaveArmsNoCountDownAndTheLevelEndsWhenEveryWaveIsCleared) {
    UnitCreep* t = MakeTemplate();
    SpawnManager* sm = MakeLevel({MakeWave(t, 1, 1, 1), MakeWave(t, 1, 1, 1)});
    SpawnManager::Spawn();
    RunSeconds(0.1);
    // Taken while wave 0 has the field to itself, so the creep's wave is certain. Its partner from
    // wave 1 is picked later as the second entry of the list.
    UnitCreep* first = LiveCreeps().at(0);
    RunSeconds(1.0); // the count-down starts wave 1
    ASSERT_EQ(sm->currentWaveIdx, 1);
    RunSeconds(0.1);
    ASSERT_TRUE(sm->waveList[1].spawned);
    EXPECT_TRUE(SpawnManager::OnFinalWave());
    EXPECT_LE(sm->timeToNextWave, 0);
    // The count stays at the one announcement made after wave 0, which shows that finishing the
    // last wave did not announce another.
    EXPECT_EQ(hub.countDown, 1);

    UnitCreep* second = LiveCreeps().at(1);
    SpawnManager::CreepDestroyed(*second, false); // the last wave first: wave 0 still has a creep
    EXPECT_TRUE(sm->waveList[1].cleared);
    // The last wave being cleared is not enough to end the level; it ends once wave 0 is cleared
    // as well. The waves are finished in reverse order to tell the two rules apart.
    EXPECT_FALSE(GameControl::IsGameOver());
    // Passing true here instead of false is what costs wave 0 its clean flag, although the wave
    // still counts as cleared and the level as won.
    SpawnManager::CreepDestroyed(*first, true);
    EXPECT_TRUE(sm->waveList[0].cleared);
    EXPECT_FALSE(sm->waveList[0].clean);
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(SpawnManager::GetClearedWaveCount(), 2);
}

TEST_F(SpawnManagerTest, ClearingPaysTheWaveRewardsOnceWithoutChangingTheWave) {
    UnitCreep* t = MakeTemplate();
    Wave w = MakeWave(t, 1);
    // The reward is kept as a float and rounded when it is paid: 10.5 becomes 10. The check at the
    // end makes sure that the rounding is not written back to the wave.
    w.rscGainOnCleared = {10.5f, 3};
    w.lifeGainOnCleared = 2;
    SpawnManager* sm = MakeLevel({w, MakeWave(t, 1)});
    int life = GameControl::GetLife();
    SpawnManager::Spawn();
    RunSeconds(0.1);
    DestroyAll();
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{10, 3})); // halves to even
    // Compares with the life read before the wave, so the test does not depend on the starting
    // value.
    EXPECT_EQ(GameControl::GetLife(), life + 2);
    EXPECT_EQ(sm->waveList[0].rscGainOnCleared, (std::vector<float>{10.5f, 3}));
}

TEST_F(SpawnManagerTest, AWaveWithoutLiveCreepsWhenItFinishesSpawningClearsThen) {
    struct Case {
        const char* name;
        int count;
        bool killEarly; // its only creep dies before the wave is marked spawned
    };
    for (Case c : {Case{"no creep at all", 0, false}, Case{"creep died early", 2, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UnitCreep* t = MakeTemplate();
        // a second sub-wave keeps the wave spawning for a while
        Wave w = MakeWave(t, c.count);
        SubWave late;
        late.prefab = t;
        // This sub-wave brings no creep, but its delay of 2 s keeps the wave from counting as
        // spawned until then. That leaves a period in which no creep is alive and the wave still
        // must not be cleared.
        late.spawnCount = 0;
        late.delay = 2;
        w.subWaveList.push_back(late);
        SpawnManager* sm =
            MakeLevel({w, MakeWave(t, 1)}, [](SpawnManager& m) { m.spawnCDType = CD::Cleared; });
        SpawnManager::Spawn();
        RunSeconds(1.5);
        if (c.killEarly) {
            DestroyAll();
            // Checked at 1.5 s: both creeps are gone, but the wave is still spawning. One second
            // later, at 2.5 s, the late sub-wave is done and the clearing has to follow without
            // another creep being destroyed.
            EXPECT_FALSE(sm->waveList[0].cleared);
        }
        RunSeconds(1.0);
        EXPECT_TRUE(sm->waveList[0].spawned);
        EXPECT_TRUE(sm->waveList[0].cleared);
        EXPECT_EQ(hub.countDown, 1); // the Cleared count-down was armed by that clearing
    }
}

TEST_F(SpawnManagerTest, ACreepReportedTwiceIsCountedOnce) {
    UnitCreep* t = MakeTemplate();
    SpawnManager* sm = MakeLevel({MakeWave(t, 2, 0.5f), MakeWave(t, 1)});
    SpawnManager::Spawn();
    RunSeconds(0.6);
    ASSERT_EQ(LiveCreeps().size(), 2u);
    UnitCreep* first = LiveCreeps()[0];
    LogCapture log;
    SpawnManager::CreepDestroyed(*first, true);
    // The second report must change nothing. If it were counted, the number would fall from 2 to 0
    // and the wave would be cleared while its other creep is still alive.
    SpawnManager::CreepDestroyed(*first, false);
    EXPECT_EQ(sm->waveList[0].activeUnitCount, 1);
    EXPECT_FALSE(sm->waveList[0].cleared);
    EXPECT_TRUE(log.Contains("not alive"));
}

TEST_F(SpawnManagerTest, ASubWaveWithoutTemplateIsSkippedWithAWarningAndTheWaveStillFinishes) {
    UnitCreep* t = MakeTemplate();
    Wave w = MakeWave(t, 1);
    w.subWaveList.push_back(SubWave()); // no prefab
    SpawnManager* sm = MakeLevel({w, MakeWave(t, 1)});
    LogCapture log;
    SpawnManager::Spawn();
    // The warning is expected straight after Spawn, before any frame has run, so the empty
    // sub-wave is found at the start of the wave.
    EXPECT_TRUE(log.Contains("no creep template"));
    RunSeconds(0.1);
    EXPECT_TRUE(sm->waveList[0].spawned);
    EXPECT_EQ(LiveCreeps().size(), 1u);
}

TEST_F(SpawnManagerTest, CreepsAreNumberedInSpawnOrderAndSubCreepsJoinTheirWave) {
    UnitCreep* t = MakeTemplate();
    SpawnManager* sm = MakeLevel({MakeWave(t, 2, 0.5f), MakeWave(t, 1)});
    SpawnManager::Spawn();
    RunSeconds(0.6);
    auto creeps = LiveCreeps();
    ASSERT_EQ(creeps.size(), 2u);
    // The numbers start at 1 and belong to the manager, not to the wave's own count. The creep
    // added below continues the same series with 3.
    EXPECT_EQ(creeps[0]->instanceID, 1);
    EXPECT_EQ(creeps[1]->instanceID, 2);

    // Taken from the pool directly, so the manager does not know this creep until it is told about
    // it. The quaternion has w = 1 first, which in glm is no rotation.
    engine::GameObject* subObj =
        ObjectPoolManager::Spawn(&t->gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0));
    UnitCreep* sub = subObj->GetComponent<UnitCreep>();
    // Has to be set before the next call, because it tells the manager which wave the creep is to
    // be counted in.
    sub->waveIdx = 0;
    SpawnManager::SubUnitSpawned(*sub);
    EXPECT_EQ(sub->instanceID, 3);
    EXPECT_EQ(sm->waveList[0].activeUnitCount, 3);
    DestroyAll();
    EXPECT_TRUE(sm->waveList[0].cleared);

    LogCapture log;
    SpawnManager::SubUnitSpawned(*sub); // a straggler for a cleared wave still counts
    EXPECT_TRUE(log.Contains("Spawning subwave for cleared wave?"));
    // The count goes from 0 back to 1 although the wave is cleared; the warning does not stop the
    // creep from being registered.
    EXPECT_EQ(sm->waveList[0].activeUnitCount, 1);
}

// ---- bad content ----------------------------------------------------------------------------------

TEST_F(SpawnManagerTest, AnEmptyWaveListWarnsByNameAndStartsNothing) {
    // The capture has to start before the level is built, since this warning is given during
    // start-up and not by the later call to Spawn.
    LogCapture log;
    SpawnManager* sm = MakeLevel({});
    EXPECT_TRUE(log.Contains("SpawnManager 'SpawnManager': waveList is empty"));
    SpawnManager::Spawn();
    RunSeconds(0.5);
    EXPECT_EQ(sm->currentWaveIdx, -1);
    EXPECT_FALSE(sm->spawning);
    EXPECT_FALSE(GameControl::HasGameStarted());
}

TEST_F(SpawnManagerTest, ALevelWithoutStartingPathWarnsByNameAndNeverBegins) {
    LogCapture log;
    // Builds the scene by hand because MakeLevel would add a path. The object has another name
    // than usual, so the warning must have read it from the object.
    auto sm = std::make_unique<SpawnManager>();
    sm->waveList = {MakeWave(MakeTemplate(), 1)};
    auto* added = static_cast<SpawnManager*>(engine::CreateObject("Spawns")->AddComponent(std::move(sm)));
    MakeGameControl(); // no path in the scene
    EXPECT_TRUE(log.Contains("SpawnManager 'Spawns': the level has no starting path"));
    SpawnManager::Spawn();
    RunSeconds(0.5);
    EXPECT_EQ(added->currentWaveIdx, -1);
    // The request to spawn must not start the game either; otherwise the level would be running
    // with no wave that could ever begin.
    EXPECT_FALSE(GameControl::HasGameStarted());
}

TEST_F(SpawnManagerTest, AZeroCountDownNobodyMaySkipStartsTheNextWaveAtOnceWithAWarning) {
    UnitCreep* t = MakeTemplate();
    // A count-down of 0 gives the timer nothing to run down, and the player may not skip, so
    // neither of the usual ways leads to wave 1. The manager has to start it by itself.
    SpawnManager* sm =
        MakeLevel({MakeWave(t, 1, 1, 0), MakeWave(t, 1)}, [](SpawnManager& m) { m.skippable = false; });
    LogCapture log;
    SpawnManager::Spawn();
    RunSeconds(0.2);
    EXPECT_TRUE(log.Contains("timeToNextWave"));
    EXPECT_EQ(sm->currentWaveIdx, 1);
}

TEST_F(SpawnManagerTest, ASecondSpawnManagerStaysInert) {
    UnitCreep* t = MakeTemplate();
    SpawnManager* sm = MakeLevel({MakeWave(t, 1)});
    LogCapture log;
    // The error is reported as soon as the component is added. The instance pointer must still
    // name the first manager, since the static functions work through it.
    auto* second = static_cast<SpawnManager*>(
        engine::CreateObject("Second")->AddComponent(std::make_unique<SpawnManager>()));
    EXPECT_TRUE(log.Contains("Error, there are multiple instance of SpawnManager in the scene"));
    EXPECT_EQ(SpawnManager::instance.get(), sm);
    EXPECT_NE(second, sm);
}

TEST_F(SpawnManagerTest, TheCurrentWaveIndexIsZeroWithoutManagerAndMinusOneBeforeTheFirstWave) {
    // No manager exists yet in this scene, and the static function must answer without one.
    // Callers cannot take 0 as proof that the first wave has started.
    EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), 0);
    MakeLevel({MakeWave(MakeTemplate(), 1)});
    EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), -1);
}

// ---- range query ----------------------------------------------------------------------------------

TEST_F(SpawnManagerTest, RangeQueryKeepsUnitsStrictlyInsideRangePlusRadiusOfTheTargetGroup) {
    UnitCreep* t = MakeTemplate();
    MakeLevel({MakeWave(t, 1)});
    // Puts a creep on the field without a wave: it is taken from the pool, given its kind and
    // radius, and then added to the manager's active list, which is where the range query looks.
    auto place = [&](glm::vec3 pos, bool flying) {
        engine::GameObject* obj = ObjectPoolManager::Spawn(&t->gameObject(), pos, glm::quat(1, 0, 0, 0));
        UnitCreep* c = obj->GetComponent<UnitCreep>();
        c->flying = flying;
        c->unitRadius = 0.5f;
        SpawnManager::AddActiveUnit(*c);
        return c;
    };
    UnitCreep* ground = place({1.5f, 0, 0}, false); // 1.5 < 1 + 0.5? no: exactly on the edge
    UnitCreep* near = place({1.2f, 0, 0}, false);
    UnitCreep* air = place({0, 0, 1.0f}, true);

    struct Case {
        int group;
        std::vector<Unit*> expect;
    };
    // Group 1 selects ground units, group 2 flying ones, and both 0 and 7 select the two kinds
    // together. The creep on the edge is absent from all four results.
    for (const Case& c : {Case{0, {near, air}}, Case{1, {near}}, Case{2, {air}}, Case{7, {near, air}}}) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(SpawnManager::GetUnitsWithinRange(glm::vec3(0), 1.0f, c.group), c.expect);
    }
    // Raising the range slightly gives a limit of 1.01 + 0.5 = 1.51, which is above 1.5, so the
    // creep on the edge is now found. Results come in the order in which the units were added.
    EXPECT_EQ(SpawnManager::GetUnitsWithinRange(glm::vec3(0), 1.01f, 1), (std::vector<Unit*>{ground, near}));
    // Measured from a unit, the query includes that unit itself. The other ground creep is 0.3
    // away, inside 0.1 + 0.5 = 0.6, while the flying one is about 1.8 away.
    EXPECT_EQ(SpawnManager::GetUnitsWithinRange(*ground, 0.1f, 0), (std::vector<Unit*>{ground, near}));
}

// ---- sub-wave overrides ---------------------------------------------------------------------------

struct OverrideCase {
    // The capital fields are what the sub-wave sets; the lower-case ones are what the creep must
    // have afterwards. For hit points, shield and speed, the rows with 0 or -1 expect the
    // template's value to be kept, under both override types.
    const char* name;
    SubWave::_OverrideType type;
    float HP, SH, speed;
    bool overrideRsc;
    std::vector<int> rscGain;
    // expected on the spawned creep (template: 100 HP, 10 shield, speed 1, rewards {4, 6})
    float hp, sh, spd;
    std::vector<int> rsc;
};

class SpawnOverrideTest : public SpawnManagerTest, public ::testing::WithParamInterface<OverrideCase> {};

// In the row "multiply" the template's 100, 10 and 1 become 200, 5 and 3. The reward factors are
// {3}, so 4 × 3 = 12, and the second type has no factor and ends at 0. In the row "override" the
// values replace the template's, and the third reward is dropped because the template has two.
TEST_P(SpawnOverrideTest, SubWaveValuesApplyByTheOverrideType) {
    const OverrideCase& c = GetParam();
    UnitCreep* t = MakeTemplate();
    Wave w = MakeWave(t, 2, 0.5f);
    SubWave& s = w.subWaveList[0];
    s.HP = c.HP;
    s.SH = c.SH;
    s.speed = c.speed;
    s.overrideRscGain = c.overrideRsc;
    s.rscGain = c.rscGain;
    MakeLevel({w, MakeWave(t, 1)}, [&](SpawnManager& m) { m.overrideType = c.type; });
    SpawnManager::Spawn();
    RunSeconds(0.6);
    auto creeps = LiveCreeps();
    ASSERT_EQ(creeps.size(), 2u);
    // The factor must be applied to the template's value. Applied to what an earlier spawn had
    // left behind, a factor of 2 would give the second creep 400 instead of 200.
    for (UnitCreep* creep : creeps) { // the second comes from a pool the first already changed
        EXPECT_FLOAT_EQ(creep->statsList[0].hp, c.hp);
        EXPECT_FLOAT_EQ(creep->statsList[0].sh, c.sh);
        EXPECT_FLOAT_EQ(creep->statsList[0].speed, c.spd);
        EXPECT_EQ(creep->rscGainOnDestroyed, c.rsc);
    }
    // the template itself keeps its values
    EXPECT_FLOAT_EQ(t->statsList[0].hp, 100);
    EXPECT_EQ(t->rscGainOnDestroyed, (std::vector<int>{4, 6}));
}

// Without a difficulty hit-point manager the multiplier is 1: 2 x 100 HP gives 200, an override of
// 200 gives 200.
INSTANTIATE_TEST_SUITE_P(
    Overrides, SpawnOverrideTest,
    ::testing::Values(
        OverrideCase{"keep", SubWave::_OverrideType::Multiplier, -1, 0, -1, false, {}, 100, 10, 1, {4, 6}},
        OverrideCase{
            "multiply", SubWave::_OverrideType::Multiplier, 2, 0.5f, 3, true, {3}, 200, 5, 3, {12, 0}},
        OverrideCase{"override",
                     SubWave::_OverrideType::Override,
                     200,
                     4,
                     2.5f,
                     true,
                     {7, 8, 9},
                     200,
                     4,
                     2.5f,
                     {7, 8}},
        OverrideCase{
            "override keeps", SubWave::_OverrideType::Override, 0, -1, 0, false, {1}, 100, 10, 1, {4, 6}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in the names of parameterised tests, so "override
        // keeps" becomes "override_keeps".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The difficulty multiplier reaches every creep's hit points once, whether the sub-wave sets them or
// the template's are kept (it used to reach a sub-wave's set hit points twice: 450 instead of 300).
TEST_F(SpawnManagerTest, TheDifficultyMultiplierScalesSubWaveHitPointsOnce) {
    struct Case {
        const char* name;
        SubWave::_OverrideType type;
        float HP;
        float expect;
    };
    const Case cases[] = {
        {"multiplier", SubWave::_OverrideType::Multiplier, 2, 300},     // 2 x 100 x 1.5
        {"override", SubWave::_OverrideType::Override, 200, 300},       // 200 x 1.5
        {"template kept", SubWave::_OverrideType::Multiplier, -1, 150}, // 100 x 1.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is rebuilt for each case so that the hit-point manager created below is the
        // one in use and no pooled creep from an earlier case is left.
        TearDown();
        SetUp();
        GameSettings::DifficultyMultiplier = 1.5f; // the manager takes it at start-up
        engine::CreateObject("HitPointManager")->AddComponent<HitPointManager>();
        Wave w = MakeWave(MakeTemplate(100), 1);
        w.subWaveList[0].HP = c.HP;
        MakeLevel({w, w}, [&](SpawnManager& m) { m.overrideType = c.type; });
        SpawnManager::Spawn();
        RunSeconds(0.1);
        ASSERT_EQ(LiveCreeps().size(), 1u);
        // Reads the full hit points of the spawned creep and not the stats list, so the check
        // covers the value after the sub-wave's setting and the difficulty have both been applied.
        EXPECT_FLOAT_EQ(LiveCreeps()[0]->GetFullHP(), c.expect);
    }
}

// ---- early call -----------------------------------------------------------------------------------

namespace {
// Collects the floating texts in order and leaves out their position, so a test can check the
// wording and also that nothing was shown.
struct OverlayTexts {
    std::vector<std::string> texts;
    void OnText(const std::string& msg, const glm::vec3&) { texts.push_back(msg); }
};
} // namespace

TEST_F(SpawnManagerTest, CallingAWaveEarlyPaysTheBonusForTheSecondsLeft) {
    struct Case {
        const char* name;
        // The bonus is seconds left × rate for each resource type, rounded half to even: 6 s at
        // {2, 0.5} pays 12 and 3, while 1 s at 2.5 pays 2. A type that pays nothing is left out of
        // the text, and an empty list of rates pays nothing at all.
        std::vector<float> perSecond;
        bool skippable;
        float secondsLeft; // when the player calls; 0: nobody calls, the count-down runs out
        std::vector<int> paid;
        const char* text; // the floating text, "" for none
    };
    const Case cases[] = {
        {"six seconds left", {2, 0.5f}, true, 6, {12, 3}, "Early call +12 Gold +3 Mana"},
        {"halves to even", {2.5f, 0}, true, 1, {2, 0}, "Early call +2 Gold"},
        {"no bonus set", {}, true, 6, {0, 0}, ""},
        {"bonus of 0", {0, 0}, true, 6, {0, 0}, ""},
        {"the count-down runs out", {2, 0.5f}, true, 0, {0, 0}, ""},
        {"the call is refused", {2, 0.5f}, false, 6, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A local that the event holds by address. It has to be removed again at the end of each
        // round, before it goes out of scope, or the event would call into a dead object.
        OverlayTexts overlay;
        ::Zelvorn::Zelvorn::onTextOverlayE.Add(&overlay, &OverlayTexts::OnText);
        UnitCreep* t = MakeTemplate();
        SpawnManager* sm = MakeLevel({MakeWave(t, 1, 1, 10), MakeWave(t, 1, 1, 10)}, [&](SpawnManager& m) {
            m.earlyCallBonusPerSecond = c.perSecond;
            m.skippable = c.skippable;
        });
        SpawnManager::Spawn();
        RunSeconds(0.1);
        DestroyAll(); // wave 0 is cleared: its rewards (none) are paid before the call
        ASSERT_GT(sm->timeToNextWave, 0);
        if (c.secondsLeft > 0) {
            // Sets the remaining time exactly. The count-down has already lost some frames by now,
            // and a fraction of a second would make the payout hard to state.
            sm->SetTimeToNextWave(c.secondsLeft);
            SpawnManager::Spawn();
        } else {
            // Longer than the 10 s count-down, so the next wave starts by itself. Nothing may be
            // paid then, because no time was given up.
            RunSeconds(10.5);
        }
        // Wave 1 is reached either by an accepted call or by the count-down running out. The one
        // case that stays at wave 0 is the call made while skipping is off.
        EXPECT_EQ(sm->currentWaveIdx, c.skippable || c.secondsLeft == 0 ? 1 : 0);
        EXPECT_EQ(RscManager::GetResourceList(), c.paid);
        // The total adds up both resource types, so the first case gives 12 + 3 = 15.
        EXPECT_EQ(SpawnManager::GetEarlyCallBonusTotal(), c.paid[0] + c.paid[1]);
        EXPECT_EQ(overlay.texts, c.text[0] ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        ::Zelvorn::Zelvorn::onTextOverlayE.Remove(&overlay, &OverlayTexts::OnText);
    }
}
