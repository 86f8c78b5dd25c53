/*
 * Runs the waves of a level: it starts them by hand or by count-down, brings their creeps out over
 * time and clears a wave once its creeps are gone. SpawnNextWave starts the SpawnWave routine,
 * which starts a SpawnSubWave for each usable sub-wave; those create creeps through SpawnUnit and
 * raise the wave's activeUnitCount. CreepDestroyed lowers that count, and ClearWave then requests
 * a save and opens the way to the next wave or ends the game. Init must have filled pathList
 * before a wave can start. Functions that go through Live() act on the one claimed instance and
 * give a neutral result without it.
 */
#include "game/waves/SpawnManager.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/CreepQueries.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/util/SaturatingInt.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

namespace {

std::string NameOf(const engine::Component& c) { return "SpawnManager '" + c.gameObject().name + "'"; }

// An endless list keeps a record of every wave played; once a wave is cleared and another has
// started, nothing reads its sub-waves or rewards again, so it keeps only its number and flags and
// the list grows by a few bytes a wave rather than by its creeps' settings.
void ReleasePlayedWave(Wave& wave) {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<SubWave>().swap(wave.subWaveList);
    std::vector<float>().swap(wave.rscGainOnCleared);
}

} // namespace

// ---- start-up -----------------------------------------------------------------------------------

void SpawnManager::Awake() {
    // A manager that fails to claim the place stays in the scene but inert, as Start and
    // FixedUpdate compare themselves with the instance.
    if (!ClaimInstance(instance, *this)) {
        engine::Log::Warning("Error, there are multiple instance of SpawnManager in the scene");
        return;
    }
    activeUnitList.clear();
}

// The next scene's manager must not find this one in its place.
void SpawnManager::OnDestroy() { ReleaseInstance(instance, *this); }

void SpawnManager::Init() {
    if (!instance) {
        if (auto* found = engine::FindObjectOfType<SpawnManager>()) instance = found;
    }
    SpawnManager* sm = instance.get();
    if (!sm) return;

    sm->pathList.clear();
    for (Path* p : Path::GetAllStartingPath()) sm->pathList.push_back(p);
    // Outside endless mode a wave's number is its list position, which WavePosition relies on.
    for (std::size_t i = 0; i < sm->waveList.size(); ++i) sm->waveList[i].waveIdx = static_cast<int>(i);

    if (sm->waveList.empty() && !sm->endlessMode)
        engine::Log::Warning(NameOf(*sm) +
                             ": waveList is empty, no wave will start and the level never begins");
    if (sm->pathList.empty())
        engine::Log::Warning(NameOf(*sm) +
                             ": the level has no starting path, no wave will start and the level "
                             "never begins");
}

void SpawnManager::Start() {
    if (instance.get() != this) return; // a second manager stays inert
    if (endlessMode) {
        // Two waves are made up front so that the one after the current wave can already be shown;
        // SpawnNextWave keeps the list that far ahead.
        waveList.clear();
        waveList.push_back(generator.Generate(0));
        waveList.push_back(generator.Generate(1));
    } else if (genWaveOnStart) {
        std::vector<Wave> generated;
        for (int i = 0; i < static_cast<int>(waveList.size()); ++i)
            generated.push_back(generator.Generate(i));
        // The authored list gives only the number of waves here; its contents are replaced by
        // generated ones.
        waveList = std::move(generated);
    }
    // Counts must begin at 0, since a wave is cleared when its count comes back down to 0.
    for (Wave& w : waveList) w.activeUnitCount = 0;
    // The first wave's automatic start is a count-down like the later ones, so the spawn button
    // shows it; it runs whatever the count-down type, as nothing else would start the level. A level
    // being restored from a save has called its start off (not ready to spawn) before this runs: its
    // count-down comes when the restore ends.
    if (autoStart && readyToSpawn) StartSpawnCountDown(startTimer);
}

// ---- queries ------------------------------------------------------------------------------------

SpawnManager* SpawnManager::Live() { return instance.get(); }

bool SpawnManager::IsEndlessMode() { return Live() && Live()->endlessMode; }

// The factor for the current difficulty. A missing or negative entry gives 1, while 0 is taken as
// it stands.
float SpawnManager::GetRscGainOnClearedMultiplier() {
    const SpawnManager* sm = Live();
    const float* mul = sm ? GameSettings::ForDifficulty(sm->rscGainOnClearedMulByDifficulty) : nullptr;
    return mul && *mul >= 0 ? *mul : 1.0f;
}
int SpawnManager::GetTotalWaveCount() { return Live() ? static_cast<int>(Live()->waveList.size()) : 0; }

// Counts flags, so it still holds for endless waves whose sub-waves have been released.
int SpawnManager::GetClearedWaveCount() {
    if (!Live()) return 0;
    const auto& list = Live()->waveList;
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Wave& w) { return w.cleared; }));
}

int SpawnManager::GetCurrentWaveIndex() { return Live() ? Live()->currentWaveIdx : 0; }
float SpawnManager::GetTimeToNextWave() { return Live() ? Live()->timeToNextWave : 0; }

// The number is compared because WavePosition may answer 0 for a wave an endless list lacks. The
// pointer leads into waveList, which grows when an endless wave starts, so it must not be kept
// across that.
const Wave* SpawnManager::GetNextWave() {
    SpawnManager* sm = Live();
    if (!sm) return nullptr;
    const int next = sm->currentWaveIdx + 1;
    const int pos = sm->WavePosition(next);
    if (pos < 0 || sm->waveList[pos].waveIdx != next) return nullptr;
    return &sm->waveList[pos];
}

const Wave* SpawnManager::CurrentWave() {
    SpawnManager* sm = Live();
    if (!sm || sm->currentWaveIdx < 0) return nullptr;
    const int pos = sm->WavePosition(sm->currentWaveIdx);
    if (pos < 0 || sm->waveList[pos].waveIdx != sm->currentWaveIdx) return nullptr;
    return &sm->waveList[pos];
}

float SpawnManager::GetTimeToNextWaveRatio() {
    SpawnManager* sm = Live();
    if (!sm || sm->timeToNextWaveFull == 0) return 0; // no count-down armed yet: no bar, not NaN
    // With 8 of 10 seconds left this gives 0.8.
    return sm->timeToNextWave / sm->timeToNextWaveFull;
}

// Hands out the live list itself, so a caller's changes reach the manager, and creeps that spawn
// or die alter it while it is being walked.
std::vector<engine::Ref<Unit>>& SpawnManager::GetActiveUnitList() {
    if (SpawnManager* sm = Live()) return sm->activeUnitList;
    static std::vector<engine::Ref<Unit>> none;
    none.clear(); // a caller may have written into it
    return none;
}

// False for both count-down types, whose next wave can start by itself.
bool SpawnManager::IsBetweenWaves() {
    SpawnManager* sm = Live();
    return sm && sm->spawnCDType == _SpawnCDType::None && !sm->spawning && sm->activeUnitList.empty();
}

bool SpawnManager::OnFinalWave() {
    SpawnManager* sm = Live();
    // Compares the wave started last, not the one being cleared, so an earlier wave may still have
    // creeps when this is true.
    return sm && sm->currentWaveIdx >= static_cast<int>(sm->waveList.size()) - 1;
}

std::vector<Unit*> SpawnManager::GetUnitsWithinRange(const Unit& srcUnit, float range, int tgtGroup) {
    return GetUnitsWithinRange(srcUnit.GetPos(), range, tgtGroup);
}

std::vector<Unit*> SpawnManager::GetUnitsWithinRange(const glm::vec3& pos, float range, int tgtGroup) {
    std::vector<Unit*> result;
    GetUnitsWithinRange(pos, range, tgtGroup, result);
    return result;
}

void SpawnManager::GetUnitsWithinRange(const glm::vec3& pos, float range, int tgtGroup,
                                       std::vector<Unit*>& out) {
    // Emptied before the manager is looked up, so a reused buffer never returns old creeps.
    out.clear();
    SpawnManager* sm = Live();
    if (!sm) return;
    // The grid answers exactly the walk over activeUnitList, in its order, without the far creeps.
    UnitGrid::Creeps().Answer(sm->activeUnitList, sm->totalCreepCount, pos, range, tgtGroup, out);
}

// ---- starting waves -----------------------------------------------------------------------------

void SpawnManager::Spawn() {
    if (SpawnManager* sm = Live()) sm->_Spawn();
}

void SpawnManager::_Spawn() {
    if (GameControl::IsGameOver() || !readyToSpawn) return;
    // A request by hand passes in three cases: the game has not begun; a count-down type is set
    // and waves are skippable; or there is no count-down type and no creep is left alive.
    bool allowed = !GameControl::HasGameStarted() || (spawnCDType != _SpawnCDType::None && skippable) ||
                   (spawnCDType == _SpawnCDType::None && activeUnitList.empty());
    if (allowed) SpawnNextWave();
}

void SpawnManager::SpawnNextWave() {
    // Warned about at start-up: a level without waves or without a starting path never begins.
    if (waveList.empty() || pathList.empty()) return;
    if (!GameControl::HasGameStarted()) GameControl::StartGame();
    // One wave spawns at a time: `spawning` and `subSpawning` are single fields of the manager,
    // and a second SpawnWave would overwrite the first one's count.
    if (spawning) return;
    // Past the last wave there is nothing to start (a resumed run or a late request).
    if (!endlessMode && currentWaveIdx + 1 >= static_cast<int>(waveList.size())) return;

    // Kept before the reset below, as the early-call bonus is paid on it. A count-down that ran
    // out leaves 0 or less and so pays nothing.
    const float secondsLeft = timeToNextWave;
    // Closes manual starts until ReadyToSpawn opens them again; the -1 below stops FixedUpdate
    // from counting.
    readyToSpawn = false;
    timeToNextWaveFull = -1;
    timeToNextWave = -1;
    currentWaveIdx += 1;
    if (endlessMode) {
        // The previous wave is released here if it has been cleared; if its creeps are still
        // alive, ClearWave releases it later. The number is checked because position 0 may be a
        // different wave.
        const int past = WavePosition(currentWaveIdx - 1); // 0 when there is none
        if (past >= 0 && waveList[past].waveIdx == currentWaveIdx - 1 && waveList[past].cleared)
            ReleasePlayedWave(waveList[past]);
        // Starting wave 0 with waves 0 and 1 in the list adds wave 2. The list may move in memory,
        // so references into it taken earlier are dead after this.
        waveList.push_back(generator.Generate(currentWaveIdx + 2));
    }

    int pos = WavePosition(currentWaveIdx);
    StartRoutine(SpawnWave(pos < 0 ? 0 : pos));
    PayEarlyCallBonus(secondsLeft);
    Zelvorn::OnNewWave(currentWaveIdx + 1);
    AudioManager::OnNewWave();
}

// ---- early call ---------------------------------------------------------------------------------

std::vector<float> SpawnManager::EarlyCallBonusFor(float secondsLeft) const {
    std::vector<float> bonus;
    // Written as a negation so that NaN ends here along with 0 and the -1 of a stopped count-down.
    if (!(secondsLeft > 0)) return bonus;
    // One entry per resource type, in order; a rate of 0 or less still adds a 0 so that later
    // types keep their index. A rate of 0.5 with 8 seconds left gives 4.
    for (float perSecond : earlyCallBonusPerSecond)
        bonus.push_back(perSecond > 0 ? perSecond * secondsLeft : 0);
    return bonus;
}

int SpawnManager::GetEarlyCallBonusTotal() {
    SpawnManager* sm = Live();
    if (!sm) return 0;
    int total = 0;
    // Adds up the amounts over all resource types, stopping at the limit of int instead of
    // wrapping round.
    for (int paid : sm->earlyCallBonusPaid) total = SaturatingInt::Add(total, paid);
    return total;
}

void SpawnManager::PayEarlyCallBonus(float secondsLeft) {
    std::vector<float> bonus = EarlyCallBonusFor(secondsLeft);
    if (std::none_of(bonus.begin(), bonus.end(), [](float b) { return b > 0; })) return;
    if (RscManager::GetResourceList().empty()) return; // no one to pay
    RscManager::MatchRscList(bonus, 0.0f);
    RscManager::GainRsc(bonus, RscManager::_GainType::Generic); // leaves the amounts after perk modifiers
    // Only ever grows, so the sums of earlier calls are kept.
    earlyCallBonusPaid.resize(std::max(earlyCallBonusPaid.size(), bonus.size()), 0);
    std::string text;
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        // Read after GainRsc, so that the recorded sum and the text show the modified amounts; a
        // share that rounds to 0 is left out of both.
        const int paid = engine::Math::RoundToInt(bonus[i]);
        if (paid == 0) continue;
        earlyCallBonusPaid[i] = SaturatingInt::Add(earlyCallBonusPaid[i], paid);
        text += " +" + std::to_string(paid) + " " + RscManager::GetRscName(static_cast<int>(i));
    }
    // Only the text depends on a path to show it at; the bonus has been paid by now.
    if (text.empty() || pathList.empty() || !pathList[0]) return;
    Zelvorn::TextOverlay("Early call" + text, pathList[0]->GetSpawnPoint());
}

// Finds a wave's place in waveList. An endless list is searched by number, and a number it lacks
// gives 0 instead of -1 unless the list is empty, so a caller that needs exactly that wave must
// compare waveIdx itself. Otherwise the number is the position, or -1 outside the list.
int SpawnManager::WavePosition(int waveIdx) const {
    if (endlessMode) {
        for (std::size_t i = 0; i < waveList.size(); ++i)
            if (waveList[i].waveIdx == waveIdx) return static_cast<int>(i);
        return waveList.empty() ? -1 : 0;
    }
    return waveIdx >= 0 && waveIdx < static_cast<int>(waveList.size()) ? waveIdx : -1;
}

// Waves and sub-waves are named by list position: a routine must not hold a reference into
// waveList across a wait.
engine::Routine SpawnManager::SpawnWave(int wavePos) {
    spawning = true;
    int waveIdx = waveList[wavePos].waveIdx;
    engine::Log::Info("Spawning wave-" + std::to_string(waveIdx));

    int subCount = static_cast<int>(waveList[wavePos].subWaveList.size());
    // Set to the full count before any sub-wave routine starts. Each one takes 1 off when it ends,
    // and a skipped sub-wave does so at once; the wait below ends at 0.
    subSpawning = subCount;
    for (int i = 0; i < subCount; ++i) {
        if (!waveList[wavePos].subWaveList[i].prefab) {
            subSpawning -= 1;
            engine::Log::Warning(NameOf(*this) + ": wave-" + std::to_string(waveIdx) + " sub-wave " +
                                 std::to_string(i) + " has no creep template assigned; skipped");
            continue;
        }
        StartRoutine(SpawnSubWave(wavePos, i));
    }

    while (subSpawning > 0) co_await engine::NextStep{};

    // The reference is taken only now, after the last wait of this routine.
    Wave& wave = waveList[wavePos];
    // Set before the count is tested. Until then CreepDestroyed leaves an empty wave alone, so
    // killing the first creeps while others are still to come does not clear it.
    wave.spawned = true;
    // Its creeps may all be gone already (or it had none): nothing else would ever clear it.
    if (wave.activeUnitCount <= 0 && !wave.cleared) ClearWave(wavePos);

    // This type counts from the end of spawning, whether or not creeps are alive, and ClearWave
    // leaves it alone; after the final wave nothing is armed.
    if (spawnCDType == _SpawnCDType::Spawned && !OnFinalWave()) {
        ArmCountDown(waveList[wavePos]);
        if (skippable) ReadyToSpawn();
    }
    engine::Log::Info("Done spawning wave-" + std::to_string(waveIdx));
    spawning = false;
}

engine::Routine SpawnManager::SpawnSubWave(int wavePos, int subWaveIdx) {
    co_await engine::Seconds{waveList[wavePos].subWaveList[subWaveIdx].delay};

    SubWave& sub = waveList[wavePos].subWaveList[subWaveIdx];
    // The random path is stored in the sub-wave, so all its creeps take the same one.
    if (!sub.path && !pathList.empty())
        sub.path = pathList[engine::Random::Range(0, static_cast<int>(pathList.size()))];
    if (!sub.path) {
        engine::Log::Warning(NameOf(*this) + ": wave-" + std::to_string(waveList[wavePos].waveIdx) +
                             " sub-wave " + std::to_string(subWaveIdx) + " has no path to spawn on; skipped");
        // Each way out of this routine has to take 1 off, or SpawnWave would wait for ever.
        subSpawning -= 1;
        co_return;
    }

    int count = sub.spawnCount;
    for (int i = 0; i < count; ++i) {
        // Fetched again for each creep, because a wait lies between two rounds and the list may
        // have moved during it.
        SubWave& s = waveList[wavePos].subWaveList[subWaveIdx];
        if (!s.prefab || !s.path) break; // the template or path went away while waiting
        UnitCreep* creep = SpawnUnit(*s.prefab, waveList[wavePos].waveIdx, *s.path, &s);
        // A creep that could not be made is not counted, since no report of its removal would ever
        // lower the count.
        if (creep) {
            AddActiveUnit(*creep);
            waveList[wavePos].activeUnitCount += 1;
        }
        // No wait after the last creep: 5 creeps with a spacing of 2 seconds take 8 seconds, not
        // 10.
        if (i + 1 < count) co_await engine::Seconds{s.spacing};
    }
    subSpawning -= 1;
}

UnitCreep* SpawnManager::SpawnUnit(UnitCreep& prefab, int waveIdx, Path& path, const SubWave* subWave) {
    engine::GameObject* obj =
        ObjectPoolManager::Spawn(&prefab.gameObject(), path.GetSpawnPoint(), glm::quat(1, 0, 0, 0));
    UnitCreep* creep = obj ? obj->GetComponent<UnitCreep>() : nullptr;
    if (!creep) return nullptr;

    // Resets come before the overrides because a pooled object may carry values from earlier use,
    // and the resource product below reads the creep's own gains.
    creep->ResetHP();
    creep->ResetSH();
    creep->ResetSpeed();
    creep->ResetRscGainOnDestroy();

    float hp = -1, sh = -1, spd = -1;
    const std::vector<int>* rsc = nullptr;
    // Declared out here because `rsc` may point to it until SetRscGainOnDestroy is called.
    std::vector<int> rscProduct;
    if (subWave) {
        float m = HitPointManager::GetMultiplier();
        const Stats& base = creep->statsList.empty() ? Stats() : creep->statsList[0];
        // Sub-wave values are either factors on the creep's first stats or plain values. With a
        // multiplier of 1.2, HP 1.5 on a base of 200 gives 360 as a factor, while HP 150 as a
        // plain value gives 180. The multiplier touches HP only. Values of 0 or below leave -1 in
        // place in both modes.
        if (IsOverrideMultiplier()) {
            if (subWave->HP > 0) {
                hp = subWave->HP * base.hp;
                if (hp > 0) hp *= m;
            }
            if (subWave->SH > 0) sh = subWave->SH * base.sh;
            if (subWave->speed > 0) spd = subWave->speed * base.speed;
            if (subWave->overrideRscGain) {
                // The shorter list sets the length, so neither is read past its end.
                std::size_t n = std::min(creep->rscGainOnDestroyed.size(), subWave->rscGain.size());
                for (std::size_t i = 0; i < n; ++i)
                    rscProduct.push_back(creep->rscGainOnDestroyed[i] * subWave->rscGain[i]);
                rsc = &rscProduct;
            }
        } else {
            if (subWave->HP > 0) hp = m * subWave->HP;
            if (subWave->SH > 0) sh = subWave->SH;
            if (subWave->speed > 0) spd = subWave->speed;
            if (subWave->overrideRscGain) rsc = &subWave->rscGain;
        }
    }
    creep->SetHP(hp);
    creep->SetSH(sh);
    creep->SetSpeed(spd);
    creep->SetRscGainOnDestroy(rsc);

    creep->Init(waveIdx, &path, -1, -1, true, false, nullptr, nullptr);

    // The same counter numbers creeps in SubUnitSpawned, so spawned creeps and sub-units do not
    // share an instanceID.
    totalCreepCount += 1;
    creep->instanceID = totalCreepCount;
    return creep;
}

// ---- count-down ---------------------------------------------------------------------------------

void SpawnManager::FixedUpdate() {
    if (instance.get() != this) return;
    // Before the game has started the count-down runs under any type, so that an automatic first
    // wave works with type None too.
    const bool counting = spawnCDType != _SpawnCDType::None || !GameControl::HasGameStarted();
    if (!counting || GameControl::IsGameOver() || timeToNextWave <= 0) return;
    timeToNextWave -= engine::Time::fixedDeltaTime;
    // Fires once per count-down: a value at or below 0 makes the next step return early.
    if (timeToNextWave <= 0) SpawnNextWave();
}

void SpawnManager::ArmCountDown(const Wave& wave) {
    // With skippable waves a duration of 0 or less is passed on as it is; FixedUpdate does not run
    // it, and the next wave waits for a start by hand.
    float duration = wave.timeToNextWave;
    if (duration <= 0 && !skippable) {
        // Nobody may start the next wave by hand and a count-down of 0 never runs: start it next step.
        engine::Log::Warning(NameOf(*this) + ": wave-" + std::to_string(wave.waveIdx) +
                             " has timeToNextWave " + std::to_string(duration) +
                             " and waves are not skippable; the next wave starts at once");
        duration = engine::Time::fixedDeltaTime;
    }
    StartSpawnCountDown(duration);
}

void SpawnManager::StartSpawnCountDown(float duration) {
    timeToNextWaveFull = duration;
    timeToNextWave = duration;
    Zelvorn::OnSpawnCountDown();
}

// Sets both values as StartSpawnCountDown does, but without announcing a count-down.
void SpawnManager::SetTimeToNextWave(float value) {
    timeToNextWaveFull = value;
    timeToNextWave = value;
}

void SpawnManager::ReadyToSpawn() {
    readyToSpawn = true;
    Zelvorn::OnEnableSpawn();
}

// ---- reports from creeps ------------------------------------------------------------------------

void SpawnManager::AddActiveUnit(Unit& unit) {
    // Touches the list only; the wave's activeUnitCount is raised by the caller, as SpawnSubWave
    // does.
    if (SpawnManager* sm = Live()) sm->activeUnitList.push_back(&unit);
}

void SpawnManager::StepLiveCreeps() {
    SpawnManager* sm = Live();
    // The creeps are stepped at most once per fixed step, however often this is called.
    if (!sm || sm->creepsSteppedOn == engine::Time::fixedStepCount) return;
    sm->creepsSteppedOn = engine::Time::fixedStepCount;
    // Walks a copy, because a creep's step may add units to activeUnitList or remove them. Units
    // added during the pass are not stepped in it.
    sm->stepList.assign(sm->activeUnitList.begin(), sm->activeUnitList.end());
    for (const engine::Ref<Unit>& ref : sm->stepList)
        if (UnitCreep* creep = ref ? ref->GetCreep() : nullptr; creep && creep->DueThisStep()) creep->Step();
    sm->stepList.clear();
}

// Takes a unit off the list without lowering its wave's count or clearing the wave; CreepDestroyed
// does the full accounting.
void SpawnManager::RemoveActiveUnit(Unit& unit) {
    SpawnManager* sm = Live();
    if (!sm) return;
    auto& list = sm->activeUnitList;
    auto it = std::find(list.begin(), list.end(), &unit);
    if (it != list.end()) list.erase(it);
}

// Books a creep that was not made by SpawnUnit into the wave named by its waveIdx, which then
// stays open until this creep is gone too. For a creep split off from a dying one, the call must
// come before the parent's CreepDestroyed, or the count could reach 0 and clear the wave in
// between.
void SpawnManager::SubUnitSpawned(UnitCreep& creep) {
    SpawnManager* sm = Live();
    if (!sm) return;
    sm->activeUnitList.push_back(&creep);
    sm->totalCreepCount += 1;
    creep.instanceID = sm->totalCreepCount;
    int pos = sm->WavePosition(creep.waveIdx);
    if (pos < 0) return;
    Wave& wave = sm->waveList[pos];
    wave.activeUnitCount += 1;
    if (wave.cleared) engine::Log::Warning("Spawning subwave for cleared wave?");
}

void SpawnManager::ClearCleanWaveFlag(int waveIdx) {
    SpawnManager* sm = Live();
    if (!sm) return;
    int pos = sm->WavePosition(waveIdx);
    if (pos >= 0) sm->waveList[pos].clean = false;
}

void SpawnManager::CreepDestroyed(UnitCreep& creep, bool reachDest) {
    SpawnManager* sm = Live();
    if (!sm) return;
    auto& list = sm->activeUnitList;
    // Being in the list is the proof that a creep still counts, so a second report for the same
    // creep stops here.
    auto it = std::find(list.begin(), list.end(), &creep);
    if (it == list.end()) {
        // Already removed (or never spawned here): counting it again would clear its wave early.
        engine::Log::Warning(NameOf(*sm) + ": removal of creep '" + creep.gameObject().name + "' (" +
                             std::to_string(creep.instanceID) + ") that is not alive; ignored");
        return;
    }
    list.erase(it);

    int pos = sm->WavePosition(creep.waveIdx);
    if (pos < 0) return;
    Wave& wave = sm->waveList[pos];
    if (reachDest) wave.clean = false;
    wave.activeUnitCount -= 1;
    // While the wave is still spawning, a count of 0 means nothing yet; SpawnWave makes the same
    // test when it has finished.
    if (!wave.spawned || wave.activeUnitCount > 0) return;
    if (wave.cleared) {
        engine::Log::Warning("Error? Wave already cleared?");
        return;
    }
    sm->ClearWave(pos);
}

void SpawnManager::ClearWave(int wavePos) {
    Wave& wave = waveList[wavePos];
    AudioManager::OnWaveCleared();
    wave.Cleared();
    engine::Log::Info("Wave-" + std::to_string(wave.waveIdx) + " cleared");
    SaveTrigger(); // after the rewards, before the count-down or the level's end
    // The newest wave keeps its lists for now; SpawnNextWave releases them when the following wave
    // starts. Only the lists go, so timeToNextWave can still be read below.
    if (endlessMode && wave.waveIdx < currentWaveIdx) ReleasePlayedWave(wave);

    if (endlessMode || !OnFinalWave()) {
        // Type None waits for a start by hand, type Cleared arms its count-down here, and type
        // Spawned had that done by SpawnWave.
        switch (spawnCDType) {
        case _SpawnCDType::None: ReadyToSpawn(); break;
        case _SpawnCDType::Cleared:
            if (skippable) ReadyToSpawn();
            ArmCountDown(waveList[wavePos]);
            break;
        case _SpawnCDType::Spawned: break;
        }
        return;
    }
    // The last wave can be cleared before an earlier one: if wave 4 is done while wave 3 still has
    // a creep, the game ends only when wave 3 is cleared.
    bool all = std::all_of(waveList.begin(), waveList.end(), [](const Wave& w) { return w.cleared; });
    if (all) GameControl::EndGame();
}

// At the end of the step, so that the file holds the state the next step starts from.
void SpawnManager::SaveTrigger() {
    // The save manager is looked up when the deferred call runs, not when it is requested, as it
    // may be gone by then.
    engine::Engine::AtStepEnd([] {
        if (TowerSaveManager::Instance()) TowerSaveManager::SaveGame();
    });
}

void SpawnManager::ResetForTests() { instance = nullptr; }

} // namespace Zelvorn

// These file-level objects are built during static initialisation, so the component type, the test
// reset and the creep queries are registered without an explicit call.
static const Zelvorn::GameRegistration kSpawnManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::SpawnManager>};
static const Zelvorn::StaticReset kSpawnManagerReset{Zelvorn::SpawnManager::ResetForTests};
// The cast picks one of the GetUnitsWithinRange overloads, since the bare name would be ambiguous.
static const Zelvorn::CreepQueries::Plug kSpawnManagerCreepQueries{
    static_cast<Zelvorn::CreepQueries::WithinRange>(&Zelvorn::SpawnManager::GetUnitsWithinRange),
    &Zelvorn::SpawnManager::IsBetweenWaves};
