// Ability bar: a button per ability, select-and-deploy through the bar (the tap on the button is no
// target, the next field tap is), a second press cancelling a waiting target, the refusals, the
// cooldown readout, and the two taps of a touch ability that needs no target.
#include "support/TowerFixture.hpp"
#include "support/UiScene.hpp"

#include "engine/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/ui/UIControl.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// Both constants index the ability list, the buttons and the per-button cooldown arrays alike, so
// they have to match the order in which MakeBar passes the abilities to SetForTests.
constexpr int kStrike = 0; // needs a target
constexpr int kHeal = 1;   // fires at once, once

// Builds the bar in a real scene and drives it either by simulated input or by direct calls to the
// handler. Popup messages are collected in popups, so a test can check the reason for a refusal as
// well as its effect.
class AbilityButtonTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        cam = MakeCamera();
        MakeTerrain();
        ::Zelvorn::Zelvorn::onPopupMessageE.Add(this, &AbilityButtonTest::OnPopup);
    }
    // The handler is bound to this object on a static event, so each SetUp needs its matching
    // removal. That matters within a single test too, as some tests run TearDown and SetUp again
    // on the same fixture object.
    void TearDown() override {
        ::Zelvorn::Zelvorn::onPopupMessageE.Remove(this, &AbilityButtonTest::OnPopup);
        TowerFixture::TearDown();
    }
    void OnPopup(const std::string& msg) { popups.push_back(msg); }

    engine::GameObject* Item(const char* name, engine::GameObject* parent, glm::vec2 size = {64, 64}) {
        engine::GameObject* o = engine::CreateObject(name, &parent->transform());
        o->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
        return o;
    }

    // Two abilities ready to use, the interface options and the bar along the bottom-left.
    UIAbilityButton* MakeBar(UIControl::_TargetMode mode, bool touch) {
        // Strike covers the targeted path with a cost and a cooldown. Its 80 s cooldown is the
        // divisor for the slider values, and its cost of 10 is what the payment check expects.
        Ability strike;
        strike.prefabID = 1;
        strike.name = "Strike";
        strike.cost = 10;
        strike.stats.cooldown = 80;
        strike.stats.aoeRange = 1;
        Ability heal;
        heal.prefabID = 2;
        heal.name = "Heal";
        // With no cost, draining the resource pool can't be what stops this ability; its single
        // use is the limit under test.
        heal.cost = 0;
        heal.requireTargetSelection = false;
        heal.useLimit = 1;
        Ability_DB::SetForTests({strike, heal});
        engine::CreateObject("AbilityManager")->AddComponent<AbilityManager>();

        testing_support::MakeConfigured<UIControl>("UIControl", [&](UIControl& c) {
            c.targetMode = mode;
            c.touchMode = touch;
        });

        engine::GameObject* canvas = testing_support::MakeCanvas();
        testing_support::MakeEventSystem();
        engine::GameObject* panel = Item("AbilityButtons", canvas, {1366, 768});
        // Held inactive until the children exist and both the button template and the clear object
        // are assigned; the bar must not start up with those references empty.
        panel->SetActive(false);
        auto* bar = panel->AddComponent<UIAbilityButton>();
        engine::GameObject* row = Item("Bar", panel, {400, 64});
        auto* rowRect = row->GetComponent<engine::ui::RectTransform>();
        // Anchors and pivot all sit in the bottom-left corner, so the position below is a plain
        // offset from that corner.
        rowRect->anchorMin = rowRect->anchorMax = rowRect->pivot = {0, 0};
        rowRect->anchoredPosition = {20, 20};
        row->AddComponent<engine::ui::HorizontalLayoutGroup>()->spacing = 10;
        engine::GameObject* b = Item("Button", row);
        b->AddComponent<engine::ui::Image>();
        b->AddComponent<engine::ui::Button>();
        Item("Cooldown", b, {60, 6})->AddComponent<engine::ui::Slider>(); // the first child
        // The decorations lie over the button, so they are left out of raycasts; otherwise they
        // could take the press meant for the button's own image.
        Item("Image", b)->AddComponent<engine::ui::Image>()->raycastTarget = false;
        Item("Text", b)->AddComponent<engine::ui::Text>()->raycastTarget = false;
        Item("ImageAlt", b)->AddComponent<engine::ui::Image>()->raycastTarget = false;
        Item("CooldownTime", b)->AddComponent<engine::ui::Text>()->raycastTarget = false;
        Item("Highlight", b)->AddComponent<engine::ui::Image>()->raycastTarget = false;
        bar->buttonPrefab = b;
        engine::GameObject* clear = Item("Clear", panel, {100, 48});
        clear->AddComponent<engine::ui::Image>();
        clear->AddComponent<engine::ui::Button>();
        bar->buttonClearSelectObj = clear;
        panel->SetActive(true);
        RunFrames(1, 0.0);
        RunFrames(1, engine::Time::fixedDeltaTime); // the abilities are set up on the first step
        // Has to come after the setup step, which could otherwise overwrite the zeros. The extra
        // frame that follows lets the bar see the abilities as ready.
        for (Ability& a : *AbilityManager::GetAbilityList()) a.currentCD = 0;
        RunFrames(1);
        return bar;
    }

    // Averages two opposite corners to get the middle of the button. The result goes straight to
    // the input queue as a screen position.
    glm::vec2 ButtonAt(const UIAbilityButton& bar, int idx) const {
        const auto c = bar.abilityButtons.at(static_cast<std::size_t>(idx)).rectT->GetWorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    }
    glm::vec2 Field(const glm::vec3& world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }
    // Queues the input and then runs enough frames for it to be consumed, so the caller can check
    // the outcome right away. The mouse path first moves the pointer to the spot, then clicks
    // there.
    void Press(glm::vec2 at, bool touch) {
        if (touch) {
            engine::Input::QueueTap(at);
            RunFrames(3);
        } else {
            engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
            engine::Input::QueueClick(at);
            RunFrames(4);
        }
    }
    // A button without a highlight object counts as not highlighted.
    static bool Highlighted(const UIAbilityButton& bar, int idx) {
        const UIButton& b = bar.abilityButtons.at(static_cast<std::size_t>(idx));
        return b.highlight && b.highlight->gameObject().activeSelf();
    }
    static bool ClearShown(const UIAbilityButton& bar) { return bar.buttonClearSelect.rootObj->activeSelf(); }
    static int Uses(int idx) { return AbilityManager::GetAbility(idx)->useCount; }
    static bool Waiting() { return UIControl::InTargetSelectionMode(); }

    engine::Camera* cam = nullptr;
    std::vector<std::string> popups;
};

TEST_F(AbilityButtonTest, EachAbilityGetsAButtonWithItsUseLimit) {
    UIAbilityButton* bar = MakeBar(UIControl::_TargetMode::SelectNDeploy, false);
    ASSERT_EQ(bar->abilityButtons.size(), 2u);
    EXPECT_EQ(bar->abilityButtons[1].rootObj->name, "Button1");
    EXPECT_EQ(bar->abilityButtons[1].label->text, "1/1");
    EXPECT_FALSE(bar->buttonPrefab->activeSelf()) << "the template stays hidden";
    EXPECT_FALSE(ClearShown(*bar));
}

TEST_F(AbilityButtonTest, SelectAndDeployFiresOnTheNextFieldTapNotOnTheButton) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // The framework has already run SetUp once, so each pass tears down first and rebuilds.
        // The last scene is left for the framework's own TearDown, which keeps the calls paired.
        TearDown();
        SetUp();
        UIAbilityButton* bar = MakeBar(UIControl::_TargetMode::SelectNDeploy, touch);
        Press(ButtonAt(*bar, kStrike), touch);
        EXPECT_EQ(Uses(kStrike), 0) << "the tap on the button is no target";
        EXPECT_TRUE(Waiting());
        EXPECT_TRUE(Highlighted(*bar, kStrike));
        EXPECT_TRUE(ClearShown(*bar));

        Press(Field({4, 0, -3}), touch);
        EXPECT_EQ(Uses(kStrike), 1);
        EXPECT_FALSE(Waiting());
        EXPECT_FALSE(Highlighted(*bar, kStrike));
        EXPECT_FALSE(ClearShown(*bar));
        // The pool has to start full for this to hold: one use of the strike leaves it exactly 10
        // below the cap.
        EXPECT_EQ(AbilityManager::GetRsc(), AbilityManager::GetRscCap() - 10) << "paid from the pool";
    }
}

TEST_F(AbilityButtonTest, ASecondPressOnTheWaitingAbilityOrTheClearButtonCancelsIt) {
    for (UIControl::_TargetMode mode :
         {UIControl::_TargetMode::SelectNDeploy, UIControl::_TargetMode::DragNDrop}) {
        for (bool viaClear : {false, true}) {
            SCOPED_TRACE(std::string(mode == UIControl::_TargetMode::DragNDrop ? "drag " : "select ") +
                         (viaClear ? "clear button" : "second press"));
            TearDown();
            SetUp();
            UIAbilityButton* bar = MakeBar(mode, false);
            Press(ButtonAt(*bar, kStrike), false);
            ASSERT_TRUE(Waiting());
            // The clear button is triggered through its click event, while the second press goes
            // through simulated mouse input.
            if (viaClear)
                bar->buttonClearSelect.button->onClick.Invoke();
            else
                Press(ButtonAt(*bar, kStrike), false);
            EXPECT_FALSE(Waiting());
            EXPECT_FALSE(Highlighted(*bar, kStrike));
            EXPECT_FALSE(ClearShown(*bar));
            // Catches a cancel that only resets the visuals but leaves the ability selected
            // underneath.
            Press(Field({4, 0, -3}), false);
            EXPECT_EQ(Uses(kStrike), 0) << "a field tap after the cancel fires nothing";
        }
    }
}

TEST_F(AbilityButtonTest, AnAbilityThatIsNotReadyIsRefusedWithItsReason) {
    UIAbilityButton* bar = MakeBar(UIControl::_TargetMode::SelectNDeploy, false);
    AbilityManager::GetAbility(kStrike)->currentCD = 3;
    bar->OnAbilityButton(kStrike);
    bar->OnAbilityButton(kHeal); // fires at once and uses up its one use
    EXPECT_EQ(Uses(kHeal), 1);
    // Clearing the cooldown leaves the spent use as the only ground for refusal, so the message
    // can't be the cooldown one.
    AbilityManager::GetAbility(kHeal)->currentCD = 0;
    bar->OnAbilityButton(kHeal);
    AbilityManager::GetAbility(kStrike)->currentCD = 0;
    // Empties the pool after the strike's cooldown is cleared, so its cost of 10 is the one thing
    // it can't meet.
    AbilityManager::SpendRsc(AbilityManager::GetRsc());
    bar->OnAbilityButton(kStrike);
    // Comparing the whole list also proves the order and that the successful heal raised no
    // message.
    EXPECT_EQ(popups, (std::vector<std::string>{"Ability is on cooldown", "Use limit exceeded",
                                                "Insufficient resource"}));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Uses(kStrike), 0);
    EXPECT_EQ(Uses(kHeal), 1);
}

TEST_F(AbilityButtonTest, TheCooldownShowsOnTheButtonWhileItRuns) {
    UIAbilityButton* bar = MakeBar(UIControl::_TargetMode::SelectNDeploy, false);
    const UIButton& b = bar->abilityButtons[kStrike];
    engine::ui::Text* text = bar->cooldownText[kStrike].get();
    engine::ui::Slider* slider = bar->cooldownSlider[kStrike].get();
    ASSERT_TRUE(text && slider);

    AbilityManager::GetAbility(kStrike)->currentCD = 75.4f;
    // Update is called directly instead of running frames, so the cooldown keeps the exact value
    // just set.
    bar->Update();
    EXPECT_TRUE(b.image2->gameObject().activeSelf()) << "the overlay covers the button";
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(text->text, "1:15");
    // With 75.4 of 80 s left the slider stands at 1 - 0.9425 = 0.0575; it fills as the cooldown
    // runs down.
    EXPECT_NEAR(slider->value(), 1 - 75.4f / 80, 1e-4);
    // The readout drops the fraction: 75.1 and 75.4 both show 1:15, while 74.9 already shows 1:14.
    // Seconds are padded to two digits, as in 0:09.
    for (auto [left, shown] : {std::pair{75.1f, "1:15"}, {74.9f, "1:14"}, {60.0f, "1:00"}, {9.5f, "0:09"}}) {
        AbilityManager::GetAbility(kStrike)->currentCD = left;
        bar->Update();
        EXPECT_EQ(text->text, shown) << left << " s left";
    }

    AbilityManager::GetAbility(kStrike)->currentCD = 0;
    bar->Update();
    EXPECT_FALSE(b.image2->gameObject().activeSelf());
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 1);

    bar->OnAbilityButton(kHeal); // used up: the overlay stays although it has no cooldown
    bar->Update();
    EXPECT_TRUE(bar->abilityButtons[kHeal].image2->gameObject().activeSelf());
}

// With a mouse setup one call to the button handler fires the heal at once; in touch mode the
// first tap only highlights it and the second one fires it and removes the highlight.
TEST_F(AbilityButtonTest, InTouchModeAnAbilityWithoutTargetTakesTwoTaps) {
    UIAbilityButton* bar = MakeBar(UIControl::_TargetMode::SelectNDeploy, true);
    Press(ButtonAt(*bar, kHeal), true);
    EXPECT_EQ(Uses(kHeal), 0) << "the first tap shows it";
    EXPECT_TRUE(Highlighted(*bar, kHeal));
    Press(ButtonAt(*bar, kHeal), true);
    EXPECT_EQ(Uses(kHeal), 1);
    EXPECT_FALSE(Highlighted(*bar, kHeal));
}

} // namespace
