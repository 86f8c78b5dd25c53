// Tower panel: which buttons a tower gets and what they show, the frame a construction ends, the
// target-mode cycle and direction slider, the touch-mode double taps, refusals, and the panel
// closing itself once its tower is gone.
#include "support/EngineTest.hpp"
#include "support/TowerFixture.hpp"
#include "support/UiScene.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/TowerNumbers.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UITowerSelect.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// The defaults give a complete panel in mouse mode. Tests name only the fields they change with
// designated initialisers, which must follow the order of declaration, so a new field's place
// matters.
struct PanelOptions {
    bool touch = false;
    bool full = true;      // every object set; false: only the sell button
    bool bareSell = false; // the sell button without its children
};

// Puts a tower panel on a canvas beside a platform to build on. A test makes tower templates with
// Template, the panel with MakePanel, places a tower with Build and opens the panel on it with
// Show; it then presses buttons or calls their handlers and checks the panel, the tower, the
// resources and the collected popups. The panel member must be set from MakePanel before
// ShownUpgrades or SellShown is called, since both read through it.
class TowerPanelTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        canvas = testing_support::MakeCanvas();
        ::Zelvorn::Zelvorn::onPopupMessageE.Add(this, &TowerPanelTest::OnPopup);
        // 100 of each pays for a template's 10.4 and 7, so a refusal needs a dearer price or a
        // build limit.
        RscManager::instance->rscList = {100, 100}; // two resource types
        MakeManager();
        RunFrames(1, 0.0);
        platform = MakeSolidPlatform({0, 0, 0}, 3, 3);
        RunFrames(1, 0.0);
    }
    // The event holds a pointer to this fixture, which is destroyed after each test, so the
    // handler must be removed here or a later popup would call into a dead object.
    void TearDown() override {
        ::Zelvorn::Zelvorn::onPopupMessageE.Remove(this, &TowerPanelTest::OnPopup);
        TowerFixture::TearDown();
    }
    // Keeps the messages in order of arrival, so a test can compare the whole list and notice an
    // extra popup as well as a missing one.
    void OnPopup(const std::string& msg) { popups.push_back(msg); }

    engine::GameObject* Item(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = engine::CreateObject(name, &parent->transform());
        o->AddComponent<engine::ui::RectTransform>()->sizeDelta = {60, 60};
        return o;
    }
    engine::ui::Text* Label(const char* name, engine::GameObject* parent) {
        return Item(name, parent)->AddComponent<engine::ui::Text>();
    }
    // A button with the children the panel looks for.
    engine::GameObject* MakeButton(const char* name, engine::GameObject* parent) {
        engine::GameObject* b = Item(name, parent);
        b->AddComponent<engine::ui::Image>();
        b->AddComponent<engine::ui::Button>();
        // The panel finds these parts by name; a button without its "Text" child, as with
        // bareSell, gives a warning.
        Label("Text", b);
        Item("Image", b)->AddComponent<engine::ui::Image>();
        Item("ImageAlt", b)->AddComponent<engine::ui::Image>();
        Item("Highlight", b)->AddComponent<engine::ui::Image>();
        Item("Disabled", b)->AddComponent<engine::ui::Image>();
        return b;
    }

    // The input control comes first because touch mode decides whether the panel wires hover
    // callbacks to its buttons. The panel object is inactive while its fields are set, so its
    // start-up hooks see the complete setup, and the frame at the end lets them run.
    UITowerSelect* MakePanel(PanelOptions opt = PanelOptions{}) {
        testing_support::MakeConfigured<UIControl>("UIControl",
                                                   [&](UIControl& c) { c.touchMode = opt.touch; });

        engine::GameObject* o = Item("TowerPanel", canvas);
        o->SetActive(false);
        o->AddComponent<engine::ui::CanvasGroup>();
        auto* p = o->AddComponent<UITowerSelect>();
        if (opt.bareSell) {
            p->buttonSellObj = Item("SellButton", o);
            p->buttonSellObj->AddComponent<engine::ui::Button>();
        } else {
            p->buttonSellObj = MakeButton("SellButton", o);
        }
        if (opt.full) {
            p->lbTowerName = Label("Name", o);
            p->lbTowerDesp = Label("Desp", o);
            // The first upgrade button gets a row of its own because the panel places the clones
            // beside it, under the same parent.
            engine::GameObject* row = Item("Upgrades", o);
            p->upgradeButtonObj = MakeButton("BuildButton1", row);
            p->allowTargetModeSwitch = true;
            p->targetModeObj = Item("TargetMode", o);
            p->buttonTargetModeObj = MakeButton("TargetModeButton", p->targetModeObj.get());
            p->allowTargetDirSwitch = true;
            p->targetDirObj = Item("TargetDir", o);
            auto* slider = Item("Slider", p->targetDirObj.get())->AddComponent<engine::ui::Slider>();
            // The range is in degrees, so that a direction such as 45.4 can be set without being
            // cut off.
            slider->maxValue = 360;
            p->sliderTargetDir = slider;
            p->lbTargetDir = Label("DirLabel", p->targetDirObj.get());
        }
        o->SetActive(true);
        RunFrames(1, 0.0);
        return p;
    }

    // A turret template: `levels` stat levels costing 10.4 each (and 7 of a second resource).
    UnitTower* Template(int prefabID, int levels = 1, const std::vector<UnitTower*>& upgrades = {}) {
        // The template stands at (100, 0, 100), well away from the platform at the origin where
        // the real towers are built.
        return NewTower(
            [&](UnitTower& u) {
                u.prefabID = prefabID;
                u.unitName = "Tower" + std::to_string(prefabID);
                u.icon = "icon" + std::to_string(prefabID);
                u.isPreview = true;
                u.isTurret = true;
                u.statsList.resize(levels);
                for (Stats& s : u.statsList) {
                    // Fractions on purpose: labels show whole numbers, so 10.4 reads "10" and 5.5
                    // reads "6", the even neighbour.
                    s.cost = {10.4f, 7};
                    s.sellValue = {5.5f, 3};
                    // No build time, so a tower from Build is ready for its buttons at once; tests
                    // of the construction itself set their own duration.
                    s.buildDuration = 0;
                    // A sale takes one second, long enough to see it running through
                    // InConstruction before the tower is gone.
                    s.sellDuration = 1;
                }
                // With a single stat level these towers are the next options, and the chosen one
                // replaces the tower that is upgraded.
                for (UnitTower* t : upgrades) u.upgradeTowerList.emplace_back(t);
            },
            {100, 0, 100});
    }
    // Places the tower and runs its start-up, so it can be shown straight away. A test with
    // several towers standing gives each its own node.
    UnitTower* Build(UnitTower& prefab, int node = 4) {
        UnitTower* t = TowerManager::BuildTower(prefab, platform, node, false);
        RunStartUp();
        return t;
    }

    // Returns positions in upgradeButtons and not a count, so a test also sees which buttons are
    // shown.
    std::vector<int> ShownUpgrades() const {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(panel->upgradeButtons.size()); ++i)
            if (panel->upgradeButtons[i].IsActive()) shown.push_back(i);
        return shown;
    }
    bool SellShown() const { return panel->buttonSell.IsActive(); }
    void ExpectTooltips(bool touch);

    engine::GameObject* canvas = nullptr;
    BuildPlatform* platform = nullptr;
    UITowerSelect* panel = nullptr;
    std::vector<std::string> popups;
};

TEST_F(TowerPanelTest, ButtonsFollowTheTowersUpgradeOptions) {
    UnitTower* a = Template(11);
    UnitTower* b = Template(12);
    struct Case {
        const char* what;
        UnitTower* prefab;
        std::vector<int> shown;
        std::string label0;
        bool iconShown; // replacement: the first image shows the upgrade tower's icon
    };
    const std::vector<Case> cases = {
        {"last level, no upgrade towers", Template(1), {}, "", false},
        {"next stat level", Template(2, 2), {0}, "10 / 7", false},
        {"two replacement towers", Template(3, 1, {a, b}), {0, 1}, "10 / 7", true},
    };
    panel = MakePanel();
    int node = 0;
    // Each case builds on the next node, because the towers of earlier cases stay standing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitTower* t = Build(*c.prefab, node++);
        UITowerSelect::Show(*t);
        EXPECT_EQ(ShownUpgrades(), c.shown);
        EXPECT_TRUE(SellShown());
        EXPECT_EQ(panel->buttonSell.label->text, "6 / 3"); // 5.5 rounds to even; every resource shown
        // With no upgrade on offer the first button is hidden, so its label and images are not
        // checked.
        if (c.shown.empty()) continue;
        const UIButton& b0 = panel->upgradeButtons[0];
        EXPECT_EQ(b0.label->text, c.label0);
        // Exactly one of the two images is on: the first for a replacement tower, the second for a
        // next stat level.
        EXPECT_EQ(b0.image->enabled(), c.iconShown);
        EXPECT_EQ(b0.image2->enabled(), !c.iconShown);
        if (c.iconShown) {
            // Button 0 stands for the first tower in the upgrade list, the one with ID 11.
            EXPECT_EQ(b0.image->sprite, "icon11");
        }
    }
    // the clones sit beside the first button, named after their place
    ASSERT_EQ(panel->upgradeButtons.size(), 3u);
    EXPECT_EQ(panel->upgradeButtons[1].rootObj->name, "BuildButton2");
    EXPECT_EQ(panel->upgradeButtons[2].rootObj->name, "BuildButton3");
    EXPECT_EQ(&panel->upgradeButtons[2].rootObj->transform().parent()->gameObject(),
              &panel->upgradeButtons[0].rootObj->transform().parent()->gameObject());
}

TEST_F(TowerPanelTest, NameLevelAndDisabledSelling) {
    UnitTower* prefab = Template(1, 2);
    prefab->disableSelling = true;
    prefab->desp = "Shoots things";
    panel = MakePanel();
    // Set after the panel has started but before Show, which is when the name is written.
    panel->showTowerLevel = true;
    UITowerSelect::Show(*Build(*prefab));
    // The tower's level counts from 0 and the name shows it from 1, so a new tower reads "lvl-1".
    EXPECT_EQ(panel->lbTowerName->text, "Tower1 lvl-1");
    EXPECT_EQ(panel->lbTowerDesp->text, "Damage 2-2   Rate 1/s   Range 2\nDPS 2\nShoots things");
    EXPECT_FALSE(SellShown());
}

TEST_F(TowerPanelTest, PanelAndTooltipNumbersAreTheTowersStatsAndTheUpgradesChanges) {
    struct Case {
        const char* what;
        bool aoe;
        const char* stats;
        const char* upgrade;
    };
    const std::vector<Case> cases = {
        {"turret", false, "Damage 4-6   Rate 1.25/s   Range 3.5\nDPS 6.25", "+2 damage\nrange 3.5 \u2192 4"},
        {"area tower", true, "Damage 4-6   Rate 1.25/s   Range 3.5\nDPS 6.25",
         "+2 damage\nrange 3.5 \u2192 4"},
    };
    panel = MakePanel();
    int node = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitTower* prefab = Template(20 + node, 2);
        // The flags decide which set of stats counts: an area tower reads the _AOE fields, a
        // turret the plain ones. Both cases get the same numbers, so the texts must match too.
        prefab->isTurret = !c.aoe;
        prefab->isAOE = c.aoe;
        // An empty description adds no third line after the DPS.
        prefab->desp = "";
        for (int lvl = 0; lvl < 2; ++lvl) {
            // Level 0 gets damage 4 to 6 and range 3.5, level 1 gets 6 to 8 and range 4. A
            // cooldown of 0.8 s gives 1.25 shots a second, and the mean damage of 5 times 1.25
            // gives the DPS of 6.25.
            Stats& s = prefab->statsList[lvl];
            (c.aoe ? s.damageMin_AOE : s.damageMin) = 4.0f + 2 * lvl;
            (c.aoe ? s.damageMax_AOE : s.damageMax) = 6.0f + 2 * lvl;
            (c.aoe ? s.cooldown_AOE : s.cooldown) = 0.8f;
            (c.aoe ? s.attackRange_AOE : s.attackRange) = 3.5f + 0.5f * lvl;
        }
        UnitTower* t = Build(*prefab, node++);
        UITowerSelect::Show(*t);
        EXPECT_EQ(panel->lbTowerDesp->text, c.stats);
        EXPECT_EQ(TowerNumbers::StatsText(*t), c.stats);
        // Lists only what changes: mean damage goes from 5 to 7, hence "+2", the range from 3.5 to
        // 4, and the rate, equal at both levels, is left out.
        EXPECT_EQ(TowerNumbers::UpgradeText(*t, 0), c.upgrade);
    }
}

TEST_F(TowerPanelTest, ButtonsAppearTheFrameConstructionEnds) {
    UnitTower* prefab = Template(1, 2);
    prefab->statsList[0].buildDuration = 0.5f;
    panel = MakePanel();
    UnitTower* t = TowerManager::BuildTower(*prefab, platform, 4, false);
    // A frame of zero length starts the tower without using up any of its 0.5 s of construction.
    RunFrames(1, 0.0);
    ASSERT_TRUE(t->InConstruction());
    UITowerSelect::Show(*t);
    EXPECT_TRUE(ShownUpgrades().empty());
    EXPECT_FALSE(SellShown());
    // The limit of 200 steps keeps a construction that never ends from hanging the test; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 200 && t->InConstruction(); ++i) {
        EXPECT_FALSE(SellShown());
        RunSteps(1);
    }
    ASSERT_FALSE(t->InConstruction());
    // No frame runs between the end of the loop and this check, so the buttons must have appeared
    // in the very step that ended the construction.
    EXPECT_EQ(ShownUpgrades(), std::vector<int>{0});
    EXPECT_TRUE(SellShown());
}

TEST_F(TowerPanelTest, PanelClosesWhenItsTowerIsSoldOrReplaced) {
    UnitTower* up = Template(2);
    UnitTower* prefab = Template(1, 1, {up});
    panel = MakePanel();
    UnitTower* t = Build(*prefab);

    // opened on a tower whose sale is running: no buttons, and it closes when the sale ends
    t->Sell();
    UITowerSelect::Show(*t);
    EXPECT_FALSE(SellShown());
    // Steps for 1.5 s of game time, which outlasts the one second a sale takes.
    RunSteps(static_cast<int>(1.5f / engine::Time::fixedDeltaTime));
    EXPECT_FALSE(panel->showing);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Read after the sale has ended, so the refund is already in and any later change would come
    // from the calls below.
    const int rsc = RscManager::GetResourceList()[0];
    // With the panel closed and its tower gone, each of these handlers must return without
    // touching anything.
    panel->OnSellButton();
    panel->OnUpgradeButton(0);
    panel->OnTargetModeButton();
    EXPECT_EQ(RscManager::GetResourceList()[0], rsc);

    // a replacement upgrade removes the tower at once: the panel goes with it
    UnitTower* t2 = Build(*prefab, 0);
    UITowerSelect::Show(*t2);
    // In mouse mode one click is enough; touch mode would need a second one.
    panel->upgradeButtons[0].button->onClick.Invoke();
    EXPECT_FALSE(panel->showing);
    EXPECT_TRUE(t2->IsDestroyed());
}

TEST_F(TowerPanelTest, SellButtonSellsAndCloses) {
    panel = MakePanel();
    UnitTower* t = Build(*Template(1));
    UITowerSelect::Show(*t);
    panel->buttonSell.button->onClick.Invoke();
    // The panel closes with the click, while the tower itself stays until its sale has run out.
    EXPECT_FALSE(panel->showing);
    RunSteps(static_cast<int>(1.5f / engine::Time::fixedDeltaTime));
    EXPECT_TRUE(t->IsDestroyed());
}

TEST_F(TowerPanelTest, TargetModeCyclesAndSliderSetsDirection) {
    panel = MakePanel();
    UnitTower* prefab = Template(1);
    // A field of view narrower than the full circle is what gives a tower a direction to set, and
    // so the slider.
    prefab->targetingFov = 90;
    UnitTower* t = Build(*prefab);
    // Starting near the end of the cycle lets two clicks pass through Random and come back round
    // to the goal mode.
    t->targetMode = Unit::_TargetMode::LeastHP;
    UITowerSelect::Show(*t);
    EXPECT_TRUE(panel->targetModeObj->activeSelf());
    EXPECT_TRUE(panel->targetDirObj->activeSelf());
    std::vector<std::string> labels{panel->buttonTargetMode.label->text};
    for (int i = 0; i < 2; ++i) {
        panel->buttonTargetMode.button->onClick.Invoke();
        labels.push_back(panel->buttonTargetMode.label->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Weakest", "Random", "Nearest To Goal"}));
    EXPECT_EQ(t->targetMode, Unit::_TargetMode::NearestToDestination);

    panel->sliderTargetDir->SetValue(45.4f);
    EXPECT_FLOAT_EQ(t->targetingDir, 45.4f);
    // Only the label is rounded; the tower keeps the exact 45.4.
    EXPECT_EQ(panel->lbTargetDir->text, "45");

    // a tower that sees all round gets no slider
    UITowerSelect::Show(*Build(*Template(2), 0));
    EXPECT_FALSE(panel->targetDirObj->activeSelf());
}

TEST_F(TowerPanelTest, TouchModeUpgradeAndSellTakeTwoTaps) {
    UnitTower* a = Template(11);
    UnitTower* b = Template(12);
    panel = MakePanel({.touch = true});
    UnitTower* t = Build(*Template(1, 1, {a, b}));
    UITowerSelect::Show(*t);

    // The first tap arms button 0. A tap on button 1 then moves the arming there and buys nothing,
    // since the two taps must fall on the same button.
    panel->OnUpgradeButton(0);
    panel->OnUpgradeButton(1);
    EXPECT_FALSE(panel->upgradeButtons[0].IsHighlighted());
    EXPECT_TRUE(panel->upgradeButtons[1].IsHighlighted());
    EXPECT_FALSE(t->IsDestroyed());

    // sell after an upgrade tap disarms the upgrade; the next upgrade tap only arms again
    panel->OnSellButton();
    // -1 means that no upgrade is armed.
    EXPECT_EQ(panel->currentIdx, -1);
    EXPECT_FALSE(panel->upgradeButtons[1].IsHighlighted());
    EXPECT_TRUE(panel->buttonSell.IsHighlighted());
    panel->OnUpgradeButton(1);
    EXPECT_FALSE(panel->selling);
    EXPECT_FALSE(panel->buttonSell.IsHighlighted());
    EXPECT_FALSE(t->IsDestroyed());

    // Second tap in a row on this button, so now the upgrade goes through.
    panel->OnUpgradeButton(1);
    EXPECT_TRUE(t->IsDestroyed());
    std::vector<int> built;
    for (const engine::Ref<UnitTower>& u : *TowerManager::GetActiveTowerList()) built.push_back(u->prefabID);
    // Only the tower with ID 12 is left, the one behind button 1; the upgraded tower has left the
    // list.
    EXPECT_EQ(built, std::vector<int>{12});
    EXPECT_FALSE(panel->showing);
}

TEST_F(TowerPanelTest, TouchModeArmingResetsWhenShown) {
    panel = MakePanel({.touch = true});
    UnitTower* t = Build(*Template(1, 2));
    UITowerSelect::Show(*t);
    panel->OnSellButton();
    // Showing the panel again, even on the same tower, clears what was armed.
    UITowerSelect::Show(*t);
    EXPECT_FALSE(panel->selling);
    EXPECT_FALSE(panel->buttonSell.IsHighlighted());
    panel->OnSellButton(); // arms again, does not sell
    // A running sale also counts as InConstruction, so false here proves that the tap did not
    // start one.
    EXPECT_FALSE(t->InConstruction());
}

TEST_F(TowerPanelTest, RefusalsKeepThePanelOpen) {
    UnitTower* up = Template(2);
    // The limit counts standing towers of this type, so the one built below uses it up and the
    // upgrade to it is refused.
    up->limitInScene = 1;
    panel = MakePanel();
    Build(*up, 0); // one of the limited type is already standing
    UnitTower* t = Build(*Template(1, 1, {up}));
    UITowerSelect::Show(*t);
    // over the limit: not pressable, and the lock says so beside the colour
    EXPECT_FALSE(panel->upgradeButtons[0].IsInteractable());
    EXPECT_TRUE(panel->upgradeButtons[0].disabled->gameObject().activeSelf());
    // The handler is called directly because the button cannot be pressed; it still refuses, and
    // says why in a popup.
    panel->OnUpgradeButton(0);

    UnitTower* dear = Template(3, 2);
    // 500 is more than the 100 in stock, which makes this a matter of price and not of a limit.
    for (Stats& s : dear->statsList) s.cost = {500};
    UnitTower* t2 = Build(*dear, 1);
    UITowerSelect::Show(*t2);
    // pressable, with the cost dimmed while it cannot be paid; the panel follows the resources
    EXPECT_TRUE(panel->upgradeButtons[0].IsInteractable());
    EXPECT_FALSE(panel->upgradeButtons[0].disabled->gameObject().activeSelf());
    EXPECT_LT(panel->upgradeButtons[0].label->color.a, 1);
    panel->OnUpgradeButton(0);
    // 600 covers the price of 500, and one frame is enough for the panel to show the label at full
    // strength.
    RscManager::instance->rscList[0] = 600;
    RunFrames(1, 0.0);
    EXPECT_EQ(panel->upgradeButtons[0].label->color.a, 1);
    RscManager::instance->rscList[0] = 100;
    RunFrames(1, 0.0);

    // One message for each refused call, in order; the changes to the resources in between add
    // none.
    EXPECT_EQ(popups, (std::vector<std::string>{"Tower Limit Reached", "Insufficient Resources"}));
    EXPECT_TRUE(panel->showing);
    EXPECT_FALSE(t->IsDestroyed());
    EXPECT_FALSE(t2->InConstruction());
}

TEST_F(TowerPanelTest, ShowsFromInputControlAndFadesOnRealTime) {
    panel = MakePanel();
    UnitTower* t = Build(*Template(1));
    // The panel sets this hook at start-up, which lets the input control open it without knowing
    // its type.
    ASSERT_TRUE(UIControl::panels.showTowerPanel);
    UIControl::panels.showTowerPanel(*t);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    auto* group = panel->gameObject().GetComponent<engine::ui::CanvasGroup>();
    // No frame has run since the panel was opened, so the fade is still at its beginning.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    engine::Time::timeScale = 0; // paused: the fade still runs
    // 20 frames of 0.02 s are 0.4 s of real time, enough for the whole fade.
    RunFrames(20, 0.02);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // another tower while open: shown at once
    UITowerSelect::Show(*Build(*Template(2), 0));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    UIControl::panels.hideTowerPanel();
    // After 0.2 s the fade out is still running, so the object must stay active; after 0.4 s in
    // all it is switched off.
    RunFrames(10, 0.02);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    RunFrames(10, 0.02);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // The time scale is global, so it is set back for the tests that follow.
    engine::Time::timeScale = 1;
}

TEST_F(TowerPanelTest, MissingObjectsWarnAndTheRestWorks) {
    // The warnings come while the panel starts, so capturing has to begin before MakePanel.
    engine::LogCapture log;
    panel = MakePanel({.full = false, .bareSell = true});

    EXPECT_EQ(log.Count("lbTowerName"), 1);
    EXPECT_EQ(log.Count("upgradeButton"), 1);
    EXPECT_EQ(log.Count("SellButton has no child \"Text\""), 1);

    // This tower does have a next level, so the upgrade call below is stopped by the missing
    // buttons and not by the lack of an upgrade.
    UnitTower* t = Build(*Template(1, 2));
    UITowerSelect::Show(*t);
    EXPECT_TRUE(panel->showing);
    panel->OnUpgradeButton(0); // no upgrade buttons: nothing happens
    panel->OnSellButton();
    // Selling works with the bare button too; InConstruction is true for as long as the sale
    // lasts.
    EXPECT_TRUE(t->InConstruction()); // the sale runs
}

// Mouse: hovering shows the tooltips; touch: no hover wiring, the first tap shows them.
void TowerPanelTest::ExpectTooltips(bool touch) {
    std::vector<std::string> shown;
    UITowerSelect::tooltip.showUpgrade = [&](UnitTower&, int idx, const glm::vec3&, int, const glm::vec3&) {
        shown.push_back("upgrade" + std::to_string(idx));
    };
    UITowerSelect::tooltip.showSell = [&](UnitTower&, const glm::vec3&, int, const glm::vec3&) {
        shown.push_back("sell");
    };
    UITowerSelect::tooltip.hide = [&] { shown.push_back("hide"); };
    UnitTower* a = Template(11);
    UnitTower* b = Template(12);
    panel = MakePanel({.touch = touch});
    UITowerSelect::Show(*Build(*Template(1, 1, {a, b})));
    // The hover component is there only if the panel wired it, which makes its absence the sign of
    // touch mode.
    auto* hover = panel->upgradeButtons[1].rootObj->GetComponent<UIItemCallback>();
    if (touch) {
        EXPECT_EQ(hover, nullptr);
        panel->OnUpgradeButton(1);
        panel->OnSellButton();
        // Each first tap shows the tooltip of its own button, and moving from upgrade to sell
        // needs no hide in between.
        EXPECT_EQ(shown, (std::vector<std::string>{"upgrade1", "sell"}));
        return;
    }
    ASSERT_NE(hover, nullptr);
    hover->OnPointerEnter({});
    hover->OnPointerExit({});
    panel->buttonSell.rootObj->GetComponent<UIItemCallback>()->OnPointerEnter({});
    // Leaving the upgrade button gives the "hide"; the pointer never leaves the sell button, so
    // nothing follows "sell".
    EXPECT_EQ(shown, (std::vector<std::string>{"upgrade1", "hide", "sell"}));
}

TEST_F(TowerPanelTest, TooltipsOnHoverWithTheMouse) { ExpectTooltips(false); }
TEST_F(TowerPanelTest, TooltipsOnFirstTapInTouchMode) { ExpectTooltips(true); }

// The panel as a scene file lays it out, driven by pointer clicks through the event system.
TEST_F(TowerPanelTest, SceneFilePanelOpensOnATowerTapAndUpgradesByClick) {
    engine::Resources::SetAssetsDir(testing_support::TestAssetsDir());
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("TowerPanel", &error)) << error;
    RunStartUp();
    UnitTower* prefab = Template(1, 2);
    for (Stats& st : prefab->statsList) st.cost = {10.4f}; // the scene has one resource type
    RunFrames(1, 0.0);
    // Builds on the platform found in the loaded scene, not on the one made in SetUp.
    UnitTower* t = TowerManager::BuildTower(*prefab, engine::FindObjectOfType<BuildPlatform>(), 4, false);
    RunStartUp();
    UITowerSelect* p = UITowerSelect::instance.get();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->gameObject().activeSelf());

    // Moves the mouse to the point before clicking there, then runs four frames so that the queued
    // input is worked through before the test reads the result.
    auto click = [this](glm::vec2 at) {
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
        engine::Input::QueueClick(at);
        RunFrames(4, 0.02);
    };
    auto centre = [](const engine::GameObject& o) {
        // Corners 0 and 2 lie opposite each other, so their mean is the middle of the rectangle.
        const auto c = o.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return glm::vec2((c[0] + c[2]) * 0.5f);
    };
    // The tower stands in the world, so its position is turned into a screen point first; the
    // buttons already give theirs through their corners.
    click(glm::vec2(engine::Camera::main()->WorldToScreenPoint(t->GetPos())));
    ASSERT_TRUE(p->showing);
    // 15 frames of 0.02 s give the panel 0.3 s to fade in before its buttons are clicked.
    RunFrames(15, 0.02); // faded in
    EXPECT_EQ(p->lbTowerName->text, "Tower1 lvl-1");
    EXPECT_EQ(p->buttonTargetMode.label->text, "Nearest To Goal");
    ASSERT_EQ(p->upgradeButtons.size(), 3u);
    EXPECT_EQ(p->upgradeButtons[0].label->text, "10 / 0");

    click(centre(*p->buttonTargetMode.rootObj));
    // One click moves one step on in the cycle, from the goal mode to the one after it.
    EXPECT_EQ(t->targetMode, Unit::_TargetMode::NearestToSelf);
    click(centre(*p->upgradeButtons[0].rootObj));
    // In mouse mode a single click buys the next stat level: the tower stays and its level goes
    // from 0 to 1, while the panel closes.
    EXPECT_EQ(t->level, 1);
    EXPECT_FALSE(p->showing);
    EXPECT_EQ(RscManager::GetResourceList()[0], 90);
}

} // namespace
