// Perk screen: the items it makes from the perk list, the selected perk's panel and price, buying,
// the lock marker of a perk waiting on a prerequisite, and a perk list with nothing in it.
#include "support/PerkFixture.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/RscManager.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIPerkScreen.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// Each test builds its world by hand: a perk manager first, since the screen makes its items from
// the manager's perk list in its first frame, then the screen through MakeScreen. The test then
// acts as the player by calling OnItem, Show or a button's onClick, and reads the result back from
// the screen's own texts, images and time scale. The helpers are static where they need nothing
// but the screen they are given.
class PerkScreenTest : public testing_support::PerkFixture {
protected:
    static engine::GameObject* Ui(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = engine::CreateObject(name);
        o->AddComponent<engine::ui::RectTransform>();
        if (parent) o->transform().SetParent(&parent->transform(), false);
        return o;
    }
    template <class T> static T* UiWith(const std::string& name, engine::GameObject* parent) {
        return Ui(name, parent)->AddComponent<T>();
    }

    // The perk menu (or a level, with `inLevel`) with one template item and one cost item.
    UIPerkScreen* MakeScreen(bool inLevel = false, const std::function<void(UIPerkScreen&)>& configure = {}) {
        // The mode is set before the screen's root is switched on below, so the screen finds it in
        // its start-up hooks.
        engine::CreateObject("UIControl")->AddComponent<UIControl>()->isGameScene = inLevel;
        engine::GameObject* root = Ui("PerkScreen", nullptr);
        root->SetActive(false); // configured before its start-up hooks, as a scene file does
        auto* s = root->AddComponent<UIPerkScreen>();
        engine::GameObject* item = Ui("Item", root);
        item->AddComponent<engine::ui::Image>();
        item->AddComponent<engine::ui::Button>();
        for (const char* part : {"Image", "ImageAlt", "Highlight"}) UiWith<engine::ui::Image>(part, item);
        // One template is enough: the screen adds further items until there is one for each perk,
        // so a chain of two perks ends with two entries here.
        s->itemList = {UIPerkScreen::UIPerkItem(item)};
        engine::GameObject* cost = Ui("Cost", root);
        UiWith<engine::ui::Image>("Image", cost);
        UiWith<engine::ui::Text>("Text", cost);
        // This list grows in the same way when the price is in resources, to one cost item per
        // resource type.
        s->costItemList = {engine::Ref<engine::GameObject>(cost)};
        s->lbPerkCount = UiWith<engine::ui::Text>("Count", root);
        s->lbPerkName = UiWith<engine::ui::Text>("Name", root);
        s->lbPerkDesp = UiWith<engine::ui::Text>("Desp", root);
        s->lbPerkUnavailable = UiWith<engine::ui::Text>("Reason", root);
        s->selectHighlightT = Ui("Select", root)->GetComponent<engine::ui::RectTransform>();
        s->buttonPurchaseObj = &UiWith<engine::ui::Button>("Buy", root)->gameObject();
        s->buttonCloseObj = &UiWith<engine::ui::Button>("Close", root)->gameObject();
        // Runs while the root is still inactive, so a test can change the layout or add items
        // before the screen reads them.
        if (configure) configure(*s);
        root->SetActive(true);
        RunFrames(2, 0.0); // the first frame builds the items, the next refreshes them in the menu
        return s;
    }
    // An unset image counts as not active, so the test never reads through an empty reference.
    static bool Active(const engine::Ref<engine::ui::Image>& img) {
        return img && img->gameObject().activeSelf();
    }
    static bool BuyShown(UIPerkScreen& s) { return s.buttonPurchase.IsActive(); }
    // Reads the text's alpha and not its colour, because a price that cannot be paid must also
    // look fainter.
    static bool CostDimmed(UIPerkScreen& s, std::size_t i) {
        return s.costItemList[i]
                   ->transform()
                   .Find("Text")
                   ->gameObject()
                   .GetComponent<engine::ui::Text>()
                   ->color.a < 1;
    }
    static std::string CostText(UIPerkScreen& s, std::size_t i) {
        return s.costItemList[i]
            ->transform()
            .Find("Text")
            ->gameObject()
            .GetComponent<engine::ui::Text>()
            ->text;
    }

    // Perk 2 waits on perk 1; both cost perk points.
    void MakeChain(int points) {
        // The perks have IDs 1 and 2 but list positions 0 and 1; OnItem and selectedIdx use the
        // position, prereq and Grant the ID. With 10 points both prices fit (5 + 3 = 8), with 2
        // points neither does.
        MakePerkManager({MakePerk(1, PerkType::RscGain, EffType::Modifier, [](Perk& p) { p.cost = 5; }),
                         MakePerk(2, PerkType::RscGain, EffType::Modifier,
                                  [](Perk& p) {
                                      p.cost = 3;
                                      p.prereq = {1};
                                  })},
                        [points](PerkManager& m) {
                            m.inGameScene = false;
                            m.rsc = points;
                        });
    }
};

TEST_F(PerkScreenTest, MenuBuildsOneItemPerPerkAndSelectsTheFirst) {
    MakeChain(10);
    UIPerkScreen& s = *MakeScreen();
    ASSERT_EQ(s.itemList.size(), 2u);
    EXPECT_EQ(s.itemList[1].rootObj->name, "Item1");
    // The link is the perk's position in the list, so the perk with ID 2 gives 1.
    EXPECT_EQ(s.itemList[1].linkedPerkIdx, 1);
    EXPECT_TRUE(s.gameObject().activeSelf());
    EXPECT_EQ(s.selectedIdx, 0);
    EXPECT_EQ(s.lbPerkName->text, "Perk1");
    EXPECT_EQ(CostText(s, 0), "5");
    EXPECT_TRUE(BuyShown(s));
    EXPECT_EQ(s.lbPerkCount->text, "Purchased Perk: 0");
}

TEST_F(PerkScreenTest, BuyingHidesTheButtonCountsAndUnlocksTheNextPerk) {
    MakeChain(10);
    UIPerkScreen& s = *MakeScreen();
    EXPECT_FALSE(Active(s.itemList[0].image2));
    EXPECT_TRUE(Active(s.itemList[1].image2)); // waits on perk 1
    // The 10 points cover both perks, so the missing prerequisite alone explains the hidden Buy
    // button.
    s.OnItem(1);
    EXPECT_EQ(s.lbPerkUnavailable->text, "require Perk1");
    EXPECT_FALSE(BuyShown(s));

    // Buy acts on the selected perk, so the selection has to return to the first one before the
    // click.
    s.OnItem(0);
    s.buttonPurchase.button->onClick.Invoke();
    EXPECT_FALSE(BuyShown(s));
    EXPECT_EQ(s.lbPerkCount->text, "Purchased Perk: 1");
    EXPECT_TRUE(Active(s.itemList[0].highlight));
    EXPECT_FALSE(Active(s.itemList[1].image2));
    // Selecting the perk again fills the panel anew, now that its prerequisite is bought.
    s.OnItem(1);
    EXPECT_EQ(s.lbPerkUnavailable->text, "");
    EXPECT_TRUE(BuyShown(s));
}

TEST_F(PerkScreenTest, RefusedPurchaseChangesNothing) {
    MakeChain(2); // perk 1 costs 5
    UIPerkScreen& s = *MakeScreen();
    EXPECT_TRUE(CostDimmed(s, 0));
    // Invoke raises the click directly, so the refusal has to come from the purchase itself and
    // not from how the button looks.
    s.buttonPurchase.button->onClick.Invoke();
    EXPECT_EQ(s.lbPerkCount->text, "Purchased Perk: 0");
    EXPECT_FALSE(Active(s.itemList[0].highlight));
}

TEST_F(PerkScreenTest, ResourcePriceShowsOneCostItemPerTypeWithoutDecimals) {
    SetRscTypes({"Gold", "Mana", "Stone"});
    RscManager::instance->rscList = {100, 2, 20}; // short of the second resource
    MakePerkManager({MakePerk(1, PerkType::RscGain, EffType::Modifier,
                              [](Perk& p) {
                                  // The price of 12.6 fits in 100 and the price of 0 in 20, but
                                  // 2.5 is more than the 2 held.
                                  p.costRsc = {12.6f, 2.5f, 0};
                              })},
                    [](PerkManager& m) {
                        m.inGameScene = false;
                        // Makes the perks cost the resource manager's amounts, taken from costRsc,
                        // in place of the perk points used by MakeChain.
                        m.useRscManagerForCost = true;
                    });
    UIPerkScreen& s = *MakeScreen();
    // A price of 0 keeps its place, so position in the list still matches the resource type.
    ASSERT_EQ(s.costItemList.size(), 3u);
    EXPECT_EQ(s.costItemList[2]->transform().parent(), s.costItemList[0]->transform().parent());
    EXPECT_EQ(CostText(s, 0), "13");
    EXPECT_EQ(CostText(s, 1), "2"); // halves to the even neighbour, as every amount (this once read 3)
    EXPECT_EQ(CostText(s, 2), "0");
    // what the player cannot pay is dimmed, not only coloured
    const std::vector<bool> dimmed{CostDimmed(s, 0), CostDimmed(s, 1), CostDimmed(s, 2)};
    // The second price reads "2" and 2 are held, yet it is dimmed: the check uses the exact 2.5,
    // not the rounded text.
    EXPECT_EQ(dimmed, (std::vector<bool>{false, true, false}));
}

TEST_F(PerkScreenTest, InALevelItOpensFrozenAndCloseGivesTheSpeedBack) {
    MakeChain(10);
    UIPerkScreen& s = *MakeScreen(true);
    // In a level the screen waits hidden until Show, while in the menu it stays open from the
    // start.
    EXPECT_FALSE(s.gameObject().activeSelf());
    ASSERT_TRUE(BuyShown(s));
    ASSERT_TRUE(Grant(1)); // bought in play (a wave's unlock): opening the screen no longer offers it
    UIPerkScreen::Show();
    EXPECT_FALSE(BuyShown(s));
    UIPerkScreen::Hide();
    // 15 frames of 0.02 s make 0.3 s, so the first closing has run its fade before the screen is
    // opened again.
    RunFrames(15, 0.02);
    // A speed other than the usual 1 shows that closing restores the recorded value and not a
    // fixed one.
    engine::Time::timeScale = 2;
    UIPerkScreen::Show();
    EXPECT_EQ(engine::Time::timeScale, 0);
    RunFrames(15, 0.02);
    EXPECT_TRUE(s.gameObject().activeSelf());
    s.buttonClose.button->onClick.Invoke();
    // Read with no frame after the click: the speed comes back at once and does not wait for the
    // fade out.
    EXPECT_EQ(engine::Time::timeScale, 2);
}

// A perk tree laid out by hand: items name their perk; the connector lines move behind the items
// and show once their perk is bought; an item naming no perk is hidden with a warning.
TEST_F(PerkScreenTest, HandMadeLayoutLinksItemsByPrefabID) {
    // Capturing starts before MakeScreen because the warning is logged while the screen starts up.
    engine::LogCapture log;
    MakeChain(10);
    UIPerkScreen& s = *MakeScreen(false, [](UIPerkScreen& screen) {
        screen.customLayout = true;
        engine::GameObject* first = screen.itemList[0].rootObj.get();
        // The first item names perk 2, so its link must come out as position 1 and not follow the
        // item's own place.
        screen.itemList[0].linkedPerkPID = 2;
        Ui("Connector", first);
        Ui("ConnectorBase", first);
        engine::GameObject* stray = Ui("Stray", &screen.gameObject());
        stray->AddComponent<engine::ui::Button>();
        screen.itemList.push_back(UIPerkScreen::UIPerkItem(stray, 9));
    });
    EXPECT_EQ(s.itemList[0].linkedPerkIdx, 1);
    // The first item is selected at start, so the panel shows the perk it names and not the first
    // perk in the list.
    EXPECT_EQ(s.lbPerkName->text, "Perk2");
    EXPECT_EQ(log.Count("no perk matches item Stray"), 1);
    EXPECT_FALSE(s.itemList[1].rootObj->activeSelf());

    engine::GameObject* line = s.itemList[0].connector.get();
    ASSERT_TRUE(line);
    // The line began as a child of the item and is now a child of the screen.
    EXPECT_EQ(line->transform().parent(), &s.gameObject().transform());
    EXPECT_FALSE(line->activeSelf());
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    // The perks were granted without the screen's Buy button, so the list is refreshed by hand
    // before the line is read.
    s.UpdateList();
    EXPECT_TRUE(line->activeSelf());
}

TEST_F(PerkScreenTest, WithoutAPerkManagerTheScreenTurnsItselfOff) {
    // No manager is made here, so MakeScreen switches the root on and the screen has switched
    // itself off again by the time it returns.
    EXPECT_FALSE(MakeScreen()->gameObject().activeSelf());
}

TEST_F(PerkScreenTest, NoPerksWarnsAndHidesTheTemplate) {
    engine::LogCapture log;
    // A manager with an empty list is a different case from no manager: the screen stays usable
    // and only the template is hidden.
    MakePerkManager({}, [](PerkManager& m) { m.inGameScene = false; });
    UIPerkScreen& s = *MakeScreen();
    EXPECT_TRUE(log.Contains("UIPerkScreen: no perk to show"));
    EXPECT_FALSE(s.itemList[0].rootObj->activeSelf());
    s.buttonPurchase.button->onClick.Invoke(); // nothing selected: no effect, no crash
    EXPECT_EQ(s.lbPerkCount->text, "Purchased Perk: 0");
}

} // namespace
