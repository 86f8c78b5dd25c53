// UILoadScreen: one button per wave of the level (a grid that scrolls past its rows), usable only
// with a save at the current difficulty, dimmed buttons ignoring clicks, wave 1 restarting, loads
// that start or fail, the time scale given back on closing, and the screen opened by a loss.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameSettings.hpp"
#include "game/saves/GameSaveData.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/waves/SpawnManager.hpp"

#include <filesystem>
#include <memory>

using namespace Zelvorn;

namespace {

// Tests compare these colours exactly. The first is what a usable button must still show, and the
// second has to equal the colour the screen gives an unusable one.
const glm::vec4 kButtonColour{0.2f, 0.5f, 0.9f, 1};
const glm::vec4 kDimmed{0.6f, 0.4f, 0.2f, 1};

// Builds the parts the tests read back: an Image whose colour shows the state, a Button that takes
// the clicks and a child Text for the wave number. Buttons are 56 wide and the grid steps by 64,
// which leaves a gap of 8.
engine::GameObject* MakeButton(const char* name, engine::Transform* parent) {
    engine::GameObject* obj = engine::CreateObject(name, parent);
    obj->AddComponent<engine::ui::RectTransform>()->sizeDelta = {56, 56};
    obj->AddComponent<engine::ui::Image>()->color = kButtonColour;
    obj->AddComponent<engine::ui::Button>();
    engine::GameObject* text = engine::CreateObject("Text", &obj->transform());
    text->AddComponent<engine::ui::RectTransform>();
    text->AddComponent<engine::ui::Text>()->text = "1";
    return obj;
}

// A test calls MakeLevel first, writes its saves, and then shows the screen, since the buttons are
// lit from the files found on showing. The saves belong to level 1, which matches the scene
// `level_1`, and difficulty 3 is the one the run is played on.
class LoadScreenTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::SceneManager::CreateScene("level_1");
    }

    // A level of `waves` waves (nothing spawns), with or without the save-file manager, and the
    // screen with the first `authored` wave buttons after its delayed set-up (hidden).
    void MakeLevel(int waves, bool withSaveManager = true, int authored = 1) {
        // Created ahead of the screen, which looks for the manager during its set-up and logs an
        // error when there is none.
        if (withSaveManager) engine::CreateObject("TowerSaveManager")->AddComponent<TowerSaveManager>();
        // The manager is filled before it joins its object, so its start-up already sees the right
        // number of waves.
        auto sm = std::make_unique<SpawnManager>();
        sm->waveList.resize(waves);
        engine::CreateObject("SpawnManager")->AddComponent(std::move(sm));
        MakeRscManager({0, 0});
        control = MakeGameControl([](GameControl& g) { g.life = 5; });

        engine::GameObject* root = engine::CreateObject("LoadScreen");
        root->SetActive(false); // configured before its start-up hooks, as a scene file does
        root->AddComponent<engine::ui::RectTransform>();
        screen = root->AddComponent<UILoadScreen>();
        screen->buttonResumeObj = MakeButton("Resume", &root->transform());
        screen->buttonRestartObj = MakeButton("Restart", &root->transform());
        screen->buttonCloseObj = MakeButton("Close", &root->transform());
        // Slots past `authored` stay empty. The screen makes copies for the waves that have no
        // button of their own.
        for (int i = 0; i < authored; ++i)
            screen->buttonWaveObj[i] =
                MakeButton(("Wave" + std::to_string(i + 1)).c_str(), &root->transform());
        // Only the first wave button is given a place. The grid is laid out from it, so the
        // positions expected in the tests all count from (-300, 100).
        screen->buttonWaveObj[0]->GetComponent<engine::ui::RectTransform>()->anchoredPosition = {-300, 100};
        root->SetActive(true);
        RunFrames(3, 0.0);
    }

    // A save file that the manager reads back, for `wave` on `difficulty`.
    static void WriteSave(int wave, int difficulty = 3) {
        // The path and the content are made from the same wave and difficulty, so the two always
        // agree. A failed assertion here ends only this helper and not the test that called it.
        GameSaveData save;
        save.levelNumber = 1;
        save.waveNumber = wave;
        save.difficulty = difficulty;
        save.totalWaves = 12;
        save.lives = 5;
        save.resources = {10, 0};
        ASSERT_TRUE(engine::Files::WriteAtomic(TowerSaveManager::GetSaveFilePath(1, wave, difficulty),
                                               save.ToJson()));
    }

    // Takes the wave number counted from 1, while the list counts from 0. The list is filled by
    // the screen's set-up, so call this only after MakeLevel.
    UIButton& Wave(int n) { return screen->waveButtons[n - 1]; }
    // Calls the button's handler directly, whatever its state, so ignoring a click while dimmed is
    // left to the button itself.
    static void Click(UIButton& b) { b.button->OnPointerClick({}); }
    bool Active(int n) { return Wave(n).rootObj->activeSelf(); }

    GameControl* control = nullptr;
    UILoadScreen* screen = nullptr;
};

} // namespace

// Covers a scene with more buttons than waves, where 13 to 30 must stay hidden, and one with a
// single button that has to be copied 44 times. Wave 12 has index 11, which in rows of 10 is one
// step right and one step down from the first place.
TEST_F(LoadScreenTest, ALevelShowsOneButtonPerWaveAndAGridPastItsRowsScrolls) {
    MakeLevel(12, true, /*authored=*/30);
    UILoadScreen::Show();
    EXPECT_TRUE(screen->gameObject().activeSelf());
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(Active(n), n <= 12) << "button " << n;
    EXPECT_EQ(Wave(12).rectT->anchoredPosition, glm::vec2(-300 + 64, 100 - 64)) << "row 2, column 2";

    // Starts a second level inside the same test. Pointers into the first level must not be used
    // until MakeLevel has set them again.
    TearDown();
    SetUp();
    MakeLevel(45); // 5 rows of 10, 3 in view; one button in the scene, copies for the rest
    UILoadScreen::Show();
    ASSERT_EQ(screen->waveButtons.size(), 45u);
    // Gathers the active wave numbers in order, so the first and last entries give the range in
    // view.
    auto shown = [&] {
        std::vector<int> out;
        for (int n = 1; n <= 45; ++n)
            if (Active(n)) out.push_back(n);
        return out;
    };
    EXPECT_EQ(shown().front(), 1);
    EXPECT_EQ(shown().back(), 30);
    screen->Scroll(1);
    EXPECT_EQ(shown().front(), 11);
    EXPECT_EQ(shown().back(), 40);
    EXPECT_EQ(Wave(11).rectT->anchoredPosition, glm::vec2(-300, 100))
        << "the top row in view takes the first place";
    // With 5 rows and 3 in view the offset runs from 0 to 2. Here 1 + 5 stops at 2, which shows 21
    // to 45 with a half-filled last row, and below 2 - 9 stops at 0.
    screen->Scroll(5);
    EXPECT_EQ(shown().front(), 21);
    EXPECT_EQ(shown().back(), 45);
    EXPECT_EQ(Wave(45).label->text, "45");
    screen->Scroll(-9);
    EXPECT_EQ(shown().front(), 1);
}

// Wave 1 needs no save because it starts the level afresh. Time must run again after the click,
// unlike after loading a save, which leaves it at 0.
TEST_F(LoadScreenTest, WithoutSavesOnlyWave1IsUsableAndItRestartsTheLevel) {
    MakeLevel(12);
    UILoadScreen::Show();
    EXPECT_TRUE(Wave(1).button->interactable);
    EXPECT_EQ(Wave(1).button->target()->color, kButtonColour);
    for (int n = 2; n <= 12; ++n) {
        EXPECT_FALSE(Wave(n).button->interactable) << n;
        EXPECT_EQ(Wave(n).button->target()->color, kDimmed) << n;
    }
    engine::LogCapture log;
    Click(Wave(1));
    EXPECT_TRUE(log.Contains("Restart level"));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "level_1");
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// Files for other difficulties must not light a button, although they belong to the same level and
// their waves exist in it. The dimmed button is clicked first, while nothing has been started yet.
TEST_F(LoadScreenTest, SavesOfWaves2And3LightTheirButtonsAndADimmedButtonIgnoresClicks) {
    MakeLevel(12);
    WriteSave(2);
    WriteSave(3);
    WriteSave(4, 1); // Easy: not this run's difficulty
    WriteSave(5, 2);
    UILoadScreen::Show();
    for (int n : {2, 3}) {
        EXPECT_TRUE(Wave(n).button->interactable) << n;
        EXPECT_EQ(Wave(n).button->target()->color, kButtonColour) << n;
    }
    for (int n : {4, 5}) {
        EXPECT_FALSE(Wave(n).button->interactable) << n;
        EXPECT_EQ(Wave(n).button->target()->color, kDimmed) << n;
    }
    engine::LogCapture log;
    Click(Wave(4));
    EXPECT_FALSE(log.Contains("Loading Level"));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "");
    EXPECT_TRUE(UILoadScreen::IsShowing());

    // A usable wave starts the load: the level reloads and the game stays frozen until it resumes.
    Click(Wave(3));
    EXPECT_TRUE(log.Contains("Loading Level 1, Wave 3"));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "level_1");
    EXPECT_FALSE(UILoadScreen::IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 0);
}

TEST_F(LoadScreenTest, AWaveWhoseFileVanishedKeepsTheScreenOpenWithItsButtonDimmed) {
    MakeLevel(12);
    WriteSave(2);
    UILoadScreen::Show();
    ASSERT_TRUE(Wave(2).button->interactable);
    // Removed after the screen has listed the saves, so the button is still lit and the loss is
    // found only on the click.
    std::filesystem::remove(TowerSaveManager::GetSaveFilePath(1, 2, 3));
    engine::LogCapture log;
    Click(Wave(2));
    EXPECT_TRUE(log.Contains("No save file found for Level 1, Wave 2 on difficulty 3."));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "");
    EXPECT_TRUE(UILoadScreen::IsShowing());
    EXPECT_FALSE(Wave(2).button->interactable);
}

// Opening the screen lists the saves by name and reads none (an endless level keeps over a hundred):
// a damaged file lights its button, and pressing it reads the file, sets it aside and dims it.
TEST_F(LoadScreenTest, SavesAreListedByNameAndADamagedOneIsFoundWhenItsWaveIsPressed) {
    MakeLevel(12);
    WriteSave(2);
    const std::string damaged = TowerSaveManager::GetSaveFilePath(1, 3, 3);
    // The name is that of a proper save and only the content is broken, which is why the listing
    // cannot tell it from a good one.
    ASSERT_TRUE(engine::Files::WriteAtomic(damaged, "{ not a save"));
    engine::LogCapture log;
    UILoadScreen::Show();
    EXPECT_FALSE(log.Contains("Error initiating game load")) << "nothing read to show the buttons";
    EXPECT_TRUE(Wave(2).button->interactable);
    EXPECT_TRUE(Wave(3).button->interactable);

    Click(Wave(3));
    EXPECT_TRUE(log.Contains("Error initiating game load"));
    // The broken file is kept under a new name, so it no longer counts as a save for wave 3. The
    // good save of wave 2 is untouched by this.
    EXPECT_TRUE(std::filesystem::exists(damaged + ".damaged"));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "");
    EXPECT_TRUE(UILoadScreen::IsShowing());
    EXPECT_FALSE(Wave(3).button->interactable);
    EXPECT_EQ(Wave(3).button->target()->color, kDimmed);
    EXPECT_TRUE(Wave(2).button->interactable);
}

TEST_F(LoadScreenTest, ClosingReturnsToThePauseScreenAtTheTimeScaleFoundAndResumeGoesBackToPlay) {
    MakeLevel(12);
    engine::GameObject* pauseObj = engine::CreateObject("PauseScreen");
    pauseObj->AddComponent<engine::ui::RectTransform>();
    pauseObj->AddComponent<UIPauseScreen>();
    RunFrames(1, 0.0);

    // A scale of 2 differs from both the frozen 0 and the normal 1, so a screen that merely reset
    // the time to 1 would be noticed.
    engine::Time::timeScale = 2;
    UIPauseScreen::Show();
    EXPECT_EQ(engine::Time::timeScale, 0);
    UIPauseScreen::Hide(); // the pause screen's load button
    // The order matters: hiding the pause screen first gives back the 2, and the load screen then
    // remembers that value. Opened while the pause screen still held the game, it would remember
    // 0.
    UILoadScreen::Show();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_FLOAT_EQ(screen->cachedTimeScale, 2);
    Click(screen->buttonClose);
    EXPECT_FALSE(UILoadScreen::IsShowing());
    EXPECT_TRUE(UIPauseScreen::IsActive());
    EXPECT_EQ(engine::Time::timeScale, 0) << "the pause screen holds the game";
    UIPauseScreen::Hide();
    EXPECT_EQ(engine::Time::timeScale, 2);

    UILoadScreen::Show();
    EXPECT_TRUE(screen->buttonResume.button->interactable);
    Click(screen->buttonResume);
    EXPECT_EQ(engine::Time::timeScale, 2);
    EXPECT_FALSE(UILoadScreen::IsShowing());

    UILoadScreen::Show();
    engine::LogCapture log;
    Click(screen->buttonRestart);
    EXPECT_TRUE(log.Contains("Restart level"));
}

// Losing 5 lives uses up all that MakeLevel gives, so the run is over. Resume has nothing to go
// back to and is shut, while the saved wave stays open as a way to go on.
TEST_F(LoadScreenTest, ALossOpensTheScreenWithoutResumeAndAWinDoesNot) {
    MakeLevel(12);
    WriteSave(2);
    GameControl::LostLife(5);
    EXPECT_TRUE(UILoadScreen::IsShowing());
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_FALSE(screen->buttonResume.button->interactable);
    EXPECT_TRUE(Wave(2).button->interactable);

    TearDown();
    SetUp();
    MakeLevel(12);
    GameControl::EndGame(); // with life left: a win, which goes to the menu
    EXPECT_FALSE(UILoadScreen::IsShowing());
    EXPECT_NE(engine::Time::timeScale, 0);
}

// The log is captured before the level is made, because the missing manager is reported during
// set-up. A matching save file does exist, so it is the absent manager that keeps wave 2 shut.
TEST_F(LoadScreenTest, WithoutTheSaveFileManagerOnlyWave1IsUsableAndLoadingIsRefused) {
    engine::LogCapture log;
    MakeLevel(12, /*withSaveManager=*/false);
    EXPECT_TRUE(log.Contains("TowerSaveManager not found in scene!"));
    WriteSave(2);
    UILoadScreen::Show();
    EXPECT_TRUE(Wave(1).button->interactable);
    EXPECT_FALSE(Wave(2).button->interactable);
    EXPECT_FALSE(screen->IsWaveCompleted(1, 2));
    // Called directly because the dimmed button would swallow the click, and the refusal inside
    // the load itself would never be reached.
    screen->LoadWave(2);
    EXPECT_TRUE(log.Contains("Cannot load game: TowerSaveManager not found"));
    EXPECT_EQ(engine::SceneManager::pendingScene(), "");
}
