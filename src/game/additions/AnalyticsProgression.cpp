/*
 * Turns the state of the running level into analytics events. Update polls the waves each frame,
 * the game-over event reports the ending at once, and OnDestroy covers what is left from the state
 * last copied by See. These paths overlap, so lastWave, completedWaves, hasFailed and
 * statisticsReported_ record what has already been sent.
 */
#include "game/additions/AnalyticsProgression.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/LevelStatistics.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace Zelvorn {

using engine::ProgressionStatus;

void AnalyticsProgression::Awake() {
    levelNumber_ = LevelNumberOf(engine::SceneManager::GetActiveScene().name());
}

void AnalyticsProgression::OnEnable() { Zelvorn::onGameOverE.Add(this, &AnalyticsProgression::OnGameOver); }
void AnalyticsProgression::OnDisable() {
    Zelvorn::onGameOverE.Remove(this, &AnalyticsProgression::OnGameOver);
}

int AnalyticsProgression::LevelNumberOf(std::string_view sceneName) {
    constexpr std::string_view prefix = "level_";
    if (!sceneName.starts_with(prefix) || sceneName.size() == prefix.size()) return -1;
    // The whole rest of the name must be a number: "level_12" gives 12, while "level_12b" stops at
    // the b, so end differs from last and the result is -1.
    int value = -1;
    const char* first = sceneName.data() + prefix.size();
    const char* last = sceneName.data() + sceneName.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last ? value : -1;
}

void AnalyticsProgression::See() {
    // Without a GameControl the values seen earlier stay as they are, which is what OnDestroy
    // relies on when the scene is being torn down.
    if (GameControl::instance) {
        seen_.started = GameControl::HasGameStarted();
        seen_.over = GameControl::IsGameOver();
        seen_.won = GameControl::HasPlayerWon();
    }
    if (SpawnManager::instance) seen_.waveCount = SpawnManager::GetTotalWaveCount();
}

// Reported at once as well as each frame: a run may stop in the frame in which the level ends.
void AnalyticsProgression::OnGameOver(bool playerWon) {
    See();
    // The event itself settles the outcome, whatever GameControl showed in See just before.
    seen_.over = true;
    seen_.won = playerWon;
    // Comes before the hasFailed test, so a level whose failure has already been reported still
    // sends its statistics.
    if (seen_.started) ReportStatistics(playerWon);
    if (!seen_.started || hasFailed) return;
    if (playerWon) {
        // Sends a wave start that Update has not seen yet before the final completion goes out. If
        // the last wave is completed here, CompleteLevel finds it in the list and adds nothing.
        ReportWaves();
        CompleteLevel();
    } else if (GameControl::GetLife() <= 0) {
        TrackPlayerFail(lastWave + 1);
    }
}

void AnalyticsProgression::ReportStatistics(bool playerWon) {
    if (statisticsReported_ || !LevelStatistics::instance) return;
    statisticsReported_ = true;
    // With no wave started the index is taken as -1 and this sends "Wave_0", whereas Report drops
    // such a number.
    engine::Analytics::ReportFigures(playerWon ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                     "Level_" + std::to_string(levelNumber_),
                                     "Wave_" +
                                         std::to_string(std::max(0, SpawnManager::GetCurrentWaveIndex() + 1)),
                                     "Difficulty_" + std::to_string(GameSettings::Difficulty),
                                     LevelStatistics::Current(playerWon).ToJson());
}

void AnalyticsProgression::Update() {
    See();
    if (hasFailed || !GameControl::HasGameStarted()) return;
    if (GameControl::IsGameOver() && GameControl::GetLife() <= 0) {
        TrackPlayerFail(lastWave + 1);
        return;
    }
    ReportWaves();
}

void AnalyticsProgression::ReportWaves() {
    // Only the newest index counts: going from 1 to 3 between two calls reports the start of wave
    // 4 and none for wave 3.
    if (SpawnManager::GetCurrentWaveIndex() > lastWave) {
        lastWave = SpawnManager::GetCurrentWaveIndex();
        Report(ProgressionStatus::Start, lastWave + 1);
    }
    // Only the latest started wave is looked at: one cleared after a later one started goes unreported.
    SpawnManager* sm = SpawnManager::instance.get();
    if (!sm || lastWave < 0 || lastWave >= static_cast<int>(sm->waveList.size())) return;
    if (sm->waveList[lastWave].cleared && !IsCompleted(lastWave)) {
        completedWaves.push_back(lastWave);
        Report(ProgressionStatus::Complete, lastWave + 1);
    }
}

void AnalyticsProgression::CompleteLevel() {
    // A count of 10 gives index 9, reported as wave 10; a count of 0 gives -1 and nothing is sent.
    const int last = seen_.waveCount - 1;
    if (last < 0 || IsCompleted(last)) return;
    completedWaves.push_back(last);
    Report(ProgressionStatus::Complete, last + 1);
}

void AnalyticsProgression::OnDestroy() {
    See();
    if (seen_.over && seen_.won)
        CompleteLevel();
    else if (seen_.started && !seen_.over && !hasFailed)
        Report(ProgressionStatus::Fail, lastWave + 1); // the player left a running level
}

void AnalyticsProgression::TrackPlayerFail(int waveNumber) {
    if (hasFailed) return;
    // Set before Report checks the number, so a failure with lastWave still -1, which is wave 0,
    // sends nothing but still uses up the single failure.
    hasFailed = true;
    Report(ProgressionStatus::Fail, waveNumber);
}

void AnalyticsProgression::TrackWaveComplete(int waveNumber) {
    Report(ProgressionStatus::Complete, waveNumber);
}

bool AnalyticsProgression::IsCompleted(int waveIdx) const {
    return std::ranges::find(completedWaves, waveIdx) != completedWaves.end();
}

void AnalyticsProgression::Report(ProgressionStatus status, int waveNumber) const {
    if (waveNumber <= 0) return;
    engine::Analytics::ReportProgression(status, "Level_" + std::to_string(levelNumber_),
                                         "Wave_" + std::to_string(waveNumber),
                                         "Difficulty_" + std::to_string(GameSettings::Difficulty));
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kAnalyticsProgressionRegistration{
    engine::ComponentRegistry::Register<Zelvorn::AnalyticsProgression>};
