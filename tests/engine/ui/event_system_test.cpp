// The event system: clicks, hover enter and exit, the pointer-over-interface test with blocking and
// non-blocking groups, and presses that start over the interface and end on the field.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Text.hpp"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

// Queues pointer input frame by frame, runs the same number of frames or more, and checks which
// object the event system picked and what it told that object. Clicks are counted by a listener
// that MakeButton attaches, hover changes are written to this list by HoverRecorder, and
// OverUIProbe notes what a component sees during its own Update. Other tests ask EventSystem
// directly, either after a frame or, for Raycast, with no frame at all.
std::vector<std::string> events;

// Writes each enter and exit with the object's name into the shared list, so one comparison checks
// both which events came and their order.
class HoverRecorder : public Component, public IPointerEnterHandler, public IPointerExitHandler {
    ENGINE_COMPONENT(HoverRecorder)
public:
    template <class Ar> void Fields(Ar&) {}
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter " + gameObject().name); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit " + gameObject().name); }
};

// Asks the pointer test from its own Update, wherever that falls in the frame.
class OverUIProbe : public Component {
    ENGINE_COMPONENT(OverUIProbe)
public:
    template <class Ar> void Fields(Ar&) {}
    void Update() override { answers.push_back(EventSystem::IsPointerOverUI()); }
    // One entry per frame, in frame order.
    std::vector<bool> answers;
};

constexpr glm::vec2 onButton{200, 200};
// Outside every item these tests build: the largest, 400 x 400 around onButton, ends at x = 400.
constexpr glm::vec2 onField{900, 500};

} // namespace

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The list is a global and outlives each fixture, so entries from an earlier test would
        // otherwise remain.
        events.clear();
    }

    // The Image is what the pointer hits; the Button on the same object takes the click. The
    // listener captures the fixture, so the button must not be clicked after the fixture is gone.
    Button* MakeButton(glm::vec2 center = onButton, GameObject* parent = nullptr) {
        Image* img = ImageItem("Button", center, {120, 40}, parent);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }

    int clicks = 0;
};

TEST_F(EventSystemTest, AClickOnAButtonFiresItsClickOnce) {
    MakeButton();
    Input::QueueClick(onButton);
    // More frames than the click needs, so a repeated click would show in the count.
    RunFrames(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ATapThatAlsoMovesTheMouseClicksOnce) {
    MakeButton();
    const int finger = 0;
    InputFrame down = Input::NextFrameBase();
    // Touch and mouse button go down in the same frame at the same point; handling each by itself
    // would count two clicks.
    down.BeginTouch(finger, onButton).MoveMouse(onButton).PressMouse(0); // as SDL reports a touch
    // Starts from the state in which finger and button are still held, so both have something to
    // release.
    InputFrame up = down.CarriedOver();
    up.EndTouch(finger).ReleaseMouse(0);
    Input::QueueFrame(down);
    Input::QueueFrame(up);
    RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AClickOnALabelInsideTheButtonClicksTheButton) {
    Button* b = MakeButton();
    auto* label = Item("Label", onButton, {80, 20}, &b->gameObject())->gameObject().AddComponent<Text>();
    label->text = "Build";
    // Makes sure the label really is the object hit; otherwise the click could reach the button
    // directly and the test would prove nothing about passing it up to the parent.
    ASSERT_EQ(EventSystem::Raycast(onButton), &label->gameObject());
    Input::QueueClick(onButton);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressThatLeavesTheButtonBeforeReleaseDoesNotClick) {
    MakeButton();
    QueueMouse(onButton, true);
    QueueMouse(onField);
    // The release falls on the field, so press and release do not share a target and no click
    // results.
    QueueMouse(onField, false, true);
    RunFrames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, OnlyAnInteractableButtonInInteractableGroupsClicks) {
    struct Case {
        bool button, outerGroup, innerGroup;
        int clicks;
    };
    // One flag is switched off at a time: either group above the button is enough to stop the
    // click, just as the button's own flag is.
    const Case cases[] = {
        {true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
    for (const Case& c : cases) {
        // The counter belongs to the fixture and is shared by all the cases.
        clicks = 0;
        RectTransform* outer = Item("Outer", onButton, {400, 400});
        outer->gameObject().AddComponent<CanvasGroup>()->interactable = c.outerGroup;
        RectTransform* inner = Item("Inner", onButton, {300, 300}, &outer->gameObject());
        inner->gameObject().AddComponent<CanvasGroup>()->interactable = c.innerGroup;
        Button* b = MakeButton(onButton, &inner->gameObject());
        b->interactable = c.button;
        Input::QueueClick(onButton);
        RunFrames(2);
        EXPECT_EQ(clicks, c.clicks) << c.button << c.outerGroup << c.innerGroup;
        // The button must show itself disabled in exactly the cases where it does not click,
        // including those where only a group forbids it.
        EXPECT_EQ(b->state() == Button::State::Disabled, c.clicks == 0);
        Destroy(&outer->gameObject());
        RunFrames(1);
    }
}

TEST_F(EventSystemTest, ThePointerIsOverTheInterfaceOnlyOverGraphicsThatBlockIt) {
    struct Case {
        const char* name;
        bool groupBlocks, raycastTarget;
        glm::vec2 pointer;
        bool over;
    };
    const Case cases[] = {
        {"blocking group", true, true, onButton, true},
        {"group that does not block", false, true, onButton, false},
        {"graphic that is no raycast target", true, false, onButton, false},
        {"beside the graphic", true, true, onField, false},
    };
    for (const Case& c : cases) {
        RectTransform* panel = Item("Panel", onButton, {300, 300});
        panel->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
        // The panel has no graphic, so the icon alone can catch the pointer.
        ImageItem("Icon", onButton, {100, 100}, &panel->gameObject())->raycastTarget = c.raycastTarget;
        QueueMouse(c.pointer);
        RunFrames(1);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.name;
        Destroy(&panel->gameObject());
        RunFrames(1);
    }
}

TEST_F(EventSystemTest, ThePointerPassesThroughANonBlockingGroupToThePanelBelow) {
    Image* below = ImageItem("Below", onButton, {300, 300});
    Image* above = ImageItem("Above", onButton, {300, 300});
    // As the later sibling this image would win the hit; the group takes it out and the one below
    // is found.
    above->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    QueueMouse(onButton);
    RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_EQ(EventSystem::HoveredObject(), &below->gameObject());
}

TEST_F(EventSystemTest, TheLaterSiblingIsOnTopForThePointer) {
    Image* first = ImageItem("First", onButton, {100, 100});
    Image* second = ImageItem("Second", onButton, {100, 100});
    EXPECT_EQ(EventSystem::Raycast(onButton), &second->gameObject());
    first->transform().SetAsLastSibling();
    EXPECT_EQ(EventSystem::Raycast(onButton), &first->gameObject());
    // An inactive object is skipped although it is still the last sibling.
    first->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(onButton), &second->gameObject());
}

TEST_F(EventSystemTest, APressThatStartsOverTheInterfaceBelongsToItUntilReleased) {
    struct Step {
        glm::vec2 at;
        bool press, release;
        bool over;
    };
    // Press on the button, drag onto the field, release there, then rest on the field.
    const Step mouse[] = {{onButton, true, false, true},
                          {onField, false, false, true},
                          {onField, false, true, true},
                          {onField, false, false, false}};
    MakeButton();
    for (const Step& s : mouse) {
        QueueMouse(s.at, s.press, s.release);
        RunFrames(1);
        // The third step is the edge case: in the frame of the release the press still belongs to
        // the interface although the pointer is on the field. Only the next frame gives false.
        EXPECT_EQ(EventSystem::IsPointerOverUI(), s.over) << "mouse at " << s.at.x;
        EXPECT_EQ(EventSystem::pressStartedOverUI(), s.over) << "mouse at " << s.at.x;
    }

    // The same with finger 3; once lifted the finger is gone and over nothing.
    const int finger = 3;
    // Each frame is made from the one before with CarriedOver, so the finger stays down between
    // steps until EndTouch. The four frames are finger down, moved, lifted and gone.
    InputFrame f = Input::NextFrameBase();
    Input::QueueFrame(f.BeginTouch(finger, onButton));
    f = f.CarriedOver();
    Input::QueueFrame(f.MoveTouch(finger, onField));
    f = f.CarriedOver();
    Input::QueueFrame(f.EndTouch(finger));
    f = f.CarriedOver();
    Input::QueueFrame(f);
    for (bool over : {true, true, true, false}) {
        RunFrames(1);
        EXPECT_EQ(EventSystem::IsPointerOverUI(finger), over);
    }
    // Both drags began on the button and ended on the field, so neither counts as a click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, APressThatStartsOnTheFieldIsNotOverTheInterface) {
    MakeButton();
    QueueMouse(onField, true);
    RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    QueueMouse(onButton); // dragged over the interface while held: over it now
    RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Here the two queries differ: the pointer is over the button now, but the press keeps the
    // place where it began.
    EXPECT_FALSE(EventSystem::pressStartedOverUI());
}

TEST_F(EventSystemTest, ComponentsThatUpdateBeforeTheEventSystemGetThisFramesAnswer) {
    // Created before the fixture's event system would be; here the probe's object comes first.
    SceneManager::CreateScene("Ordered");
    auto* probe = CreateObject("Probe")->AddComponent<OverUIProbe>();
    // The fixture's canvas pointer is redirected to the new scene, because ImageItem attaches to
    // it when no parent is given.
    canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    ImageItem("Panel", onButton, {100, 100});
    CreateObject("EventSystem")->AddComponent<EventSystem>();
    QueueMouse(onField);
    QueueMouse(onButton);
    QueueMouse(onField);
    RunFrames(3);
    // An answer left over from the previous frame would arrive one late, as false, false, true.
    EXPECT_EQ(probe->answers, (std::vector<bool>{false, true, false}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughNestedItems) {
    // The panel covers x 200 to 400 and the icon 275 to 325, so x = 230 touches the panel alone.
    RectTransform* panel = Item("Panel", {300, 300}, {200, 200});
    panel->gameObject().AddComponent<Image>();
    panel->gameObject().AddComponent<HoverRecorder>();
    Image* icon = ImageItem("Icon", {300, 300}, {50, 50}, &panel->gameObject());
    icon->gameObject().AddComponent<HoverRecorder>();

    QueueMouse({230, 300}); // panel only
    QueueMouse({300, 300}); // the icon inside it: the panel is still hovered
    QueueMouse({230, 300}); // back to the panel
    QueueMouse(onField);    // off both
    RunFrames(4);
    // Moving onto the icon brings no exit for the panel, and coming back brings no second enter,
    // because a parent stays hovered while the pointer is on its child.
    EXPECT_EQ(events, (std::vector<std::string>{"enter Panel", "enter Icon", "exit Icon", "exit Panel"}));
}
