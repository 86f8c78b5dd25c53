// Difficulty buttons: the pressed look, a release that stores the difficulty and loads the centred
// level, the tutorial of the first level (slide, wait, load on a press), a tutorial that blocks the
// other buttons, and a button of an unknown name, which is refused.
#include "MenuFixture.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameSettings.hpp"

using engine::LogCapture;
using testing_support::MenuTest;
using Zelvorn::Difficulty;
using Zelvorn::GameSettings;

// Clicks the difficulty buttons with a simulated pointer and checks which difficulty is stored,
// which scene becomes active and when. SetUp puts empty level scenes on disk, so a load shows as a
// change in the active scene's name. Build leaves level 1 centred, which leads through the
// tutorial, while PlaceStrip centres a later level, which loads straight after the click. The
// tutorial tests then run simulated time to just before and just after the expected load. The
// chosen difficulty and the tutorial flag are static, so they are read without going through a
// button.
class DifficultyTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ProvideScenes({"level_1", "level_2", "level_3"});
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }
    // Needs a button that has a sprite renderer, as those from Build do; the bare button of the
    // last test would give a null reference here.
    engine::SpriteRenderer& Sprite(Difficulty& b) { return *b.spriteRenderer; }
};

TEST_F(DifficultyTest, ChoosingADifficultyBeyondTheFirstLevelStoresItAndLoadsThatLevel) {
    struct Case {
        const char* button;
        int difficulty;
        float multiplier;
    };
    for (const Case c : {Case{"Medium", 2, 0.85f}, Case{"Easy", 1, 0.7f}, Case{"Hard", 3, 1.0f}}) {
        SCOPED_TRACE(c.button);
        engine::SceneManager::CreateScene("Menu");
        // Build appends to this list and Button returns the first match, so an entry left from the
        // previous round would be found instead of the new button.
        buttons.clear();
        // Zero matches none of the cases, so a value left by an earlier round can't pass for one
        // stored by this click.
        GameSettings::Difficulty = 0;
        GameSettings::DifficultyMultiplier = 0;
        Build({.starsNeeded = {0, 0, 0}});
        PlaceStrip(-12); // level 3 centred
        Click(ScreenOf(Button(c.button)));
        EXPECT_EQ(ActiveScene(), "level_3");
        EXPECT_EQ(GameSettings::Difficulty, c.difficulty);
        EXPECT_FLOAT_EQ(GameSettings::DifficultyMultiplier, c.multiplier);
    }
}

TEST_F(DifficultyTest, APressDimsAndShrinksTheButtonUntilThePointerLeavesIt) {
    Build();
    Difficulty& easy = Button("Easy");
    const glm::vec4 before = Sprite(easy).color;
    Press(ScreenOf(easy));
    EXPECT_EQ(Sprite(easy).color, easy.pressColor);
    EXPECT_FLOAT_EQ(easy.transform().localScale().x, 0.95f);
    EXPECT_FALSE(menu->isDragging) << "the panel lies below the drag band";
    // The button spans y -6.9 to -5.7 (centre -6.3, height 1.2), so y = 2 is well off it while the
    // mouse is still held down.
    MoveTo(ScreenOf(glm::vec3(0, 2, 0)));
    EXPECT_EQ(Sprite(easy).color, before);
    EXPECT_FLOAT_EQ(easy.transform().localScale().x, 1);
    Release(); // away from the button: nothing starts
    RunSeconds(5);
    EXPECT_EQ(ActiveScene(), "Test");
    EXPECT_FALSE(Difficulty::isAnyTutorialActive);
}

TEST_F(DifficultyTest, OnTheFirstLevelTheTutorialSlidesInThenTheLevelLoads) {
    Build();
    Click(ScreenOf(Button("Medium")));
    EXPECT_TRUE(Difficulty::isAnyTutorialActive);
    EXPECT_EQ(GameSettings::Difficulty, 2);
    EXPECT_FLOAT_EQ(GameSettings::DifficultyMultiplier, 0.85f);
    EXPECT_FALSE(menu->enabled()) << "the strip stands still during the tutorial";
    EXPECT_TRUE(tutorial->activeSelf());

    // 10 units at 5 units per second: at the origin after 2 s, then 3 s before the load
    RunSeconds(1);
    // The release frame of the click may already have moved the picture 0.1 s * 5 = 0.5 units,
    // which the tolerance of 0.6 allows for.
    EXPECT_NEAR(tutorial->transform().position().y, -5.0f, 0.6f);
    RunSeconds(1.2);
    // An exact comparison: the slide has to end on the origin, also in z, where the picture starts
    // at -1.
    EXPECT_EQ(tutorial->transform().position(), glm::vec3(0));
    EXPECT_TRUE(Button("Medium").canClickToLoad);
    // About 4.7 s after the click, short of the 2 s slide plus 3 s wait; the next 0.6 s pass that
    // mark.
    RunSeconds(2.5);
    EXPECT_EQ(ActiveScene(), "Test");
    RunSeconds(0.6);
    EXPECT_EQ(ActiveScene(), "level_1");
}

TEST_F(DifficultyTest, APressOnceTheTutorialIsInPlaceLoadsAtOnce) {
    Build();
    Click(ScreenOf(Button("Easy")));
    RunSeconds(2.2);
    ASSERT_EQ(tutorial->transform().position(), glm::vec3(0));
    // Far to the left of the buttons, so the press itself triggers the load, before any release
    // and well within the 3 s wait.
    Press({50, 700});
    EXPECT_EQ(ActiveScene(), "level_1");
    EXPECT_EQ(GameSettings::Difficulty, 1);
}

TEST_F(DifficultyTest, WithoutATutorialPictureTheFirstLevelLoadsAfterThreeSeconds) {
    Build({.tutorial = false});
    Click(ScreenOf(Button("Hard")));
    EXPECT_TRUE(Difficulty::isAnyTutorialActive);
    // With no picture there is no slide, only the wait: 2.8 s falls short of 3 s and the next 0.4
    // s go past it.
    RunSeconds(2.8);
    EXPECT_EQ(ActiveScene(), "Test");
    RunSeconds(0.4);
    EXPECT_EQ(ActiveScene(), "level_1");
}

TEST_F(DifficultyTest, WhileTheTutorialRunsTheOtherButtonsNeitherChangeNorStartAnything) {
    Build();
    Click(ScreenOf(Button("Easy")));
    Difficulty& hard = Button("Hard");
    const glm::vec4 before = Sprite(hard).color;
    Press(ScreenOf(hard)); // also the press that may load: the tutorial is still sliding
    EXPECT_EQ(Sprite(hard).color, before);
    EXPECT_FLOAT_EQ(hard.transform().localScale().x, 1);
    // The release also lands on Hard, and a release is what stores a difficulty, so the 1 from
    // Easy must survive both halves of the click.
    Release();
    EXPECT_EQ(GameSettings::Difficulty, 1) << "the run keeps the first choice";
    EXPECT_EQ(ActiveScene(), "Test");
}

TEST_F(DifficultyTest, AButtonOfAnUnknownNameIsRefusedWithAnErrorNamingIt) {
    Build({.starsNeeded = {0, 0}, .buttons = {"Nightmare"}});
    // Centres level 2, where a known button would load at once without a tutorial.
    PlaceStrip(-6);
    // Starts after Build, so the count of one error below covers only the click and the time after
    // it.
    LogCapture log;
    Click(ScreenOf(Button("Nightmare")));
    RunSeconds(4);
    EXPECT_TRUE(log.Contains("'Nightmare'")) << "the error names the button";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The same pair of values that Hard has in the first test.
    EXPECT_EQ(GameSettings::Difficulty, 3);
    EXPECT_FLOAT_EQ(GameSettings::DifficultyMultiplier, 1.0f);
    EXPECT_EQ(ActiveScene(), "Test");
}

TEST_F(DifficultyTest, MissingPartsAreReportedAtStartUp) {
    // Has to exist before the component is added, and the four messages are expected before any
    // frame has run.
    LogCapture log;
    engine::GameObject* b = engine::CreateObject("Easy");
    b->AddComponent<Difficulty>()->LoadSelectedLevel();
    EXPECT_TRUE(log.Contains("Difficulty script could not find the MenuLevels script in the scene!"));
    EXPECT_TRUE(log.Contains("'Easy' has no sprite renderer"));
    EXPECT_TRUE(log.Contains("'Easy' has no tutorial object"));
    EXPECT_TRUE(log.Contains("Cannot load level because the MenuLevels reference is not set!"));
    RunFrames(1, 0.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Test");
}
