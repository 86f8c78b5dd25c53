// SpawnManager: the level's wave controller - starts waves by request or count-down, runs their
// sub-waves as routines that take creeps from the object pool, keeps the list of live creeps,
// clears waves and ends the level after the last one. One per level scene, reached through `instance`.
// Choices: a wave that is marked spawned with no live creep (all died early, or none spawned) clears
// at once by the same path as a last creep's removal; a removal of a creep that is not on the live
// list is ignored with a warning, so a creep reported twice cannot clear its wave early. Content
// that could stall is warned about by name: a level without waves or without a starting path never
// begins; a zero count-down nobody may skip starts the next wave at the next step; no wave starts
// past the last one. Generated waves come from `generator` on the first frame: in endless mode waves
// 0 and 1, then wave k + 2 as wave k starts; with genWaveOnStart one per authored wave. With
// autoStart the first wave waits on the count-down (startTimer), so the interface can show it.
// Early call: a wave started while its count-down still runs pays earlyCallBonusPerSecond (one
// amount per resource type, a generic gain) times the seconds left, rounded halves-to-even; the
// automatic start at the count-down's end leaves 0 seconds and pays nothing.
// Live creeps take their fixed step in activeUnitList order (StepLiveCreeps), and sub-wave delays
// and spacing are game-time waits, which count fixed steps, so neither the pool's reuse nor the
// clock's rounding late in a game makes a resumed game differ.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp"  // Required for: the Fields visitor
#include "game/paths/Path.hpp"      // Required for: reading the sub-waves' path references
#include "game/paths/UnitCreep.hpp" // and their creep templates
#include "game/waves/SpawnGenerator.hpp"
#include "game/waves/Wave.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

class SpawnManager : public engine::Component {
    ENGINE_COMPONENT(SpawnManager)
public:
    enum class _SpawnCDType : int { Spawned = 0, Cleared = 1, None = 2 };

    // settings
    bool endlessMode = false;
    _SpawnCDType spawnCDType = _SpawnCDType::Spawned;
    bool skippable = true;
    bool genWaveOnStart = false;
    bool autoStart = false;
    float startTimer = 5;
    std::vector<Wave> waveList;
    SpawnGenerator generator;
    SubWave::_OverrideType overrideType = SubWave::_OverrideType::Multiplier;
    // factor on every cleared wave's resource rewards on Easy, Medium, Hard; absent or negative: 1
    std::vector<float> rscGainOnClearedMulByDifficulty;
    std::vector<float> earlyCallBonusPerSecond; // per resource type; empty or 0: no bonus

    // run-time state
    static inline engine::Ref<SpawnManager> instance;
    std::vector<engine::Ref<Path>> pathList; // starting paths, one per chain
    int currentWaveIdx = -1;                 // name read by the wave save files
    float timeToNextWaveFull = 0;
    float timeToNextWave = 0; // 0 or less: no count-down running
    std::vector<engine::Ref<Unit>> activeUnitList;
    int totalCreepCount = 0;
    bool readyToSpawn = true;
    bool spawning = false;
    int subSpawning = 0;
    std::vector<int> earlyCallBonusPaid; // per resource type, over the level

    template <class Ar> void Fields(Ar& ar) {
        ar("endlessMode", endlessMode);
        ar("spawnCDType", spawnCDType);
        ar("skippable", skippable);
        ar("genWaveOnStart", genWaveOnStart);
        ar("autoStart", autoStart);
        ar("startTimer", startTimer);
        ar("waveList", waveList);
        ar("generator", generator);
        ar("overrideType", overrideType);
        ar("rscGainOnClearedMulByDifficulty", rscGainOnClearedMulByDifficulty);
        ar("earlyCallBonusPerSecond", earlyCallBonusPerSecond);
        ar("currentWaveIdx", currentWaveIdx);
    }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;

    // queries
    static bool IsEndlessMode();
    // The factor on a cleared wave's resource rewards for the run's difficulty (1 without a manager).
    static float GetRscGainOnClearedMultiplier();
    static int GetTotalWaveCount();
    static int GetClearedWaveCount();
    static int GetCurrentWaveIndex(); // 0 without a spawn manager
    static float GetTimeToNextWave();
    static float GetTimeToNextWaveRatio(); // 0 when no count-down was ever armed
    static std::vector<engine::Ref<Unit>>& GetActiveUnitList();
    static bool IsBetweenWaves();
    static bool OnFinalWave();
    // The wave that starts next (authored or already generated); none without one.
    static const Wave* GetNextWave();
    // The wave most recently started; none before the first.
    static const Wave* CurrentWave();
    // Every early-call bonus paid in the level, all resource types added together.
    static int GetEarlyCallBonusTotal();

    // Every live creep passing the target group (0 all, 1 ground, 2 air) strictly closer than range +
    // its radius, in live-list order. The one place creeps are searched by position.
    static std::vector<Unit*> GetUnitsWithinRange(const Unit& srcUnit, float range, int tgtGroup = 0);
    static std::vector<Unit*> GetUnitsWithinRange(const glm::vec3& pos, float range, int tgtGroup = 0);
    // The same answer written into `out` (emptied first), for the per-step callers that reuse a list.
    static void GetUnitsWithinRange(const glm::vec3& pos, float range, int tgtGroup, std::vector<Unit*>& out);

    // start-up (game control) and the player's request for the next wave
    static void Init();
    static void Spawn();

    void StartSpawnCountDown(float duration);
    void SetTimeToNextWave(float value);
    void ReadyToSpawn();
    bool IsOverrideMultiplier() const { return overrideType == SubWave::_OverrideType::Multiplier; }

    // Asks the wave save-file manager, when there is one, to write the level's state.
    static void SaveTrigger();

    // reports from creeps
    static void CreepDestroyed(UnitCreep& creep, bool reachDest);
    static void ClearCleanWaveFlag(int waveIdx);
    static void SubUnitSpawned(UnitCreep& creep);
    static void AddActiveUnit(Unit& unit);
    // Steps the live creeps due this fixed step once, in activeUnitList order; called by the first
    // creep the step reaches. Creeps added meanwhile join from the next step.
    static void StepLiveCreeps();
    static void RemoveActiveUnit(Unit& unit);

    // The creep taken from the pool at the path's spawn point, with the sub-wave's overrides applied
    // (none: the template's values), started on `path` and numbered.
    UnitCreep* SpawnUnit(UnitCreep& prefab, int waveIdx, Path& path, const SubWave* subWave);

    // No instance: the start state of the process.
    static void ResetForTests();

private:
    static SpawnManager* Live();
    long long creepsSteppedOn = -1;          // the fixed step StepLiveCreeps last ran
    std::vector<engine::Ref<Unit>> stepList; // reused: the live list as the step began
    void _Spawn();
    void SpawnNextWave();
    // List position of the wave with `waveIdx` (endless lists do not start at wave 0); -1 when none.
    int WavePosition(int waveIdx) const;
    engine::Routine SpawnWave(int wavePos);
    engine::Routine SpawnSubWave(int wavePos, int subWaveIdx);
    // The steps after a wave's last creep is gone: its rewards, then the count-down or the level's end.
    void ClearWave(int wavePos);
    void ArmCountDown(const Wave& wave);
    std::vector<float> EarlyCallBonusFor(float secondsLeft) const;
    void PayEarlyCallBonus(float secondsLeft);
};

} // namespace Zelvorn
