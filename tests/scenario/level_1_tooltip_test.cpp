// The tooltip of level_1 over the panels it explains: a tower panel's upgrade or sell tooltip,
// shown by a hover with the mouse or by a first tap with a finger, is drawn on top of the panel
// and of the other panels and screens, so the panel does not hide what it is showing.
#include "scenario/Level1Test.hpp"

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/building/TowerManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/units/Stats.hpp"
#include "game/units/UnitTower.hpp"

#include <string>

using namespace Zelvorn;

namespace {

class Level1TooltipTest : public testing_support::Level1Test {
protected:
    void TearDown() override {
        engine::Input::touchSupported = false;
        engine::Input::mousePresent = true;
        Level1Test::TearDown();
    }

    // The index among the canvas's children of the item that holds `o`.
    static int CanvasPlace(const engine::GameObject& o) {
        const engine::Transform* t = &o.transform();
        while (t->parent() && t->parent()->gameObject().name != "Canvas") t = t->parent();
        return t->GetSiblingIndex();
    }

    // level_1 with the first tower of the bar built on the maze and finished, or null.
    UnitTower* BuildFirstTowerOnTheMaze() {
        std::string error;
        if (!engine::SceneManager::LoadSceneNow("level_1", &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        RunFrames(3);
        UnitTower* prefab = TowerManager::GetBuildableList()->at(0).get();
        UnitTower* tower = TowerManager::BuildTower(
            *prefab, engine::FindObject("Maze")->GetComponent<BuildPlatform>(), 10, false);
        RunSeconds(5);
        return tower;
    }
};

TEST_F(Level1TooltipTest, ATowerPanelTooltipIsDrawnOverThePanelByMouseAndByTouch) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "first tap" : "hover");
        engine::Input::touchSupported = touch; // a touch screen turns touch mode on at start
        engine::Input::mousePresent = !touch;
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        RunFrames(3);
        ASSERT_EQ(UIControl::InTouchMode(), touch);
        UnitTower* prefab = TowerManager::GetBuildableList()->at(0).get();
        UnitTower* tower = TowerManager::BuildTower(
            *prefab, engine::FindObject("Maze")->GetComponent<BuildPlatform>(), 10, false);
        ASSERT_NE(tower, nullptr);
        RunSeconds(5);
        UITowerSelect::Show(*tower);
        RunFrames(20, 0.02);
        UITowerSelect& panel = *UITowerSelect::instance;
        const glm::vec2 at = Centre(*panel.upgradeButtons[0].rootObj);
        if (touch) {
            engine::Input::QueueTap(at);
        } else {
            engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
        }
        RunFrames(4, 0.02);
        ASSERT_TRUE(UITooltip::IsShowing());
        ASSERT_TRUE(UITooltip::instance);

        const engine::GameObject& tip = UITooltip::instance->gameObject();
        const int tipPlace = CanvasPlace(tip);
        const engine::Transform* canvas =
            engine::FindObject("Canvas") ? &engine::FindObject("Canvas")->transform() : nullptr;
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(tipPlace, CanvasPlace(panel.gameObject())) << "drawn after the tower panel";
        for (const engine::Transform* item : canvas->children()) {
            // popup messages put themselves last as they arrive, over everything, by design
            const std::string& name = item->gameObject().name;
            if (name == "Events" || name.rfind("TextMessage", 0) == 0) continue;
            EXPECT_LE(item->GetSiblingIndex(), tipPlace) << item->gameObject().name << " would cover it";
        }
    }
}

// The tower panel sits at the right edge, and its tooltips open to the right of the buttons: the
// sell tooltip would start at the sell button's right edge and run off the screen. It is moved in
// to be read whole, for the sell and the upgrade button alike.
TEST_F(Level1TooltipTest, ATowerPanelTooltipStaysOnScreenBesideTheRightEdge) {
    UnitTower* tower = BuildFirstTowerOnTheMaze();
    ASSERT_NE(tower, nullptr);
    UITowerSelect::Show(*tower);
    RunFrames(20, 0.02);
    UITowerSelect& panel = *UITowerSelect::instance;
    for (engine::GameObject* button :
         {panel.buttonSell.rootObj.get(), panel.upgradeButtons[0].rootObj.get()}) {
        SCOPED_TRACE(button->name);
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(Centre(*button)));
        RunFrames(3, 0.02);
        ASSERT_TRUE(UITooltip::IsShowing());
        const auto c =
            UITooltip::instance->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        EXPECT_GE(c[0].x, 0);
        EXPECT_GE(c[0].y, 0);
        EXPECT_LE(c[2].x, 1366);
        EXPECT_LE(c[2].y, 768);
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse({683, 100}));
        RunFrames(2, 0.02);
    }
}

// A refund reads the same on the sell button and in its tooltip, rounded with halves to the even
// neighbour and grouped by thousands (12.5 once read "12" on the button and "13" in the tooltip).
TEST_F(Level1TooltipTest, ARefundReadsTheSameOnTheSellButtonAndInItsTooltip) {
    UnitTower* tower = BuildFirstTowerOnTheMaze();
    ASSERT_NE(tower, nullptr);
    struct Case {
        float refund;
        const char* text;
    };
    for (const Case c : {Case{12.5f, "12"}, Case{13.5f, "14"}, Case{12.4f, "12"}, Case{2500.5f, "2,500"}}) {
        SCOPED_TRACE(c.refund);
        for (Stats& s : tower->statsList) s.sellValue = {c.refund};
        UITowerSelect::Show(*tower);
        RunFrames(20, 0.02);
        UITowerSelect& panel = *UITowerSelect::instance;
        EXPECT_EQ(panel.buttonSell.label->text, c.text);
        engine::Input::QueueFrame(
            engine::Input::NextFrameBase().MoveMouse(Centre(*panel.buttonSell.rootObj)));
        RunFrames(3, 0.02);
        ASSERT_TRUE(UITooltip::IsShowing());
        ASSERT_FALSE(UITooltip::instance->rscItemList.empty());
        EXPECT_EQ(UITooltip::instance->rscItemList[0].label->text, c.text);
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse({683, 100}));
        RunFrames(2, 0.02);
        UITowerSelect::Hide(true);
    }
}

} // namespace
