// Sliders: values are clamped and optionally whole, changes notify once, and pressing or dragging
// on the track sets the value and moves the fill.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/Slider.hpp"

#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

class SliderTest : public UiTest {};

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnAChange) {
    struct Case {
        float min, max;
        bool whole;
        float start, set, expected;
        bool notifies;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Whether to
    // notify is decided on the final value: 90.4 rounds back to 90 and 5 clamps back to 1, so
    // neither counts as a change.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.25f, 0.25f, true}, {0, 1, false, 0.5f, 2.0f, 1.0f, true},
        {0, 1, false, 1.0f, 5.0f, 1.0f, false},  {-10, 10, false, 0, -11, -10, true},
        {0, 360, true, 0, 2.5f, 2.0f, true},     {0, 360, true, 0, 3.5f, 4.0f, true},
        {0, 360, true, 90, 90.4f, 90.0f, false}, {0, 10, true, 0, 0.5f, 0.0f, false},
    };
    for (const Case& c : cases) {
        auto* slider = Item("Slider", {400, 400}, {200, 20})->gameObject().AddComponent<Slider>();
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // The start value is set silently after the range and rounding are in place, so it is not
        // altered by default limits and nothing is announced for it.
        slider->SetValueWithoutNotify(c.start);
        std::vector<float> heard;
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
        EXPECT_EQ(heard.size(), c.notifies ? 1u : 0u) << c.set;
        if (c.notifies && !heard.empty()) {
            EXPECT_FLOAT_EQ(heard[0], c.expected);
        }
        // The listener refers to this pass's local vector, so the slider is removed before the
        // next pass begins.
        Destroy(&slider->gameObject());
        RunFrames(1);
    }
}

TEST_F(SliderTest, PressingAndDraggingOnTheTrackSetsTheValueAndStretchesTheFill) {
    RectTransform* track = Item("Slider", {400, 300}, {200, 20}); // x from 300 to 500
    track->gameObject().AddComponent<Image>();                    // what the pointer hits
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->maxValue = 100;
    RectTransform* fill = Item("Fill", {400, 300}, {0, 0}, &track->gameObject());
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // The track is 200 wide from x 300, so 350 gives 50 / 200 of the maximum, which is 25, and 450
    // gives 75.
    QueueMouse({350, 300}, true); // a quarter along
    QueueMouse({450, 305});       // dragged to three quarters
    // The pointer has left the track here, yet the drag goes on and the value clamps to 100.
    QueueMouse({900, 305});       // past the end
    // Releasing at the same place yields 100 again, which is no change, so no fourth value is
    // heard.
    QueueMouse({900, 305}, false, true);
    QueueMouse({320, 300}); // released: moving no longer drags
    RunFrames(5);
    EXPECT_EQ(heard, (std::vector<float>{25, 75, 100}));
    // The fill is sized through its anchors: it starts at 0 and ends at the value's share of the
    // range, here 100 / 100.
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);

    slider->interactable = false;
    // On an interactable slider this press would set 10, since (320 - 300) / 200 is a tenth of
    // 100.
    QueueMouse({320, 300}, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 100);
}

// Whoever stores the value (a synced file write) hears of a drag once, when it ends, with the value
// it left: not at each step, and not for a press that changed nothing.
TEST_F(SliderTest, AReleaseReportsADragOnceWithTheValueItLeft) {
    RectTransform* track = Item("Slider", {400, 300}, {200, 20}); // x from 300 to 500
    track->gameObject().AddComponent<Image>();
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->maxValue = 100;
    std::vector<float> released;
    slider->onRelease.AddListener([&](float v) { released.push_back(v); });

    QueueMouse({350, 300}, true);
    QueueMouse({450, 305});
    QueueMouse({480, 305});
    RunFrames(3);
    EXPECT_TRUE(released.empty()) << "still held";
    QueueMouse({480, 305}, false, true);
    RunFrames(2);
    EXPECT_EQ(released, (std::vector<float>{90}));

    QueueMouse({480, 300}, true); // on the value it has
    QueueMouse({480, 300}, false, true);
    RunFrames(2);
    EXPECT_EQ(released.size(), 1u) << "a press that changed nothing";

    QueueMouse({300, 300}, true);
    RunFrames(1);
    slider->gameObject().SetActive(false); // the screen closed under the finger
    EXPECT_EQ(released, (std::vector<float>{90, 0}));
}
