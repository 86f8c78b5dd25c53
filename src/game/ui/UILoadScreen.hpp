// UILoadScreen: the in-level screen from which the player restarts the level or resumes it at any
// wave that has a save file on the current difficulty. One wave button per wave of the level; a wave
// without a save is dimmed and ignores clicks, wave 1 always restarts. While it is open the game is
// frozen (the screens' shared freeze); closing it returns to the pause screen at the time scale it
// found.
// Choices:
// - The wave buttons form a grid of `columns` per row from the first wave button's place, `cellStep`
//   apart; a level with more rows than `visibleRows` scrolls by rows (mouse wheel or the two scroll
//   buttons). A wave with no button of its own in the scene gets a copy of the first one, so a level
//   of any length has a button per wave.
// - A wave counts as saved when its file is there (listed by name; none is read to draw the buttons).
//   A file that does not load is set aside when its button is pressed, and its button dims then.
// - Resume is offered only while the level is not over. A wave whose file cannot be loaded keeps
//   the screen open, its button dimmed, instead of hiding it over a frozen game; a load that starts
//   hides the screen and leaves the game frozen until the reloaded level resumes.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/ui/UIObject.hpp"
#include "game/ui/UIScreen.hpp"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class TowerSaveManager;

class UILoadScreen : public UIScreen {
    ENGINE_COMPONENT(UILoadScreen)
public:
    static constexpr int kSceneWaveButtons = 30;

    // scene objects of the buttons
    engine::Ref<engine::GameObject> buttonResumeObj;
    engine::Ref<engine::GameObject> buttonRestartObj;
    engine::Ref<engine::GameObject> buttonCloseObj;
    std::array<engine::Ref<engine::GameObject>, kSceneWaveButtons> buttonWaveObj; // "buttonWave1" ...
    engine::Ref<engine::GameObject> buttonScrollUpObj;                            // optional
    engine::Ref<engine::GameObject> buttonScrollDownObj;                          // optional

    // grid
    int columns = 10;
    int visibleRows = 3;
    glm::vec2 cellStep{64, 64}; // x to the right, y downwards, canvas units
    int scrollRow = 0;          // first row in view

    UIButton buttonResume;
    UIButton buttonRestart;
    UIButton buttonClose;
    std::vector<UIButton> waveButtons; // waveButtons[n - 1] is wave n's; at least the scene's 30 slots

    static inline engine::Ref<UILoadScreen> instance;
    engine::Ref<TowerSaveManager> towerSaveManager;
    float cachedTimeScale = 1;
    glm::vec4 uncompletedColor{0.6f, 0.4f, 0.2f, 1};
    glm::vec4 originalColor{1.0f};

    template <class Ar> void Fields(Ar& ar) {
        ar("buttonResume", buttonResumeObj);
        ar("buttonRestart", buttonRestartObj);
        ar("buttonClose", buttonCloseObj);
        for (int i = 0; i < kSceneWaveButtons; ++i) {
            const std::string key = "buttonWave" + std::to_string(i + 1);
            ar(key.c_str(), buttonWaveObj[i]);
        }
        ar("buttonScrollUp", buttonScrollUpObj);
        ar("buttonScrollDown", buttonScrollDownObj);
        ar("columns", columns);
        ar("visibleRows", visibleRows);
        ar("cellStep", cellStep);
        ar("uncompletedColor", uncompletedColor);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void _Show(float duration) override;
    void _Hide(float duration) override;

    static void Show();
    static void Hide();
    static bool IsShowing();
    static void RefreshButtonColors();

    void OnResumeButton();
    void OnRestartButton();
    void OnbuttonCloseButton();
    // Wave 1 restarts the level; any other wave loads its save.
    void OnWaveButton(int waveNumber);
    void LoadWave(int waveNumber);
    bool IsWaveCompleted(int levelNumber, int waveNumber) const;
    static int GetCurrentLevelNumber();

    void UpdateButtonColors();
    void Scroll(int rows);

    static void ResetForTests() { instance.Reset(); }

private:
    bool started_ = false;
    bool shown_ = false;
    glm::vec2 gridOrigin_{0.0f};

    engine::Routine DelayedSetUp();
    void SetWaveButton(int waveNumber, engine::GameObject* obj);
    void EnsureWaveButtons(int count);
    void LayOut(int waveCount);
    void UpdateButtonColor(UIButton& button, int waveNumber, const std::vector<int>& saved);
    int RowCount(int waveCount) const;
};

} // namespace Zelvorn
