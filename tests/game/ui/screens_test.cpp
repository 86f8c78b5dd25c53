// Pause and game-over screens as a level carries them: the freeze they share and give back in any
// order, the close button that needs life left, the result a finished level shows, the volume
// slider and the hand-over to the next scene.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"

#include <string>

using namespace Zelvorn;

namespace {

class ScreensTest : public testing_support::LevelTest {
protected:
    void Load() {
        engine::Resources::SetAssetsDir(testing_support::TestAssetsDir());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Screens", &error)) << error;
        RunFrames(2, 0.0); // game control sets the speed to 1 in its second frame
        ASSERT_TRUE(UIPauseScreen::instance && UIGameOverScreen::instance);
    }
    // Real time runs while game time may be frozen; 0.3 s covers a fade.
    void Settle() { RunFrames(15, 0.02); }

    static UIPauseScreen& Pause() { return *UIPauseScreen::instance; }
    static UIGameOverScreen& Over() { return *UIGameOverScreen::instance; }
    static bool Shown(UIScreen& s) { return s.gameObject().activeSelf() && s.canvasGroup->alpha == 1; }
};

TEST_F(ScreensTest, ScreensStartHiddenAndPauseGivesBackTheSpeedItFound) {
    Load();
    EXPECT_FALSE(Pause().gameObject().activeSelf());
    EXPECT_FALSE(Over().gameObject().activeSelf());

    engine::Time::timeScale = 2;
    UIPauseScreen::Show();
    EXPECT_EQ(engine::Time::timeScale, 0);
    Settle();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(Shown(Pause()));
    EXPECT_TRUE(UIPauseScreen::IsActive());

    Pause().buttonClose.button->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale, 2);
    Settle();
    EXPECT_FALSE(UIPauseScreen::IsActive());
}

TEST_F(ScreensTest, CloseButtonOnlyWhileLifeIsLeft) {
    struct Case {
        int life;
        bool closeShown;
    };
    for (const Case c : {Case{3, true}, Case{0, false}}) {
        SCOPED_TRACE(c.life);
        Load();
        GameControl::instance->life = c.life;
        UIPauseScreen::Show();
        EXPECT_EQ(Pause().buttonClose.IsActive(), c.closeShown);
    }
}

// Each screen holds the freeze on its own; game time comes back only when the last one closes, at
// the speed found before the first one opened, whatever the order of closing.
TEST_F(ScreensTest, OverlappingScreensShareOneFreeze) {
    for (const bool pauseClosesFirst : {true, false}) {
        SCOPED_TRACE(pauseClosesFirst);
        Load();
        engine::Time::timeScale = 1.5f;
        UIPauseScreen::Show();
        UIPauseScreen::Show(); // a second show must not record the frozen speed
        UIGameOverScreen::Show(true);
        Settle();
        if (pauseClosesFirst)
            UIPauseScreen::Hide();
        else
            UIGameOverScreen::Hide();
        EXPECT_EQ(engine::Time::timeScale, 0);
        if (pauseClosesFirst)
            UIGameOverScreen::Hide();
        else
            UIPauseScreen::Hide();
        EXPECT_EQ(engine::Time::timeScale, 1.5f);
        Settle();
        EXPECT_FALSE(Pause().gameObject().activeSelf());
        EXPECT_FALSE(Over().gameObject().activeSelf());
    }
}

// The end of the level fires the game-over event, which shows the screen; a won level stays until
// the player picks a button.
TEST_F(ScreensTest, EndOfLevelShowsTheResult) {
    struct Case {
        int life;
        const char* message;
        bool canContinue;
    };
    for (const Case c : {Case{4, "Level Completed", true}, Case{0, "Game Over", false}}) {
        SCOPED_TRACE(c.message);
        Load();
        GameControl::instance->life = c.life;
        GameControl::EndGame();
        EXPECT_EQ(engine::SceneManager::pendingScene(), "");
        EXPECT_EQ(engine::Time::timeScale, 0);
        Settle();
        EXPECT_TRUE(Shown(Over()));
        EXPECT_EQ(Over().lbGameOverMsg->text, c.message);
        EXPECT_EQ(Over().buttonContinue.IsInteractable(), c.canContinue);
    }
    Over().buttonMainMenu.button->onClick.Invoke();
    EXPECT_EQ(engine::SceneManager::pendingScene(), "Menu");
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// Without the input control nothing forwards the event, so nothing shows and the level leaves for
// the menu at once rather than waiting on a hidden screen.
TEST_F(ScreensTest, WonLevelWithNoScreenShownGoesToTheMenu) {
    Load();
    engine::Destroy(engine::FindObject("UIControl"));
    RunFrames(1, 0.0);
    GameControl::EndGame();
    EXPECT_FALSE(Over().gameObject().activeSelf());
    EXPECT_EQ(engine::SceneManager::pendingScene(), "Menu");
}

TEST_F(ScreensTest, ContinueAfterAWinGoesToTheNextLevel) {
    Load();
    GameControl::EndGame();
    Over().buttonContinue.button->onClick.Invoke();
    EXPECT_EQ(engine::SceneManager::pendingScene(), "Level2");
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(ScreensTest, VolumeSliderShowsAndStoresTheSoundVolume) {
    Load();
    engine::ui::Slider& sfx = *Pause().sliderVolumeSFX;
    EXPECT_EQ(sfx.value(), 1); // the stored volume, not the scene's value
    sfx.SetValue(0.4f);
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 0.4f);
}

// Every store of the preferences is a synced file write: a drag of the slider is heard at each step
// but stored once, when it is released.
TEST_F(ScreensTest, DraggingTheVolumeSliderStoresTheVolumeOnceWhenReleased) {
    Load();
    UIPauseScreen::Show();
    Settle();
    engine::ui::Slider& sfx = *Pause().sliderVolumeSFX;
    const auto corners = sfx.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const float left = corners[0].x, width = corners[2].x - corners[0].x,
                y = (corners[0].y + corners[1].y) / 2;
    auto at = [&](float t) { return engine::ui::PointerEventData{-1, {left + t * width, y}, {}, {}}; };
    auto storedText = [] {
        return engine::Files::ReadText(engine::Prefs::FilePath(), nullptr, engine::Prefs::MaxFileBytes)
            .value_or("");
    };
    const std::string before = storedText();

    sfx.OnPointerDown(at(0.2f));
    for (float t : {0.3f, 0.4f, 0.5f}) sfx.OnDrag(at(t));
    EXPECT_FLOAT_EQ(sfx.value(), 0.5f);
    EXPECT_EQ(storedText(), before) << "nothing stored while the slider is held";
    sfx.OnPointerUp(at(0.5f));
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(AudioManager::vol_SaveString_SFX), 0.5f);
    engine::Prefs::Reload(); // what the file holds
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 0.5f);
}

// A scene change takes the screens and their hold on game time with it: the next scene's screens
// answer, and its first pause records that scene's speed.
TEST_F(ScreensTest, NextSceneStartsUnfrozenWithItsOwnScreens) {
    Load();
    UIPauseScreen* first = UIPauseScreen::instance.get();
    UIPauseScreen::Show();
    Load();
    EXPECT_NE(UIPauseScreen::instance.get(), first);
    EXPECT_FALSE(UIScreen::IsFrozen());
    engine::Time::timeScale = 1;
    UIPauseScreen::Show();
    UIPauseScreen::Hide();
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// A screen opened again while it fades out stays open: the fade out must not finish by switching it
// off. Closing while it fades in ends hidden likewise.
TEST_F(ScreensTest, ReopeningDuringAFadeTakesOverFromIt) {
    Load();
    UIPauseScreen::Show();
    Settle();
    UIPauseScreen::Hide();
    RunFrames(5, 0.02); // part of the way out
    EXPECT_TRUE(Pause().gameObject().activeSelf());
    EXPECT_LT(Pause().canvasGroup->alpha, 1);
    UIPauseScreen::Show();
    Settle();
    EXPECT_TRUE(Shown(Pause()));
    EXPECT_EQ(engine::Time::timeScale, 0);

    UIPauseScreen::Hide();
    Settle();
    UIPauseScreen::Show();
    RunFrames(5, 0.02); // part of the way in
    UIPauseScreen::Hide();
    Settle();
    EXPECT_FALSE(Pause().gameObject().activeSelf());
    EXPECT_EQ(Pause().canvasGroup->alpha, 0);
}

TEST_F(ScreensTest, MissingPartsWarnAndTheRestWorks) {
    engine::LogCapture log;
    engine::GameObject* o = engine::CreateObject("BarePause");
    o->AddComponent<UIPauseScreen>();
    RunFrames(1, 0.0);
    EXPECT_EQ(log.Count("UIPauseScreen: no "), 4); // close, restart, load, main menu
    engine::Time::timeScale = 1;
    UIPauseScreen::Show();
    EXPECT_EQ(engine::Time::timeScale, 0);
    UIPauseScreen::Hide();
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// A scene without the screens: asking for them warns once per kind and changes nothing.
TEST_F(ScreensTest, AScreenTheSceneLacksWarnsOnceAndLeavesTheGameRunning) {
    engine::LogCapture log;
    engine::Time::timeScale = 1;
    for (int i = 0; i < 2; ++i) {
        UIPauseScreen::Show();
        UIPerkScreen::Show();
        UIGameOverScreen::Show(false);
    }
    EXPECT_EQ(log.Count("UIPauseScreen: the scene has no such screen"), 1);
    EXPECT_EQ(log.Count("UIPerkScreen: the scene has no such screen"), 1);
    EXPECT_EQ(log.Count("UIGameOverScreen: the scene has no such screen"), 1);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(UIScreen::IsFrozen());
}

} // namespace
