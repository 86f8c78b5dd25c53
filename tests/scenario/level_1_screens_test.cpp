// The first level's screens as its scene file lays them out - tower panel, pause, game-over and perk
// screens - pressed through the event system by mouse and by touch, and the hand-over of every
// manager's static to the next scene when the level restarts.
#include "scenario/Level1Test.hpp"

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Interface.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/perks/Perk.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UIHUDButton.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/ui/UIMessage.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"
#include "game/ui/UISettingsScreen.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

constexpr float kMinButton = 48; // canvas units at the 1366-wide reference: room for a finger

class Level1ScreensTest : public testing_support::Level1Test {};

// ---- the screens in the scene ---------------------------------------------------------------------

// Every screen is in the scene and hidden until asked for; opened, each of its buttons is on screen
// and big enough for a finger, and so is each slider - at the default interface size and at the
// largest, where the screens larger than the screen shrink to fit rather than run off it.
TEST_F(Level1ScreensTest, ScreensStartHiddenAndOpenWithFingerSizedButtonsOnScreen) {
    for (const float size : {1.0f, 1.5f}) {
        SCOPED_TRACE("interface size " + std::to_string(size));
        PlayerSettings::SetInterfaceSize(size);
        Load();
        ASSERT_TRUE(UITowerSelect::instance && UIPauseScreen::instance && UIGameOverScreen::instance &&
                    UIPerkScreen::instance && UISettingsScreen::instance);
        const std::vector<UIScreen*> screens{UITowerSelect::instance.get(), UIPauseScreen::instance.get(),
                                             UIGameOverScreen::instance.get(), UIPerkScreen::instance.get(),
                                             UISettingsScreen::instance.get()};
        for (UIScreen* s : screens) EXPECT_FALSE(s->gameObject().activeSelf()) << s->gameObject().name;

        UnitTower* prefab = TowerManager::GetBuildableList()->at(0).get();
        UnitTower* tower = TowerManager::BuildTower(
            *prefab, engine::FindObject("Maze")->GetComponent<BuildPlatform>(), 10, false);
        ASSERT_NE(tower, nullptr);
        RunSeconds(5); // built
        UITowerSelect::Show(*tower);
        UIPerkScreen::Show();
        UIPauseScreen::Show();
        UIGameOverScreen::Show(true);
        UISettingsScreen::Show();
        Settle();
        for (UIScreen* s : screens) {
            SCOPED_TRACE(s->gameObject().name);
            EXPECT_TRUE(s->gameObject().activeSelf());
            int buttons = 0;
            for (engine::ui::Button* b : s->gameObject().GetComponentsInChildren<engine::ui::Button>()) {
                if (!b->gameObject().activeInHierarchy()) continue;
                ++buttons;
                const auto c = b->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
                EXPECT_GE(c[2].x - c[0].x, kMinButton) << b->gameObject().name;
                EXPECT_GE(c[2].y - c[0].y, kMinButton) << b->gameObject().name;
                EXPECT_GE(c[0].x, 0) << b->gameObject().name;
                EXPECT_GE(c[0].y, 0) << b->gameObject().name;
                EXPECT_LE(c[2].x, 1366) << b->gameObject().name;
                EXPECT_LE(c[2].y, 768) << b->gameObject().name;
            }
            EXPECT_GE(buttons, 3);
            for (engine::ui::Slider* sl : s->gameObject().GetComponentsInChildren<engine::ui::Slider>()) {
                if (!sl->gameObject().activeInHierarchy()) continue;
                const auto c = sl->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
                EXPECT_GE(c[2].y - c[0].y, kMinButton) << sl->gameObject().name;
            }
        }
    }
}

// The tower panel opens on a tapped tower and upgrades it from its button, by mouse and by touch
// (where the first tap arms the button and the second upgrades).
TEST_F(Level1ScreensTest, TowerPanelUpgradesByMouseAndByTouch) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        Load();
        UIControl::instance->touchMode = touch;
        UnitTower* prefab = TowerManager::GetBuildableList()->at(0).get();
        UnitTower* tower = TowerManager::BuildTower(
            *prefab, engine::FindObject("Maze")->GetComponent<BuildPlatform>(), 10, false);
        ASSERT_NE(tower, nullptr);
        RunSeconds(5);
        ASSERT_FALSE(tower->InConstruction());
        UITowerSelect::Show(*tower);
        Settle();
        UITowerSelect& panel = *UITowerSelect::instance;
        ASSERT_TRUE(panel.upgradeButtons[0].IsActive());
        Press(*panel.upgradeButtons[0].rootObj, touch);
        if (touch) {
            EXPECT_EQ(tower->level, 0);
            EXPECT_TRUE(panel.upgradeButtons[0].IsHighlighted());
            Press(*panel.upgradeButtons[0].rootObj, touch);
        }
        EXPECT_TRUE(tower->level == 1 || tower->InConstruction());
        EXPECT_FALSE(panel.showing);
    }
}

// While a screen is open its backdrop keeps presses off the field and the heads-up display: the
// input control sees the pointer over the interface anywhere on screen, beside the panel too, and a
// press on the spawn or fast-forward button does nothing; once the screen is closed the field is
// back. (The load screen once had no backdrop: its Spawn started a wave and fast-forward unfroze the
// game behind it.) Fast-forward that reaches its button while a screen holds the freeze changes only
// the speed that comes back.
TEST_F(Level1ScreensTest, AnOpenScreenKeepsPressesOffTheFieldAndTheHud) {
    struct Case {
        const char* screen;
        std::function<void()> show, hide;
    };
    const std::vector<Case> cases = {
        {"pause", [] { UIPauseScreen::Show(); }, [] { UIPauseScreen::Hide(); }},
        {"perks", [] { UIPerkScreen::Show(); }, [] { UIPerkScreen::Hide(); }},
        {"game over", [] { UIGameOverScreen::Show(false); }, [] { UIGameOverScreen::Hide(); }},
        {"load wave", [] { UILoadScreen::Show(); }, [] { UILoadScreen::Hide(); }},
    };
    const glm::vec2 field(300, 250); // the south-west pad, clear of every panel
    auto overInterface = [this, field] {
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(field));
        RunFrames(2, 0.02);
        return UI::IsCursorOnUI();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Load();
        engine::Time::timeScale = 1;
        EXPECT_FALSE(overInterface());
        c.show();
        Settle();
        EXPECT_TRUE(overInterface());
        Press(Find("Canvas/ButtonSpawn"), false);
        Press(Find("Canvas/ButtonFF"), false);
        EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), -1) << "no wave started behind the screen";
        EXPECT_EQ(engine::Time::timeScale, 0);
        EXPECT_EQ(engine::FindObject("Canvas/ButtonFF/Text")->GetComponent<engine::ui::Text>()->text,
                  "1\u00d7");

        for (int press = 0; press < 2; ++press) // 1x, 2x, 4x
            engine::FindObject("Canvas/ButtonFF")->GetComponent<engine::ui::Button>()->onClick.Invoke();
        RunFrames(1, 0.02);
        EXPECT_EQ(engine::Time::timeScale, 0) << "still frozen";
        EXPECT_EQ(engine::FindObject("Canvas/ButtonFF/Text")->GetComponent<engine::ui::Text>()->text,
                  "4\u00d7");
        c.hide();
        Settle();
        EXPECT_EQ(engine::Time::timeScale, 4) << "the speed set during the freeze comes back";
        EXPECT_FALSE(overInterface());
    }
}

// Resume answers the mouse and a finger alike, and so do both volume sliders, on the settings screen
// the pause screen opens over itself.
TEST_F(Level1ScreensTest, PauseScreenResumesAndSetsBothVolumesByMouseAndByTouch) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        Load();
        engine::Time::timeScale = 2;
        UIPauseScreen::Show();
        Settle();
        UIPauseScreen& pause = *UIPauseScreen::instance;
        Press(Find("Canvas/PauseScreen/Panel/Settings"), touch);
        Settle();
        ASSERT_TRUE(UISettingsScreen::IsActive());
        UISettingsScreen& settings = *UISettingsScreen::instance;
        ASSERT_TRUE(settings.sliderVolumeSFX && settings.sliderVolumeUI);
        EXPECT_FLOAT_EQ(settings.sliderVolumeUI->value(), AudioManager::GetVolumeUI());

        // a press at the middle of each track sets its volume to about one half
        Press(settings.sliderVolumeSFX->gameObject(), touch);
        EXPECT_NEAR(AudioManager::GetVolumeSFX(), 0.5f, 0.1f);
        Press(settings.sliderVolumeUI->gameObject(), touch);
        EXPECT_NEAR(AudioManager::GetVolumeUI(), 0.5f, 0.1f);
        Press(Find("Canvas/SettingsScreen/Panel/Close"), touch);
        Settle();
        EXPECT_FALSE(UISettingsScreen::IsActive());
        EXPECT_TRUE(UIPauseScreen::IsActive()) << "back on the pause screen";

        EXPECT_EQ(engine::Time::timeScale, 0);
        Press(*pause.buttonClose.rootObj, touch);
        EXPECT_EQ(engine::Time::timeScale, 2);
        Settle();
        EXPECT_FALSE(UIPauseScreen::IsActive());
        AudioManager::SetVolumeSFX(1);
        AudioManager::SetVolumeUI(1);
    }
}

// The pause screen's load button hands over to the load screen, and its close comes back to the
// pause screen with the game still frozen.
TEST_F(Level1ScreensTest, PauseScreenLoadButtonOpensTheLoadScreen) {
    Load();
    UIPauseScreen::Show();
    Settle();
    Press(*UIPauseScreen::instance->buttonLoad.rootObj, false);
    Settle();
    EXPECT_TRUE(UILoadScreen::IsShowing());
    EXPECT_FALSE(UIPauseScreen::IsActive());
    EXPECT_EQ(engine::Time::timeScale, 0);
    Press(*UILoadScreen::instance->buttonClose.rootObj, false);
    Settle();
    EXPECT_FALSE(UILoadScreen::IsShowing());
    EXPECT_TRUE(UIPauseScreen::IsActive());
    EXPECT_EQ(engine::Time::timeScale, 0);
}

// A lost level says "Game Over" first, with Load Wave, Restart and Main Menu (the load screen once
// opened over it, so the player never saw the result). Load Wave opens the load screen; its back
// button returns to "Game Over"; restart works.
TEST_F(Level1ScreensTest, ALostLevelShowsGameOverWithLoadWaveRestartAndMainMenu) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        Load();
        GameControl::instance->life = 0;
        GameControl::EndGame();
        Settle();
        EXPECT_FALSE(UILoadScreen::IsShowing());
        UIGameOverScreen& over = *UIGameOverScreen::instance;
        ASSERT_TRUE(over.gameObject().activeSelf());
        EXPECT_EQ(over.lbGameOverMsg->text, "Game Over");
        std::vector<std::string> shown;
        for (engine::ui::Button* b : over.gameObject().GetComponentsInChildren<engine::ui::Button>())
            if (b->gameObject().activeInHierarchy())
                shown.push_back(b->gameObject().GetComponentInChildren<engine::ui::Text>()->text);
        EXPECT_EQ(shown, (std::vector<std::string>{"Load Wave", "Restart", "Main Menu"}));

        Press(*over.buttonLoad.rootObj, touch);
        Settle();
        ASSERT_TRUE(UILoadScreen::IsShowing());
        Press(*UILoadScreen::instance->buttonClose.rootObj, touch);
        Settle();
        EXPECT_FALSE(UILoadScreen::IsShowing());
        EXPECT_FALSE(UIPauseScreen::IsActive()) << "nothing to resume";
        EXPECT_TRUE(over.gameObject().activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 0);
        Press(*over.buttonRestart.rootObj, touch);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level_1");
        EXPECT_NE(UIGameOverScreen::instance.get(), nullptr);
        EXPECT_EQ(engine::Time::timeScale, 1);
    }
}

// Won or lost, the game-over screen tells how the level went: the damage by source and the run's
// figures, among them the stars the run earned (Hard: 3 for a win).
TEST_F(Level1ScreensTest, TheGameOverScreenShowsTheLevelsStatisticsWonOrLost) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Load();
        const int startLife = GameControl::GetLife();
        const int startGold = RscManager::GetResourceList()[0];
        SpawnManager::Spawn();
        RunFrames(60 * 30, 1.0 / 60); // the first creeps walk through: nothing shoots them
        const int life = GameControl::GetLife();
        ASSERT_LT(life, startLife) << "creeps got through";
        if (!won) GameControl::GainLife(-life);
        GameControl::EndGame();
        Settle();
        UIGameOverScreen& over = *UIGameOverScreen::instance;
        ASSERT_TRUE(over.gameObject().activeSelf());
        ASSERT_TRUE(over.lbStatsByKind && over.lbStatsRun);
        EXPECT_TRUE(over.lbStatsByKind->gameObject().activeInHierarchy());
        EXPECT_EQ(over.lbStatsByKind->text, "No damage dealt");
        const std::string& run = over.lbStatsRun->text;
        EXPECT_NE(run.find("Waves cleared: 1/10\n"), std::string::npos) << run; // its creeps all got through
        EXPECT_NE(run.find("Life lost: " + std::to_string(startLife - (won ? life : 0)) + "\n"),
                  std::string::npos)
            << run;
        EXPECT_NE(run.find("Gold: " + std::to_string(RscManager::GetResourceList()[0] - startGold) +
                           " earned, 0 spent"),
                  std::string::npos)
            << run; // the wave's reward and the early call (and on a win its reward)
        EXPECT_NE(run.find(won ? "Stars earned: 3" : "Stars earned: 0"), std::string::npos) << run;
    }
}

// The first wave's automatic start counts down on the spawn button as the later ones do (it once
// read "Spawn" with no time until the wave came).
TEST_F(Level1ScreensTest, TheSpawnButtonCountsDownToTheFirstWave) {
    Load();
    UIHUDButton* hud = engine::FindObjectOfType<UIHUDButton>();
    ASSERT_TRUE(hud && hud->sliderSpawnTimer);
    const float start = SpawnManager::instance->startTimer;
    ASSERT_GT(start, 1);
    EXPECT_EQ(hud->buttonSpawn.label->text, UIHUDButton::CountdownLabel(SpawnManager::GetTimeToNextWave()));
    EXPECT_TRUE(hud->sliderSpawnTimer->gameObject().activeInHierarchy());
    const float left = SpawnManager::GetTimeToNextWave();
    EXPECT_GT(left, start - 0.5f);
    RunSeconds(1);
    EXPECT_NEAR(SpawnManager::GetTimeToNextWave(), left - 1, 0.05f);
    EXPECT_EQ(hud->buttonSpawn.label->text, UIHUDButton::CountdownLabel(SpawnManager::GetTimeToNextWave()));
    RunSeconds(start);
    EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), 0) << "the count-down started the first wave";
}

// The perk screen lays out one item per perk in rows inside its area; a perk waiting on another
// shows the lock until that one is bought with the buy button.
TEST_F(Level1ScreensTest, PerkScreenListsEveryPerkAndUnlocksByBuying) {
    Load();
    UIPerkScreen::Show();
    Settle();
    UIPerkScreen& s = *UIPerkScreen::instance;
    const std::vector<Perk>& perks = *PerkManager::GetPerkList();
    ASSERT_EQ(s.itemList.size(), perks.size());
    const auto area =
        Find("Canvas/PerkScreen/Panel/Items").GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    for (std::size_t i = 0; i < s.itemList.size(); ++i) {
        const auto c = s.itemList[i].rectT->GetWorldCorners();
        EXPECT_TRUE(c[0].x >= area[0].x && c[2].x <= area[2].x && c[0].y >= area[0].y && c[2].y <= area[2].y)
            << s.itemList[i].rootObj->name;
        for (std::size_t j = 0; j < i; ++j) {
            const auto d = s.itemList[j].rectT->GetWorldCorners();
            const bool apart = c[2].x <= d[0].x || d[2].x <= c[0].x || c[2].y <= d[0].y || d[2].y <= c[0].y;
            EXPECT_TRUE(apart) << s.itemList[i].rootObj->name << " covers " << s.itemList[j].rootObj->name;
        }
    }
    EXPECT_EQ(s.itemList[1].label->text, perks[1].name);

    // a perk with a prerequisite, and the item of that prerequisite
    int locked = -1;
    for (std::size_t i = 0; i < perks.size() && locked < 0; ++i)
        if (!perks[i].prereq.empty()) locked = static_cast<int>(i);
    ASSERT_GE(locked, 0);
    int needed = -1;
    for (std::size_t i = 0; i < perks.size(); ++i)
        if (perks[i].prefabID == perks[locked].prereq[0]) needed = static_cast<int>(i);
    ASSERT_GE(needed, 0);
    EXPECT_TRUE(s.itemList[locked].image2->gameObject().activeSelf());

    Press(*s.itemList[needed].rootObj, true);
    EXPECT_EQ(s.lbPerkName->text, perks[needed].name);
    // the selection marker is a frame around the whole chosen item, not a dot beside it, on an
    // opaque panel that hides the field behind it
    const auto item = s.itemList[needed].rectT->GetWorldCorners();
    const auto mark = s.selectHighlightT->GetWorldCorners();
    EXPECT_LT(mark[0].x, item[0].x);
    EXPECT_LT(mark[0].y, item[0].y);
    EXPECT_GT(mark[2].x, item[2].x);
    EXPECT_GT(mark[2].y, item[2].y);
    EXPECT_LT(mark[2].x - item[2].x, 12) << "close around the item";
    auto* markImage = s.selectHighlightT->gameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(markImage, nullptr);
    EXPECT_EQ(markImage->sprite, "frame");
    auto* panel = Find("Canvas/PerkScreen/Panel").GetComponent<engine::ui::Image>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->color.a, 1.0f);
    ASSERT_TRUE(s.buttonPurchase.IsActive());
    Press(*s.buttonPurchase.rootObj, true);
    EXPECT_EQ(s.lbPerkCount->text, "Purchased Perk: " + std::to_string(PerkManager::GetPurchasedPerkCount()));
    EXPECT_TRUE(perks[needed].IsPurchased());
    EXPECT_FALSE(s.itemList[locked].image2->gameObject().activeSelf());

    Press(*s.buttonClose.rootObj, false);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// ---- statics across a scene change ------------------------------------------------------------------

// A child of a manager's object: destroyed with it, after the manager's own destroy hook, it reads
// whether the manager's static still names the manager.
class InstanceProbe : public engine::Component {
    ENGINE_COMPONENT(InstanceProbe)
public:
    template <class Ar> void Fields(Ar&) {}
    std::function<engine::Component*()> instance;
    engine::Component* manager = nullptr;
    bool* stillNamed = nullptr;
    void OnDestroy() override { *stillNamed = instance() == manager; }
};

struct Manager {
    const char* name;
    std::function<engine::Component*()> instance;
    std::function<void()> add; // for the managers level_1 does not carry
};

template <class T> std::function<engine::Component*()> InstanceOf() {
    return [] { return static_cast<engine::Component*>(T::instance.get()); };
}
template <class T> std::function<void()> Adds(const char* name) {
    return [name] { engine::CreateObject(name)->AddComponent<T>(); };
}

// Restarting the level destroys every manager; none leaves its static naming it on the way out,
// and the restarted level's managers are live, each the only one of its kind.
TEST_F(Level1ScreensTest, EveryManagerLetsGoOfItsStaticWhenTheSceneGoes) {
    const std::vector<Manager> managers = {
        {"GameControl", InstanceOf<GameControl>(), {}},
        {"RscManager", InstanceOf<RscManager>(), {}},
        {"SpawnManager", InstanceOf<SpawnManager>(), {}},
        {"TowerManager", InstanceOf<TowerManager>(), {}},
        {"PerkManager", InstanceOf<PerkManager>(), {}},
        {"AbilityManager", InstanceOf<AbilityManager>(), {}},
        {"AudioManager", InstanceOf<AudioManager>(), {}},
        {"CameraControl", InstanceOf<CameraControl>(), {}},
        {"ObjectPoolManager", InstanceOf<ObjectPoolManager>(), {}},
        {"AStar", InstanceOf<AStar>(), {}},
        {"SelectControl", InstanceOf<SelectControl>(), Adds<SelectControl>("SelectControl")},
        {"HitPointManager", InstanceOf<HitPointManager>(), Adds<HitPointManager>("HitPointManager")},
        {"UIControl", InstanceOf<UIControl>(), {}},
        {"UI", InstanceOf<UI>(), [] { UI::Init(); }},
        {"UITowerSelect", InstanceOf<UITowerSelect>(), {}},
        {"UIPauseScreen", InstanceOf<UIPauseScreen>(), {}},
        {"UIGameOverScreen", InstanceOf<UIGameOverScreen>(), {}},
        {"UIPerkScreen", InstanceOf<UIPerkScreen>(), {}},
        {"UIMessage", InstanceOf<UIMessage>(), {}},
        {"UIOverlayText", InstanceOf<UIOverlayText>(), {}},
    };
    Load();
    for (const Manager& m : managers)
        if (m.add && !m.instance()) m.add();
    RunFrames(1);
    std::vector<char> stillNamed(managers.size(), false);
    for (std::size_t i = 0; i < managers.size(); ++i) {
        engine::Component* live = managers[i].instance();
        ASSERT_NE(live, nullptr) << managers[i].name;
        auto* probe =
            engine::CreateObject("Probe", &live->gameObject().transform())->AddComponent<InstanceProbe>();
        probe->instance = managers[i].instance;
        probe->manager = live;
        probe->stillNamed = reinterpret_cast<bool*>(&stillNamed[i]);
    }

    engine::LogCapture log;
    GameControl::RestartLevel();
    RunFrames(3);
    for (std::size_t i = 0; i < managers.size(); ++i) {
        SCOPED_TRACE(managers[i].name);
        EXPECT_FALSE(stillNamed[i]);
        if (managers[i].add) continue; // not part of the scene file
        engine::Component* next = managers[i].instance();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->gameObject().scene(), &engine::SceneManager::GetActiveScene());
    }
    EXPECT_EQ(log.Count("Multiple"), 0);
    EXPECT_EQ(log.Count("multiple"), 0);
}

} // namespace
