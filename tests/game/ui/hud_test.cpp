// The spawn button: its pulse on the first level, its countdown label and slider, and the
// fast-forward switch.
#include "support/GameTest.hpp"
#include "support/UiScene.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/ui/UIHUDButton.hpp"
#include "game/ui/UIPieLayout.hpp"

#include "game/perks/PerkManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include <cmath>
#include <numbers>
#include <string>

using namespace Zelvorn;

namespace {

// Fixture for the on-screen controls. MakeHud opens a named scene and wires a button set by hand;
// the spawn manager and perk manager are added by the tests that need them, before the first frame
// runs.
class HudTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        // The time scale is global and outlives the scene, so a test that changed it would
        // otherwise speed up the ones after it.
        engine::Time::timeScale = 1;
        GameTest::TearDown();
    }

    engine::GameObject* Item(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = engine::CreateObject(name, parent ? &parent->transform() : nullptr);
        o->AddComponent<engine::ui::RectTransform>();
        return o;
    }
    // Needs canvas to be set, which MakeHud does before its first call. The child has to be called
    // "Text", as the button's label is found beneath it.
    engine::GameObject* ButtonObj(const std::string& name) {
        engine::GameObject* b = Item(name, canvas);
        b->AddComponent<engine::ui::Image>();
        b->AddComponent<engine::ui::Button>();
        Item("Text", b)->AddComponent<engine::ui::Text>();
        return b;
    }

    // A spawn manager that has not started a wave (index -1).
    SpawnManager* MakeSpawnManager() {
        engine::GameObject* o = engine::CreateObject("SpawnManager");
        // Held inactive while the component is added, then started in one go by the activation.
        o->SetActive(false);
        SpawnManager* sm = o->AddComponent<SpawnManager>();
        o->SetActive(true);
        return sm;
    }

    // The button set in a scene named `sceneName`, started.
    UIHUDButton* MakeHud(const std::string& sceneName) {
        // Opens a new scene on every call, so a test can build the set several times in a loop.
        // The name matters too, because the pulse depends on it.
        engine::SceneManager::CreateScene(sceneName);
        canvas = testing_support::MakeCanvas();
        engine::GameObject* spawn = ButtonObj("ButtonSpawn");
        // A known resting size, which the pulse test compares against and expects back.
        spawn->GetComponent<engine::ui::RectTransform>()->sizeDelta = {100, 40};
        engine::GameObject* ff = ButtonObj("ButtonFF");
        engine::GameObject* perk = ButtonObj("ButtonPerk");
        engine::GameObject* pause = ButtonObj("ButtonPause");
        slider = Item("SliderSpawn", canvas)->AddComponent<engine::ui::Slider>();
        engine::GameObject* o = engine::CreateObject("HUDButtons");
        // The references are filled in before activation, so the set does not start with null
        // buttons.
        o->SetActive(false);
        UIHUDButton* h = o->AddComponent<UIHUDButton>();
        h->spawnButtonObj = spawn;
        h->ffButtonObj = ff;
        h->perkButtonObj = perk;
        h->pauseButtonObj = pause;
        h->sliderSpawnTimer = slider;
        o->SetActive(true);
        return h;
    }

    engine::GameObject* canvas = nullptr;
    engine::ui::Slider* slider = nullptr;
};

TEST_F(HudTest, TheCountdownLabelShowsOneDecimal) {
    // The value is rounded to one decimal and not cut off: 0.04 gives 0.0 and 59.96 gives 60.0.
    const std::pair<float, const char*> cases[] = {
        {4.5f, "Spawn (4.5s)"}, {10.0f, "Spawn (10.0s)"}, {0.04f, "Spawn (0.0s)"}, {59.96f, "Spawn (60.0s)"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UIHUDButton::CountdownLabel(seconds), text) << seconds;
}

TEST_F(HudTest, TheSpawnButtonPulsesOnTheFirstLevelUntilTheFirstWaveOnly) {
    // The same steps run in both scenes; the flag first carries the expected difference, so
    // level_2 acts as the control case.
    for (const char* scene : {"level_1", "level_2"}) {
        SpawnManager* sm = nullptr;
        UIHUDButton* h = MakeHud(scene);
        // Added after the buttons but before any frame has run, so it is there by the time they
        // first update.
        sm = MakeSpawnManager();
        RunFrames(1);
        const bool first = std::string(scene) == "level_1";
        EXPECT_EQ(h->shouldOscillate, first) << scene;
        RunFrames(20);
        const glm::vec2 size = h->spawnButtonRect->sizeDelta;
        EXPECT_EQ(size != glm::vec2(100, 40), first) << scene;
        // The width may swing by 3 units around 100; the small extra allows for floating-point
        // error.
        EXPECT_NEAR(size.x, 100, 3.0001f);

        // The index is set before the event, as a started wave would leave it, so a handler
        // reading the manager sees wave 0 under way.
        sm->currentWaveIdx = 0;
        ::Zelvorn::Zelvorn::OnNewWave(1);
        EXPECT_FALSE(h->shouldOscillate) << scene;
        EXPECT_EQ(h->spawnButtonRect->sizeDelta, glm::vec2(100, 40)) << "the size is restored";
        RunFrames(20);
        EXPECT_EQ(h->spawnButtonRect->sizeDelta, glm::vec2(100, 40)) << "and it never pulses again";
    }
}

// Drives a countdown by setting the manager's timers directly, then checks that label, slider and
// button change together when it begins, when it ends and when spawning is enabled again.
TEST_F(HudTest, TheCountdownRunsOnTheButtonAndHidesItAtZero) {
    UIHUDButton* h = MakeHud("level_2");
    SpawnManager* sm = MakeSpawnManager();
    RunFrames(1);
    EXPECT_FALSE(slider->gameObject().activeSelf()) << "hidden until a countdown starts";

    // The full length goes with the time left, 4.5 of 10, and both must be in place before the
    // event, because the label is checked right after it with no frame in between.
    sm->timeToNextWaveFull = 10;
    sm->timeToNextWave = 4.5f;
    ::Zelvorn::Zelvorn::OnSpawnCountDown();
    EXPECT_EQ(h->buttonSpawn.label->text, "Spawn (4.5s)") << "the label is set at once";
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_TRUE(h->coutingDown);

    sm->timeToNextWave = 0;
    // Update is called directly instead of running a frame, so the spawn manager gets no chance to
    // change the time that was just set to zero.
    h->Update();
    EXPECT_EQ(h->buttonSpawn.label->text, "Spawn");
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_FALSE(h->coutingDown);
    EXPECT_FALSE(h->buttonSpawn.rootObj->activeSelf());

    ::Zelvorn::Zelvorn::OnEnableSpawn();
    EXPECT_TRUE(h->buttonSpawn.rootObj->activeSelf());
}

// The button cycles 1x, 2x, 4x and reads the game's speed, "1×", "2×" or "4×" (it once read ">" or
// ">>", and only after a press), also when the speed changes without it.
TEST_F(HudTest, FastForwardCyclesOneTwoAndFourTimesAndShowsTheSpeed) {
    UIHUDButton* h = MakeHud("level_2");
    RunFrames(1);
    EXPECT_EQ(h->buttonFF.label->text, "1\u00d7");
    // Each row holds the speed before the press, then the speed and label after it. 3 and 0.5 are
    // not on the cycle, and a press from there goes back to 1 instead of doubling.
    const std::pair<float, std::pair<float, const char*>> cases[] = {{1, {2, "2\u00d7"}},
                                                                     {2, {4, "4\u00d7"}},
                                                                     {4, {1, "1\u00d7"}},
                                                                     {3, {1, "1\u00d7"}},
                                                                     {0.5f, {1, "1\u00d7"}}};
    for (const auto& [before, after] : cases) {
        engine::Time::timeScale = before;
        // Invoking the click event goes through the listener the set has registered, so the wiring
        // is tested along with the cycle.
        h->buttonFF.button->onClick.Invoke();
        EXPECT_FLOAT_EQ(engine::Time::timeScale, after.first) << before;
        EXPECT_EQ(h->buttonFF.label->text, after.second) << before;
    }
    engine::Time::timeScale = 1.5f;
    // The speed was changed behind the button's back, so the label can catch up only in an update;
    // the fraction is shown as it is.
    RunFrames(1);
    EXPECT_EQ(h->buttonFF.label->text, "1.5\u00d7");
}

TEST_F(HudTest, ThePerkButtonShowsOnlyWithAPerkManager) {
    for (bool withPerks : {false, true}) {
        SCOPED_TRACE(withPerks ? "perk manager" : "none");
        UIHUDButton* h = MakeHud("level_2");
        // Has to exist before the first frame, in which the set decides whether to show the perk
        // button.
        if (withPerks) engine::CreateObject("PerkManager")->AddComponent<PerkManager>();
        RunFrames(1);
        EXPECT_EQ(h->perkButtonObj->activeSelf(), withPerks);
        EXPECT_TRUE(h->pauseButtonObj->activeSelf());
        // without the screens in the scene the buttons do nothing, and say nothing is wrong
        h->buttonPause.button->onClick.Invoke();
        if (withPerks) h->buttonPerk.button->onClick.Invoke();
        // Neither button may stop the game when there is no screen to resume it from.
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    }
}

TEST_F(HudTest, LifeAndWaveTextsShowTheCapAndTheWaveCountWhenThereIsOne) {
    // The arguments are the life, whether there is a cap, and the cap.
    EXPECT_EQ(UIHUD::LifeText(18, false, 20), "18");
    EXPECT_EQ(UIHUD::LifeText(18, true, 20), "18/20");
    // Here the flag works the other way round: true drops the total, so wave 3 of 10 reads just
    // "3".
    EXPECT_EQ(UIHUD::WaveText(3, false, 10), "3/10");
    EXPECT_EQ(UIHUD::WaveText(3, true, 10), "3");
}

// Which groups show: life and wave only in a level; the perk-point group, without a perk manager,
// goes with the spacer of the last group shown before it.
TEST_F(HudTest, GroupsOutsideTheSceneKindAreHiddenWithTheirSpacers) {
    // Runs once as a level and once as another scene. There is no perk manager in either round, so
    // the perk group is hidden in both.
    for (bool inLevel : {true, false}) {
        engine::SceneManager::CreateScene("level_2");
        // Made before the HUD is activated, since isGameScene decides which groups it shows.
        testing_support::MakeConfigured<UIControl>("UIControl",
                                                   [&](UIControl& c) { c.isGameScene = inLevel; });
        canvas = testing_support::MakeCanvas();
        auto item = [&](const char* name) {
            engine::GameObject* o = Item(name, canvas);
            Item("Text", o)->AddComponent<engine::ui::Text>();
            return o;
        };
        engine::GameObject* o = engine::CreateObject("HUD");
        // All groups and spacers are assigned while the HUD is inactive, so its first pass over
        // them sees the full set.
        o->SetActive(false);
        UIHUD* hud = o->AddComponent<UIHUD>();
        hud->waveObj = item("Wave");
        hud->spaceObjWave = Item("SpaceWave", canvas);
        hud->lifeObj = item("Life");
        hud->spaceObjLife = Item("SpaceLife", canvas);
        hud->rscObj = item("Rsc");
        hud->spaceObjRsc = Item("SpaceRsc", canvas);
        hud->perkRscObj = item("Perk");
        o->SetActive(true);
        RunFrames(1);

        EXPECT_EQ(hud->waveObj->activeSelf(), inLevel);
        EXPECT_EQ(hud->spaceObjWave->activeSelf(), inLevel);
        EXPECT_EQ(hud->lifeObj->activeSelf(), inLevel);
        // The resource group follows the level flag as well, so outside a level none of the four
        // groups is left showing.
        EXPECT_EQ(hud->rscObj->activeSelf(), inLevel);
        EXPECT_FALSE(hud->perkRscObj->activeSelf());
        EXPECT_FALSE(hud->spaceObjRsc->activeSelf()) << "the spacer before the hidden perk group";
        // This spacer stands between two groups that are both shown in a level, life and
        // resources, so it stays there.
        EXPECT_EQ(hud->spaceObjLife->activeSelf(), inLevel);
        // The remaining checks concern labels that are visible only in a level.
        if (!inLevel) continue;
        ::Zelvorn::Zelvorn::OnLifeChanged(7);
        EXPECT_EQ(hud->lifeItem.label->text, "7");
        ::Zelvorn::Zelvorn::OnRscChanged({250});
        EXPECT_EQ(hud->rscItemList.at(0).label->text, "250");
        // A label is written only when its number changes; repeats and returns show right all the same.
        for (int life : {7, 8, 7}) {
            ::Zelvorn::Zelvorn::OnLifeChanged(life);
            EXPECT_EQ(hud->lifeItem.label->text, std::to_string(life));
        }
        // Going back to 250 after 1,300 checks that a remembered last value is kept up to date; a
        // stale one would leave the wrong text standing.
        for (int rsc : {250, 1300, 250}) {
            ::Zelvorn::Zelvorn::OnRscChanged({rsc});
            EXPECT_EQ(hud->rscItemList.at(0).label->text, rsc == 250 ? "250" : "1,300");
        }
    }
}

TEST_F(HudTest, CooldownsReadWholeMinutesAndSeconds) {
    // Seconds are cut off here, not rounded: 75.4 gives 1:15 and 59.99 stays at 0:59. Negative
    // values and NaN must read 0:00, never a minus sign or garbage.
    const std::pair<float, const char*> cases[] = {{75.4f, "1:15"}, {59.99f, "0:59"}, {0, "0:00"},
                                                   {600, "10:00"},  {-3, "0:00"},     {NAN, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UIAbilityButton::CooldownText(seconds), text) << seconds;
}

TEST_F(HudTest, PieButtonsSpreadAroundThePointWithTheGapDownwards) {
    const glm::vec2 p(400, 300);
    // The last argument scales the ring; 1 gives the radius of 73.5 expected below.
    const auto three = UIPieLayout::Positions(3, p, 1);
    ASSERT_EQ(three.size(), 3u);
    const float expected[] = {60, 180, 300};
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec2 d = three[i] - p;
        EXPECT_NEAR(glm::length(d), 73.5f, 1e-3f) << i;
        // the angle from straight down, either way round
        float deg = std::atan2(d.x, -d.y) * 180.0f / std::numbers::pi_v<float>;
        // atan2 returns -180 to 180, so a button at -60 is moved to 300 before it is folded and
        // compared.
        if (deg < 0) deg += 360;
        EXPECT_NEAR(std::min(deg, 360 - deg), std::min(expected[i], 360 - expected[i]), 1e-2f) << i;
    }
    EXPECT_GT(three[1].y, p.y) << "the middle button is straight above";

    // One button sits straight above the point and two sit left and right, slightly raised. At
    // scale 2 the offsets are 140 and 20, so the test also covers scaling.
    EXPECT_EQ(UIPieLayout::Positions(1, p, 2), std::vector<glm::vec2>{p + glm::vec2(0, 140)});
    EXPECT_EQ(UIPieLayout::Positions(2, p, 2),
              (std::vector<glm::vec2>{p + glm::vec2(-140, 20), p + glm::vec2(140, 20)}));
    // No buttons must give an empty result, so the spacing may not be worked out by dividing by
    // the count unchecked.
    EXPECT_TRUE(UIPieLayout::Positions(0, p, 1).empty());
}

} // namespace
