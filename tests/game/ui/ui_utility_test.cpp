// The interface utilities: number and colour formatting, the scale factor, pivots and corners,
// clones, fades and waits on real time, and the utility object's life with its scene.
#include "support/GameTest.hpp"
#include "support/UiScene.hpp"

#include "engine/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"

#include <cmath>

using Zelvorn::UI;
using Zelvorn::UIControl;

namespace {

// Waits on UI::WaitForRealSeconds from a routine of its own.
struct Waiter : engine::Component {
    ENGINE_COMPONENT(Waiter)
    template <class Ar> void Fields(Ar&) {}
    bool done = false;
    // The inner wait suspends this routine, so done turns true only after the wait has really
    // finished. That gives the test a flag to read between frames.
    engine::Routine Run() {
        co_await UI::WaitForRealSeconds(0.1f);
        done = true;
    }
};

class UIUtilityTest : public testing_support::GameTest {
protected:
    // A panel object with a canvas group, started.
    engine::ui::CanvasGroup* MakePanel(bool active = true) {
        engine::GameObject* o = engine::CreateObject("Panel");
        auto* g = o->AddComponent<engine::ui::CanvasGroup>();
        // The active state is set last, after the canvas group is attached, so a panel for a
        // fade-in can begin switched off.
        o->SetActive(active);
        return g;
    }
};

TEST_F(UIUtilityTest, NumbersAreGroupedByThousands) {
    // The pair 999 and 1000 marks where the first comma appears, and -45000 shows that the sign
    // does not count as a digit of a group.
    const std::pair<long long, const char*> cases[] = {
        {1234567, "1,234,567"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {-45000, "-45,000"},
        {100000, "100,000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(UI::IntToString(value), text) << value;
    EXPECT_EQ(UI::Color("12"), "<color=#ff9632ff>12</color>");
}

// Every amount on screen goes through one formatter: halves to the even neighbour, grouped.
TEST_F(UIUtilityTest, AmountsRoundHalvesToEvenAndAreGrouped) {
    // In 1234567.5 the lower neighbour is odd, so the half goes up to 1,234,568, while 12.5 goes
    // down to 12. A result of zero carries no minus sign, as -0.4 shows, and values that are not
    // finite print as "0".
    const std::pair<double, const char*> cases[] = {
        {12.5, "12"}, {13.5, "14"},    {0.5, "0"}, {-2.5, "-2"}, {-0.4, "0"}, {1234567.5, "1,234,568"},
        {NAN, "0"},   {INFINITY, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(UI::AmountText(value), text) << value;
}

// The factor is the reference width divided by the screen width. With 683 pixels, the fallback
// gives 1366 / 683 = 2, and a control set to 1024 gives about 1.5.
TEST_F(UIUtilityTest, TheScaleFactorUsesTheReferenceWidthOfTheInputControlOr1366) {
    engine::Screen::width = 683;
    EXPECT_FLOAT_EQ(UI::GetScaleFactor(), 2); // no input control: 1366
    testing_support::MakeConfigured<UIControl>("UIControl",
                                               [](UIControl& c) { c.scaleReferenceWidth = 1024; });
    EXPECT_FLOAT_EQ(UI::GetScaleFactor(), 1024.0f / 683.0f);
}

TEST_F(UIUtilityTest, PivotsFollowTheCornerNumbersAndCornersAreInWorldOrder) {
    engine::GameObject* canvas = testing_support::MakeCanvas();
    auto* rt = engine::CreateObject("Item", &canvas->transform())->AddComponent<engine::ui::RectTransform>();
    // The order of the rows matters. Corner 7 does not exist, so it is expected to keep the (1, 0)
    // that corner 3 set just before.
    const std::pair<int, glm::vec2> cases[] = {
        {0, {0, 0}}, {1, {0, 1}}, {2, {1, 1}}, {3, {1, 0}}, {7, {1, 0}}};
    for (const auto& [corner, pivot] : cases) {
        UI::SetPivot(corner, *rt);
        EXPECT_EQ(rt->pivot, pivot) << corner; // 7 leaves the previous pivot
    }
    const auto corners = rt->GetWorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(UI::GetCorner(*rt, i), corners[static_cast<std::size_t>(i)]);
    EXPECT_LT(UI::GetCorner(*rt, 0).y, UI::GetCorner(*rt, 1).y); // bottom-left below top-left
}

// The offset is added to both the local position and the anchored position: y goes from 2 to -28
// and from 20 to -10. Scale and parent carry over unchanged, and without a name argument the clone
// keeps the name of its source.
TEST_F(UIUtilityTest, ACloneSitsBesideItsSourceUnderTheSameParent) {
    engine::GameObject* parent = engine::CreateObject("List");
    engine::GameObject* item = engine::CreateObject("Item", &parent->transform());
    item->transform().SetLocalPosition({1, 2, 0});
    item->transform().SetLocalScale({2, 2, 1});
    auto* rt = item->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = {10, 20};

    engine::GameObject* same = UI::Clone(*item);
    EXPECT_EQ(same->name, "Item");
    engine::GameObject* moved = UI::Clone(*item, "Item2", {0, -30, 0});
    EXPECT_EQ(moved->name, "Item2");
    EXPECT_EQ(moved->transform().parent(), &parent->transform());
    EXPECT_EQ(moved->transform().localPosition(), glm::vec3(1, -28, 0));
    EXPECT_EQ(moved->transform().localScale(), glm::vec3(2, 2, 1));
    EXPECT_EQ(moved->GetComponent<engine::ui::RectTransform>()->anchoredPosition, glm::vec2(10, -10));
}

TEST_F(UIUtilityTest, FadesRunOnRealTimeActivatingFirstAndDeactivatingLast) {
    engine::Time::timeScale = 0; // paused: the fades still run
    engine::ui::CanvasGroup* out = MakePanel();
    engine::ui::CanvasGroup* in = MakePanel(false);
    UI::FadeOut(*out, 0.25f, &out->gameObject());
    UI::FadeIn(*in, 0.25f, &in->gameObject());
    EXPECT_TRUE(in->gameObject().activeSelf()) << "activated before its first frame";
    EXPECT_FLOAT_EQ(in->alpha, 0);
    RunFrames(6, 0.025); // 0.15 s
    // The fade has ten steps of 0.025 s. After six frames the alpha is 0.5 or 0.6, depending on
    // whether the first frame already counts, and the tolerance of 0.11 accepts both.
    EXPECT_NEAR(in->alpha, 0.5f, 0.11f);
    EXPECT_NEAR(out->alpha, 0.5f, 0.11f);
    EXPECT_TRUE(out->gameObject().activeSelf());
    // Twelve frames make 0.3 s, which is past the 0.25 s duration, so both fades have reached
    // their exact end values.
    RunFrames(6, 0.025);
    EXPECT_FLOAT_EQ(in->alpha, 1);
    EXPECT_FLOAT_EQ(out->alpha, 0);
    EXPECT_FALSE(out->gameObject().activeSelf()) << "a fade to 0 leaves its object inactive";
    EXPECT_TRUE(in->gameObject().activeSelf());
    engine::Time::timeScale = 1;
}

TEST_F(UIUtilityTest, AFadeWithoutDurationEndsAtOnceWithoutNaN) {
    // Dividing elapsed time by a zero duration could give NaN. No frame is run here, so the end
    // value 0.3 must be set within the call itself.
    for (float duration : {0.0f, -1.0f}) {
        engine::ui::CanvasGroup* g = MakePanel();
        UI::Fade(*g, duration, 1, 0.3f);
        EXPECT_FLOAT_EQ(g->alpha, 0.3f) << duration;
        EXPECT_TRUE(g->gameObject().activeSelf()) << "Fade touches no object";
    }
}

TEST_F(UIUtilityTest, WaitForRealSecondsIgnoresTheTimeScale) {
    engine::Time::timeScale = 0;
    auto* w = engine::CreateObject("Waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    // Five frames stay below the 0.1 s wait, and the three after them bring the total to 0.12 s.
    // With the time scale at 0, only real time can end the wait.
    RunFrames(5, 0.015); // 0.075 s
    EXPECT_FALSE(w->done);
    RunFrames(3, 0.015);
    EXPECT_TRUE(w->done);
    engine::Time::timeScale = 1;
}

TEST_F(UIUtilityTest, TheUtilityObjectGoesWithItsSceneAndTheNextOneIsMadeFresh) {
    UI* first = UI::Init();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "UI_Utility");
    // Calling Init again returns the existing object, so callers need not check whether one has
    // been made.
    EXPECT_EQ(UI::Init(), first);
    engine::Destroy(&first->gameObject()); // as a scene change does
    RunFrames(1);
    EXPECT_EQ(UI::instance.get(), nullptr);
    engine::ui::CanvasGroup* g = MakePanel();
    // Init is not called here. The fade itself has to create the missing utility object, since the
    // first one is gone.
    UI::FadeOut(*g, 0.05f, &g->gameObject());
    ASSERT_NE(UI::instance.get(), nullptr);
    RunFrames(5);
    EXPECT_FALSE(g->gameObject().activeSelf()) << "the fade ran on the new utility object";
}

} // namespace
