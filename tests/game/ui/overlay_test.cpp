// Popup messages and floating texts: their pools, their timings on real and game time, and the
// item wrappers that find an item's parts by child name.
#include "support/LevelTest.hpp"
#include "support/UiScene.hpp"

#include "engine/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTree.hpp"
#include "game/abilities/Ability.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/ui/UIMessage.hpp"
#include "game/ui/UIObject.hpp"
#include "game/ui/UIOverlayConstruct.hpp"
#include "game/ui/UIOverlayHP.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>

using namespace Zelvorn;

namespace {

// Fixture for the overlay parts. SetUp leaves a canvas in the scene, Item and TextItem hang named
// objects under it, and Make brings a component to life with its fields already assigned. The
// tests then raise events or call the static entry points and read the pools directly.
class OverlayTest : public testing_support::LevelTest {
protected:
    // The canvas has to exist before the first Item call, which dereferences it when no parent is
    // given.
    void SetUp() override {
        LevelTest::SetUp();
        canvas = testing_support::MakeCanvas();
    }
    // The time scale is static and outlives a test; the message test sets it to 0, which would
    // freeze game time for whatever runs next.
    void TearDown() override {
        engine::Time::timeScale = 1;
        GameTest::TearDown();
    }

    // Without a parent the object goes straight under the canvas. The RectTransform is added here
    // so that tests can size and anchor the item without adding one first.
    engine::GameObject* Item(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::CreateObject(name, &(parent ? parent : canvas)->transform());
        o->AddComponent<engine::ui::RectTransform>();
        return o;
    }
    engine::GameObject* TextItem(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Item(name, parent);
        o->AddComponent<engine::ui::Text>();
        return o;
    }

    // A component added to an inactive object, set up, then started by activating it.
    template <class T, class Setup> T* Make(const std::string& name, Setup setup) {
        engine::GameObject* o = Item(name);
        // The object is inactive while the component is added, so its start-up does not run before
        // setup has assigned its fields. Activation alone prepares a pool: the hit point test
        // counts 30 bars right after Make, before a frame has run.
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        setup(*c);
        o->SetActive(true);
        return c;
    }

    // Counts the items whose object is active. The list's size would not do, because finished
    // messages stay in it for reuse.
    int ActiveMessages(const UIMessage& m) const {
        int n = 0;
        for (const auto& item : m.msgList) n += item.rootObj->activeSelf() ? 1 : 0;
        return n;
    }

    // Default parent for Item. It points into the current scene, so a test that creates another
    // scene must assign it again.
    engine::GameObject* canvas = nullptr;
};

// The pool holds the given object itself and four clones, named with the suffixes 1 to 4, so the
// sixth message at once is the first to need a new clone, with suffix 5.
TEST_F(OverlayTest, SixMessagesUseFivePreparedItemsAndOneCloneAndLastAbout335Seconds) {
    engine::GameObject* msgObj = TextItem("TextMessage");
    UIMessage* m = Make<UIMessage>("Messages", [&](UIMessage& c) { c.messageObj = msgObj; });
    RunFrames(1);
    ASSERT_EQ(m->msgList.size(), 5u);
    EXPECT_EQ(m->msgList[4].rootObj->name, "TextMessage4");
    EXPECT_EQ(ActiveMessages(*m), 0);

    engine::Time::timeScale = 0; // messages run on real time, paused or not
    // All six are raised within one frame, so no earlier message can finish and hand its item
    // back.
    for (int i = 0; i < 6; ++i) ::Zelvorn::Zelvorn::PopupMessage("msg" + std::to_string(i));
    ASSERT_EQ(m->msgList.size(), 6u);
    EXPECT_EQ(m->msgList[5].rootObj->name, "TextMessage5");
    EXPECT_EQ(m->msgList[5].label->text, "msg5");
    EXPECT_EQ(msgObj->transform().parent()->children().back()->gameObject().name, "TextMessage5")
        << "the newest message is the last sibling";

    RunFrames(3, 0.05); // 0.15 s: zoomed in, then settling
    // A scale strictly above 1 shows that the zoom has not settled yet; the upper bound is the
    // peak of 1.15 with a little room for float rounding.
    EXPECT_GT(msgObj->transform().localScale().x, 1.0f);
    EXPECT_LT(msgObj->transform().localScale().x, 1.15f + 1e-4f);
    // The two checks bracket the lifetime: after 3 + 61 = 64 frames of 0.05 s (3.2 s) all six are
    // still active, and after 70 frames (3.5 s) none is.
    RunFrames(61, 0.05); // 3.2 s: fading out
    EXPECT_EQ(ActiveMessages(*m), 6);
    EXPECT_FLOAT_EQ(msgObj->transform().localScale().x, 1.0f);
    RunFrames(6, 0.05); // 3.5 s
    EXPECT_EQ(ActiveMessages(*m), 0);

    // All six items are free by now, so the list must stay at six instead of growing to seven.
    UIMessage::DisplayMessageStack("again");
    EXPECT_EQ(m->msgList.size(), 6u) << "a finished item is reused";
    EXPECT_EQ(ActiveMessages(*m), 1);
}

// The empty setup leaves messageObj null. The component must come through start-up, a message and
// further frames without a pool.
TEST_F(OverlayTest, AMessageOverlayWithoutItsObjectWarnsAndIgnoresMessages) {
    // The capture is made before the component, so a warning given during activation is counted
    // too.
    engine::LogCapture log;
    UIMessage* m = Make<UIMessage>("Messages", [](UIMessage&) {});
    RunFrames(1);
    ::Zelvorn::Zelvorn::PopupMessage("nobody shows this");
    RunFrames(2);
    EXPECT_TRUE(m->msgList.empty());
    // Exactly one warning after a message and three frames: the missing object is reported once,
    // not for each message or frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Follows one text through its half second: full alpha up to 0.25 s, a fade over the next 0.25 s,
// then its object is switched off.
TEST_F(OverlayTest, AFloatingTextStaysOpaqueForAQuarterSecondThenFadesRisingPointTwo) {
    // The control comes first because a text overlay that finds no control asking for texts
    // switches itself off when it starts.
    Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = true; });
    engine::GameObject* itemObj = TextItem("OverlayText");
    // The colour is set before the overlay is made, since the overlay takes its default colour
    // from this item's text.
    itemObj->GetComponent<engine::ui::Text>()->color = {0, 1, 0, 1};
    UIOverlayText* o =
        Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = itemObj; });
    RunFrames(1);
    EXPECT_EQ(o->defaultColor, glm::vec4(0, 1, 0, 1));

    ::Zelvorn::Zelvorn::TextOverlay("-5", {1, 2, 3}); // event texts take the default colour
    UIOverlayText::Show("+10", {0, 0, 0}, {1, 0, 0, 1});
    ASSERT_EQ(o->overlayItemList.size(), 2u) << "a second text while the first shows gets a clone";
    EXPECT_EQ(o->overlayItemList[0].label->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(o->overlayItemList[1].label->color, glm::vec4(1, 0, 0, 1));
    // The rise is measured on targetPos, the item's own point, against its value before any frame
    // has run.
    const float startY = o->overlayItemList[0].targetPos.y;

    RunFrames(14, 0.0166); // 0.23 s
    EXPECT_FLOAT_EQ(o->overlayItemList[0].canvasG->alpha, 1);
    // 21 frames of 0.0166 s make 0.349 s, which is 0.099 s into a fade of 0.25 s, so alpha is
    // about 1 - 0.099 / 0.25 = 0.6. One frame moves it by about 0.066, which the tolerance of 0.08
    // covers.
    RunFrames(7, 0.0166); // 0.35 s
    EXPECT_NEAR(o->overlayItemList[0].canvasG->alpha, 0.6f, 0.08f);
    RunFrames(10, 0.0166); // 0.515 s
    EXPECT_FALSE(itemObj->activeSelf());
    // The item keeps its last position after it is switched off, so the full rise can still be
    // read here.
    EXPECT_NEAR(o->overlayItemList[0].targetPos.y - startY, 0.2f, 0.01f);
}

// Hits that land on one spot within a moment read as one number: their sum, shown afresh where the
// last hit landed. A hit elsewhere, a healing, a word or a hit after the moment has passed gets a
// text of its own.
TEST_F(OverlayTest, HitsOnOneTargetWithinAMomentMergeIntoOneNumber) {
    Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = true; });
    engine::GameObject* itemObj = TextItem("OverlayText");
    UIOverlayText* o =
        Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = itemObj; });
    RunFrames(1);
    // Lists the visible texts in pool order, which is the order they were shown in as long as no
    // finished item has been reused.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (const UITextOverlayItem& item : o->overlayItemList)
            if (item.IsActive()) texts.push_back(item.label->text);
        return texts;
    };
    using Texts = std::vector<std::string>;
    ::Zelvorn::Zelvorn::TextOverlay("5", {1, 0, 1});
    RunFrames(6, 0.02); // 0.12 s
    ::Zelvorn::Zelvorn::TextOverlay("7.5", {1.2f, 0, 1});
    // The second hit lands 0.2 away and 0.12 s later, so it joins the first: 5 + 7.5 = 12.5 in one
    // item. The next hit, at (5, 0, 5), is more than 5 units off and stays separate.
    EXPECT_EQ(shown(), Texts({"12.5"}));
    ::Zelvorn::Zelvorn::TextOverlay("3", {5, 0, 5});     // another creep
    ::Zelvorn::Zelvorn::TextOverlay("+4", {1.2f, 0, 1}); // a heal is not a hit
    ::Zelvorn::Zelvorn::TextOverlay("missed", {1.2f, 0, 1});
    EXPECT_EQ(shown(), Texts({"12.5", "3", "+4", "missed"}));
    ::Zelvorn::Zelvorn::TextOverlay("+1", {1.2f, 0, 1});
    // Heals merge among themselves: +4 and +1 at one spot become +5 with the sign kept, while the
    // hit number and the word at that same spot stay as they were.
    EXPECT_EQ(shown(), Texts({"12.5", "3", "+5", "missed"}));

    // the merged number starts its half second again: still shown 0.46 s after the first hit
    RunFrames(17, 0.02); // 0.34 s after the last merge
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(o->overlayItemList[0].label->text, "12.5");
    EXPECT_TRUE(o->overlayItemList[0].IsActive());
    ::Zelvorn::Zelvorn::TextOverlay("2", {1.2f, 0, 1}); // the moment has passed: a number of its own
    // The 12.5 is still on screen at the same spot, yet the new hit is not added to it. The time
    // allowed for merging therefore ends somewhere between 0.12 s, which merged above, and 0.34 s,
    // which does not.
    EXPECT_EQ(o->overlayItemList[0].label->text, "12.5");
    const Texts after = shown();
    // Looked up by its text because the new number may land in whichever item the pool hands out.
    EXPECT_EQ(std::count(after.begin(), after.end(), "2"), 1);
}

// A text over a point near the top edge (a creep at the far end of the field) stays whole on the
// screen as it rises, where it once floated off the top.
TEST_F(OverlayTest, AFloatingTextNearTheTopEdgeStaysOnScreen) {
    // A fixed screen size gives the edges checked below known values, 1366 by 768.
    engine::Screen::width = 1366;
    engine::Screen::height = 768;
    engine::GameObject* camObj = engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<engine::Camera>();
    Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = true; });
    engine::GameObject* itemObj = TextItem("OverlayText");
    auto* rect = itemObj->GetComponent<engine::ui::RectTransform>();
    // With both anchors in the lower left corner the item keeps its own size instead of stretching
    // with the canvas.
    rect->anchorMin = rect->anchorMax = {0, 0};
    // The size is what makes the edges matter: a box 30 high centred at y = 760 spans 745 to 775
    // and crosses the top at 768, and one 160 wide centred at x = -40 would lie half outside the
    // screen and more.
    rect->sizeDelta = {160, 30};
    UIOverlayText* o =
        Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = itemObj; });
    RunFrames(1);
    engine::Camera* cam = engine::Camera::main();
    // An assert, because the camera is dereferenced on the next lines.
    ASSERT_NE(cam, nullptr);
    // a point that projects just under the top edge, and one beyond the left edge
    const glm::vec3 nearTop = cam->ScreenToWorldPoint(glm::vec3(683, 760, 10));
    const glm::vec3 offLeft = cam->ScreenToWorldPoint(glm::vec3(-40, 300, 10));
    for (const glm::vec3& p : {nearTop, offLeft}) {
        UIOverlayText::Show("-5", p);
        // 20 frames of 0.02 s cover 0.4 s of the half second, so the text is checked while it
        // rises and not just where it starts.
        for (int frame = 0; frame < 20; ++frame) {
            for (const UITextOverlayItem& item : o->overlayItemList) {
                if (!item.IsActive()) continue;
                // Corner 0 holds the smallest x and y and corner 2 the largest, so these two are
                // enough to test all four edges. Half a pixel is allowed for rounding.
                const auto c = item.rectT->GetWorldCorners();
                EXPECT_GE(c[0].x, -0.5f);
                EXPECT_GE(c[0].y, -0.5f);
                EXPECT_LE(c[2].x, 1366.5f);
                EXPECT_LE(c[2].y, 768.5f);
            }
            RunFrames(1, 0.02);
        }
    }
}

// The player's setting turns the hit texts off, in a level already running too.
TEST_F(OverlayTest, TheDamageNumberSettingTurnsHitTextsOff) {
    Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = true; });
    engine::GameObject* itemObj = TextItem("OverlayText");
    UIOverlayText* o =
        Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = itemObj; });
    RunFrames(1);
    // The setting changes after the overlay has started, so it must be looked at when a text is
    // shown, not just at start-up.
    PlayerSettings::SetDamageNumbers(false);
    ::Zelvorn::Zelvorn::TextOverlay("5", {0, 0, 0});
    ::Zelvorn::Zelvorn::TextOverlay("missed", {0, 0, 0});
    // Neither the number nor the word may take the item; the word is a hit text as well.
    EXPECT_FALSE(itemObj->activeSelf());
    PlayerSettings::SetDamageNumbers(true);
    ::Zelvorn::Zelvorn::TextOverlay("5", {0, 0, 0});
    // at(0) throws on an empty pool, so a text that was not shown fails the test instead of
    // reading out of range.
    EXPECT_TRUE(o->overlayItemList.at(0).IsActive());
}

TEST_F(OverlayTest, FloatingTextsAreOffUnlessTheInputControlAsksForThem) {
    // The pass without a control has to come first: both passes share one scene, and a control
    // made earlier would still be there in the second.
    for (bool withControl : {false, true}) {
        if (withControl) Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = false; });
        engine::GameObject* itemObj = TextItem("OverlayText");
        UIOverlayText* o =
            Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = itemObj; });
        RunFrames(1);
        EXPECT_FALSE(o->gameObject().activeSelf()) << withControl;
        UIOverlayText::Show("x", {0, 0, 0});
        // A call to Show must be harmless while the overlay is switched off, and must not fill the
        // pool as a side effect.
        EXPECT_TRUE(o->overlayItemList.empty()) << withControl;
    }
}

// Eight child names fill eight members. A member whose child is missing stays empty, and the
// setters have to cope with that.
TEST_F(OverlayTest, ButtonWrappersFindTheirPartsByChildNameAndRaiseCallbacksWithTheItem) {
    engine::GameObject* root = Item("Button0");
    root->AddComponent<engine::ui::Image>();
    root->AddComponent<engine::ui::Button>();
    // The names are the contract between scene and wrapper: renaming a child in a scene leaves the
    // matching member empty.
    for (const char* name : {"Image", "ImageAlt", "Hovered", "Disabled", "Highlight"})
        Item(name, root)->AddComponent<engine::ui::Image>();
    for (const char* name : {"Text", "TextAlt", "TextAlt2"}) TextItem(name, root);
    engine::GameObject* deep = Item("Inner", root);
    TextItem("Text", deep); // only direct children count

    UIButton b(root);
    ASSERT_TRUE(b.image && b.label && b.label2 && b.lable3 && b.image2 && b.hovered && b.disabled &&
                b.highlight);
    // Two descendants are called Text, so a non-null label proves little; its parent tells which
    // of them was taken.
    EXPECT_EQ(b.label->gameObject().transform().parent(), &root->transform())
        << "the direct child, not Inner/Text";
    EXPECT_TRUE(b.button);
    b.SetLabel("120");
    EXPECT_EQ(b.label->text, "120");
    b.SetHighlight(false);
    EXPECT_FALSE(b.highlight->gameObject().activeSelf());

    engine::GameObject* got = nullptr;
    // The first argument is the press callback and the second the release callback, left null
    // here. The press hands over the wrapped object, so one callback can serve many buttons.
    b.SetClickCallback([&](engine::GameObject* o) { got = o; }, nullptr);
    b.itemCallback->OnPointerDown({});
    EXPECT_EQ(got, root);
    b.itemCallback->OnPointerUp({}); // no up callback: nothing happens

    UIObject bare(Item("Plain"));
    bare.SetLabel("x"); // no label child: ignored
    bare.SetImage("icon");
    EXPECT_FALSE(bare.label);

    // Captured from here on, so the count covers the wrapper around null and not the bare item
    // above.
    engine::LogCapture log;
    UIObject none(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    none.SetActive(true); // a wrapper without its object does nothing
}

// Runs once with bars hidden at full health and once with them always shown. Hiding works through
// the canvas group's alpha, while a bar without a unit has its whole object switched off.
TEST_F(OverlayTest, HitPointBarsShowOnlyOnceAUnitIsHurtAndThe31stIsANewClone) {
    for (bool alwaysShow : {false, true}) {
        // Each pass gets its own scene, so bars and units of the first pass do not count in the
        // second. The canvas is made anew because the old pointer belongs to the scene left
        // behind.
        engine::SceneManager::CreateScene("level");
        canvas = testing_support::MakeCanvas();
        Make<UIControl>("UIControl", [&](UIControl& c) { c.alwaysShowHPOverlay = alwaysShow; });
        engine::GameObject* bar = Item("HPBar");
        bar->AddComponent<engine::ui::Slider>();
        UIOverlayHP* o = Make<UIOverlayHP>("HPOverlay", [&](UIOverlayHP& c) { c.rootOverlayItem = bar; });
        ASSERT_EQ(o->overlayItemList.size(), 30u);
        EXPECT_FALSE(bar->activeSelf());

        std::vector<::Zelvorn::UnitCreep*> units;
        for (int i = 0; i < 31; ++i) {
            auto* u = engine::CreateObject("Creep")->AddComponent<::Zelvorn::UnitCreep>();
            // Full hit points must be set before the bar is checked, otherwise the unit would
            // count as hurt and the hidden case could not be seen.
            u->hp = u->GetFullHP();
            ::Zelvorn::Zelvorn::OnNewUnit(*u);
            units.push_back(u);
        }
        ASSERT_EQ(o->overlayItemList.size(), 31u) << "the 31st unit gets a new bar";
        EXPECT_EQ(o->overlayItemList[30].unit.get(), units[30]);
        RunFrames(1);
        EXPECT_FLOAT_EQ(o->overlayItemList[0].canvasG->alpha, alwaysShow ? 1 : 0) << "full health";
        // A single point is enough: any loss shows the bar, and its slider falls below 1.
        units[0]->hp -= 1;
        RunFrames(1);
        EXPECT_FLOAT_EQ(o->overlayItemList[0].canvasG->alpha, 1);
        EXPECT_LT(o->overlayItemList[0].slider->value(), 1);

        // The unit is deactivated, not destroyed, so its pointer stays valid; the overlay has to
        // notice the inactive object on its next frame and let go of it.
        units[1]->gameObject().SetActive(false); // parked in the pool
        RunFrames(1);
        EXPECT_FALSE(o->overlayItemList[1].unit);
        EXPECT_FALSE(o->overlayItemList[1].thisObj->activeSelf());
        auto* next = engine::CreateObject("Creep")->AddComponent<::Zelvorn::UnitCreep>();
        ::Zelvorn::Zelvorn::OnNewUnit(*next);
        // Slot 1 lies in the middle of a list whose other 30 bars are taken, so getting it back
        // shows that free slots are searched before a clone is made.
        EXPECT_EQ(o->overlayItemList[1].unit.get(), next) << "a released bar is reused";
        EXPECT_EQ(o->overlayItemList.size(), 31u);
    }
}

// A run that draws nothing (headless, no picture) shows no bars and no floating texts: units that
// come, get hurt and go leave the interface tree as it was, so it is not collected again.
TEST_F(OverlayTest, WhileNothingIsDrawnUnitsAndHitTextsLeaveTheInterfaceTreeAlone) {
    // Switched off before the overlays are made, so they run without drawing from their first
    // frame.
    engine::ui::Canvas::SetDrawn(false);
    Make<UIControl>("UIControl", [](UIControl& c) { c.showTextOverlay = true; });
    engine::GameObject* bar = Item("HPBar");
    bar->AddComponent<engine::ui::Slider>();
    UIOverlayHP* hp = Make<UIOverlayHP>("HPOverlay", [&](UIOverlayHP& c) { c.rootOverlayItem = bar; });
    engine::GameObject* textObj = TextItem("OverlayText");
    Make<UIOverlayText>("TextOverlay", [&](UIOverlayText& c) { c.rootOverlayItem = textObj; });
    RunFrames(1);
    // Brings the tree up to date after the set-up above, so the build count read next is a
    // baseline. Without this call the set-up's own changes would be counted against the units.
    engine::ui::detail::CurrentTree();
    const auto builds = engine::ui::detail::CurrentTreeStats().builds;

    std::vector<::Zelvorn::UnitCreep*> units;
    for (int i = 0; i < 3; ++i) {
        auto* u = engine::CreateObject("Creep")->AddComponent<::Zelvorn::UnitCreep>();
        // One point short of full, so each unit would show a bar if anything were drawn.
        u->hp = u->GetFullHP() - 1;
        ::Zelvorn::Zelvorn::OnNewUnit(*u);
        units.push_back(u);
    }
    ::Zelvorn::Zelvorn::TextOverlay("5", {0, 0, 0});
    RunFrames(2);
    // Asking again would rebuild the tree if a unit or a text had changed it, so an equal count
    // means nothing was touched.
    engine::ui::detail::CurrentTree();
    EXPECT_EQ(engine::ui::detail::CurrentTreeStats().builds, builds);
    EXPECT_FALSE(textObj->activeSelf());
    for (const UIHPOverlayItem& item : hp->overlayItemList) EXPECT_FALSE(item.thisObj->activeSelf());

    units[0]->gameObject().SetActive(false); // its bar is free again for the next unit
    RunFrames(1);
    auto* next = engine::CreateObject("Creep")->AddComponent<::Zelvorn::UnitCreep>();
    ::Zelvorn::Zelvorn::OnNewUnit(*next);
    // Bars are still assigned and released while nothing is drawn. Had the first one not been
    // freed, the new unit would have taken the fourth.
    EXPECT_EQ(hp->overlayItemList[0].unit.get(), next);
    EXPECT_EQ(hp->overlayItemList.size(), 30u);
}

// The tower has one cost for two resource types, so the second item must show 0 instead of reading
// past the cost list. The test also covers the tooltip's height and how it hides.
TEST_F(OverlayTest, ATowerTooltipShowsZeroForAResourceTheTowerDoesNotCost) {
    engine::GameObject* rsc = Item("Rsc");
    TextItem("Text", rsc);
    engine::GameObject* name = TextItem("Name");
    engine::GameObject* desp = TextItem("Desp");
    // Known heights for name and description make the tooltip's computed height predictable.
    name->GetComponent<engine::ui::RectTransform>()->sizeDelta.y = 20;
    desp->GetComponent<engine::ui::RectTransform>()->sizeDelta.y = 30;
    UITooltip* tip = Make<UITooltip>("Tooltip", [&](UITooltip& t) {
        t.rscObj = rsc;
        t.labelName = name->GetComponent<engine::ui::Text>();
        t.labelDesp = desp->GetComponent<engine::ui::Text>();
    });
    RunFrames(1);
    ASSERT_EQ(tip->rscItemList.size(), 2u) << "one item per resource type";
    auto* group = tip->gameObject().GetComponent<engine::ui::CanvasGroup>();
    // Before the first Show the tooltip is active but transparent, and it must not catch the
    // pointer meant for what lies beneath it.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);

    engine::GameObject* towerObj = engine::CreateObject("Tower");
    // Inactive, so the tower serves as plain data and its own frame hooks do not run.
    towerObj->SetActive(false);
    auto* tower = towerObj->AddComponent<UnitTower>();
    tower->unitName = "Cannon";
    // A fractional cost shows that the label is rounded, 49.6 to 50, and not cut down to 49.
    tower->statsList[0].cost = {49.6f};
    UITooltip::Show(*tower, {0, 0, 0}, 0, {0, 0.25f, 0});
    EXPECT_EQ(tip->labelName->text, "Cannon");
    EXPECT_EQ(tip->rscItemList[0].label->text, "50");
    EXPECT_EQ(tip->rscItemList[1].label->text, "0");
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The text changes at once, but the height is checked after a frame has passed.
    RunFrames(1);
    EXPECT_FLOAT_EQ(tip->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta.y, 120)
        << "at least the minimum height";

    UITooltip::ShowSell(*tower, {0, 0, 0}, 0, {0, 0, 0});
    EXPECT_EQ(tip->labelName->text, "Sell Cannon");
    EXPECT_FALSE(desp->activeSelf());
    RunFrames(1);
    // The sum is 93, below the 120 that the tower tooltip was held to, so a minimum applied by
    // mistake would show.
    EXPECT_FLOAT_EQ(tip->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta.y, 20 + 43 + 30)
        << "no minimum for a sale";
    UITooltip::Hide();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(tip->gameObject().activeSelf()) << "hidden, not deactivated";
}

// An ability paid from the ability pool shows its points with the pool's icon on the first cost
// item alone; the next tower tooltip has every resource item back with its own icon.
TEST_F(OverlayTest, AnAbilityTooltipShowsItsPoolCostAndATowerTooltipRestoresTheResources) {
    // The resource item needs an Image child here, because the test follows its icon through both
    // kinds of tooltip.
    engine::GameObject* rsc = Item("Rsc");
    TextItem("Text", rsc);
    Item("Image", rsc)->AddComponent<engine::ui::Image>();
    engine::GameObject* name = TextItem("Name");
    engine::GameObject* desp = TextItem("Desp");
    UITooltip* tip = Make<UITooltip>("Tooltip", [&](UITooltip& t) {
        t.rscObj = rsc;
        t.labelName = name->GetComponent<engine::ui::Text>();
        t.labelDesp = desp->GetComponent<engine::ui::Text>();
    });
    RunFrames(1);
    ASSERT_EQ(tip->rscItemList.size(), 2u);

    Ability ability;
    ability.name = "Fire Storm";
    ability.desp = "Burns an area";
    ability.cost = 35;
    // The tooltip hangs down from its top left corner at y = 600 + 5 = 605, so it fits without
    // being moved and the exact position can be checked.
    UITooltip::Show(ability, {300, 600, 0}, 1, {0, 5, 0}); // room below for the whole tooltip
    auto* rect = tip->gameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->pivot, glm::vec2(0, 1)) << "pivot corner 1: top-left";
    EXPECT_EQ(rect->position(), glm::vec2(300, 605)) << "placed on the screen at the anchor plus the offset";
    EXPECT_EQ(tip->labelName->text, "Fire Storm");
    EXPECT_EQ(tip->labelDesp->text, "Burns an area");
    EXPECT_TRUE(desp->activeSelf());
    EXPECT_EQ(tip->rscItemList[0].label->text, "35");
    EXPECT_EQ(tip->rscItemList[0].image->sprite, UITooltip::kAbilityRscIcon);
    // An ability has one cost, so the second item is hidden; left visible it would show a stale
    // resource.
    EXPECT_FALSE(tip->rscItemList[1].rootObj->activeSelf());
    EXPECT_TRUE(UITooltip::IsShowing());

    engine::GameObject* towerObj = engine::CreateObject("Tower");
    towerObj->SetActive(false);
    auto* tower = towerObj->AddComponent<UnitTower>();
    tower->statsList[0].cost = {20, 3};
    UITooltip::Show(*tower, {0, 0, 0}, 0, {0, 0, 0});
    // Both tooltips share the same items, so showing a tower has to undo what the ability changed:
    // the second item's active state and the first item's icon.
    EXPECT_TRUE(tip->rscItemList[1].rootObj->activeSelf());
    EXPECT_EQ(tip->rscItemList[0].image->sprite, RscManager::GetRscIcon(0));
    EXPECT_EQ(tip->rscItemList[1].label->text, "3");
    UITooltip::Hide();
    EXPECT_FALSE(UITooltip::IsShowing());
}

// A bar's fill is the share of work done, and a bar is given back once no work remains.
TEST_F(OverlayTest, ConstructionBarsFollowTheWorkAndAreReleasedWhenItEnds) {
    engine::GameObject* bar = Item("ConstructBar");
    bar->AddComponent<engine::ui::Slider>();
    UIOverlayConstruct* o =
        Make<UIOverlayConstruct>("ConstructOverlay", [&](UIOverlayConstruct& c) { c.rootOverlayItem = bar; });
    ASSERT_EQ(o->overlayItemList.size(), 2u);

    std::vector<UnitTower*> towers;
    const float remained[] = {1.5f, 0.5f, 2.0f};
    // Three towers against two prepared bars force one clone. Each is registered through the
    // event, which fills its bar at once: no frame runs before the values are checked.
    for (float r : remained) {
        engine::GameObject* t = engine::CreateObject("Tower");
        t->SetActive(false); // parked: its own frame hooks do not run the work on
        auto* tower = t->AddComponent<UnitTower>();
        tower->constructDuration = 2;
        tower->constructRemained = r;
        ::Zelvorn::Zelvorn::OnTowerConstructing(*tower);
        towers.push_back(tower);
    }
    ASSERT_EQ(o->overlayItemList.size(), 3u) << "a third tower gets a new bar";
    // With a duration of 2, the remaining 1.5, 0.5 and 2.0 give 0.25, 0.75 and 0.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(o->overlayItemList[i].slider->value(), 1 - remained[i] / 2) << i;

    towers[0]->constructRemained = 0;
    RunFrames(1);
    EXPECT_FALSE(o->overlayItemList[0].tower);
    EXPECT_FALSE(o->overlayItemList[0].thisObj->activeSelf());
    // The second tower still has 0.5 left, so releasing the first bar must not affect it.
    EXPECT_TRUE(o->overlayItemList[1].thisObj->activeSelf());
}

// A destroyed part must not stay reachable through its static after a change of scene.
TEST_F(OverlayTest, StaticInstancesAreClearedByTheirOwnDestroyHookOnly) {
    // Takes the static by reference, so each check reads its current value. The older part is
    // destroyed first: its hook may clear the static only if the static still points to itself, or
    // the newer part would be lost.
    auto check = [&](auto* first, auto* second, const auto& instance, const char* what) {
        EXPECT_EQ(instance.get(), second) << what << ": the newer one";
        engine::Destroy(&first->gameObject()); // an older one going leaves the newer
        // A frame has to pass for the destruction to take effect.
        RunFrames(1);
        EXPECT_EQ(instance.get(), second) << what;
        engine::Destroy(&second->gameObject());
        RunFrames(1);
        EXPECT_EQ(instance.get(), nullptr) << what;
    };
    auto none = [](auto&) {};
    // The older part is made in a statement of its own, since C++ does not fix the order in which
    // call arguments are evaluated.
    auto* m1 = Make<UIMessage>("M1", none);
    check(m1, Make<UIMessage>("M2", none), UIMessage::instance, "UIMessage");
    auto* t1 = Make<UIOverlayText>("T1", none);
    check(t1, Make<UIOverlayText>("T2", none), UIOverlayText::instance, "UIOverlayText");
    auto* p1 = Make<UITooltip>("P1", none);
    check(p1, Make<UITooltip>("P2", none), UITooltip::instance, "UITooltip");
}

// The interface parts read from a scene file: displays filled, and a refused action and a
// floating text shown through their events.
TEST_F(OverlayTest, TheHudAndOverlaysWorkFromASceneFile) {
    std::string error;
    // The assets directory has to be set before the load, which looks the scene up by name.
    engine::Resources::SetAssetsDir(testing_support::TestAssetsDir());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("HudOverlay", &error)) << error;
    RunFrames(1);
    auto* hud = engine::FindObjectOfType<UIHUD>();
    ASSERT_NE(hud, nullptr);
    // Read after one frame, in which the display takes its numbers from the loaded level.
    EXPECT_EQ(hud->lifeItem.label->text, "10");
    ASSERT_EQ(hud->rscItemList.size(), 2u) << "one item per resource type (Gold, Mana)";
    EXPECT_EQ(hud->rscItemList[0].label->text, "100");
    EXPECT_EQ(hud->rscItemList[1].label->text, "0");
    EXPECT_EQ(hud->rscItemList[1].rootT->GetSiblingIndex(), hud->rscItemList[0].rootT->GetSiblingIndex() + 1)
        << "the clone sits right after the scene's item";

    GameControl::InvalidAction("Insufficient Resources");
    // Start-up sets the static, so this shows that the scene's own message part is running before
    // it is dereferenced.
    ASSERT_TRUE(UIMessage::instance);
    ASSERT_EQ(UIMessage::instance->msgList.size(), 5u);
    // One refused action must light up one of the five prepared items, and the first one at that.
    EXPECT_EQ(ActiveMessages(*UIMessage::instance), 1);
    EXPECT_EQ(UIMessage::instance->msgList[0].label->text, "Insufficient Resources");

    ::Zelvorn::Zelvorn::TextOverlay("+5", {0, 0, 0});
    ASSERT_TRUE(UIOverlayText::instance);
    EXPECT_TRUE(UIOverlayText::instance->overlayItemList.at(0).IsActive());
}

} // namespace
