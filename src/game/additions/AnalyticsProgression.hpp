// AnalyticsProgression: reports the level's progression to the analytics client - a start when a
// new wave starts, a completion when the latest started wave is cleared, one failure when life runs
// out, and at the end of the scene a completion of the last wave on a win or a failure when the
// player leaves a running level. Every event carries "Level_<n>", "Wave_<n>" and "Difficulty_<n>";
// a wave number of 0 or less is not reported. Choices: the end of the level is also reported at the
// game-over event (a win's last completion, a loss's failure), so a run that stops in that frame
// still has it; the end-of-scene report uses the game state last seen (kept each frame and at that
// event), since the level controller may leave with the scene before this component does.
// At the game-over event the level's statistics (LevelStatistics) follow as one figures event, with
// the wave number of the last wave started, complete for a win and failed for a loss.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Analytics.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <string_view>
#include <vector>

namespace Zelvorn {

class AnalyticsProgression : public engine::Component {
    ENGINE_COMPONENT(AnalyticsProgression)
public:
    int lastWave = -1; // 0-based index of the latest wave reported as started
    bool hasFailed = false;
    std::vector<int> completedWaves; // 0-based

    template <class Ar> void Fields(Ar&) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // For binding in the scene; the game does not call them.
    void TrackPlayerFail(int waveNumber);
    void TrackWaveComplete(int waveNumber);

    // The number after "level_" in a scene name; -1 for a name of another form.
    static int LevelNumberOf(std::string_view sceneName);

private:
    struct SeenState {
        bool started = false;
        bool over = false;
        bool won = false;
        int waveCount = 0;
    };
    SeenState seen_;
    int levelNumber_ = -1;
    bool statisticsReported_ = false;

    void See();
    void OnGameOver(bool playerWon);
    void ReportStatistics(bool playerWon);
    void ReportWaves();   // the latest started wave's start and completion
    void CompleteLevel(); // the last wave's completion, once
    bool IsCompleted(int waveIdx) const;
    void Report(engine::ProgressionStatus status, int waveNumber) const;
};

} // namespace Zelvorn
