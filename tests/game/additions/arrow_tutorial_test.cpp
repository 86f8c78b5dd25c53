// ArrowTutorialUI: the arrow under "Button5" appears in its wave once the sub-wave's delay has
// passed and the ability is ready, goes when the ability is used or after 70 s, never shows under
// another button or in another wave, and finds its button on a bar that builds buttons at run time.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/additions/ArrowTutorialUI.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/waves/SpawnManager.hpp"

#include <memory>

using namespace Zelvorn;

namespace {

class ArrowTutorialTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        std::vector<Ability> abilities(6);
        for (int i = 0; i < 6; ++i) abilities[i].prefabID = i;
        Ability_DB::SetForTests(std::move(abilities));
        engine::CreateObject("AbilityManager")->AddComponent<AbilityManager>();

        // Wave 3's third sub-wave comes 4 s into the wave.
        auto sm = std::make_unique<SpawnManager>();
        sm->waveList.resize(3);
        sm->waveList[2].subWaveList.resize(3);
        sm->waveList[2].subWaveList[1].delay = 1;
        sm->waveList[2].subWaveList[2].delay = 4;
        engine::CreateObject("SpawnManager")->AddComponent(std::move(sm));
        RunStartUp(); // the ability manager's level start
        SetReady(5, true);
    }

    static void SetReady(int idx, bool ready) { AbilityManager::GetAbility(idx)->currentCD = ready ? 0 : 30; }

    // An arrow at x 10 under a new object named `parentName` (none: at the scene root).
    ArrowTutorialUI* MakeArrow(const char* parentName,
                               const std::function<void(ArrowTutorialUI&)>& configure = {}) {
        engine::Transform* parent = parentName ? &engine::CreateObject(parentName)->transform() : nullptr;
        engine::GameObject* obj = engine::CreateObject("Arrow", parent);
        obj->AddComponent<engine::ui::RectTransform>()->anchoredPosition = {10, 40};
        obj->AddComponent<engine::ui::Image>();
        auto arrow = std::make_unique<ArrowTutorialUI>();
        if (configure) configure(*arrow);
        auto* added = static_cast<ArrowTutorialUI*>(obj->AddComponent(std::move(arrow)));
        RunStartUp();
        return added;
    }
};

} // namespace

TEST_F(ArrowTutorialTest, UnderButton5ItAppearsAfterTheSubwaveDelayAndBobsUntilTheAbilityIsUsed) {
    ArrowTutorialUI* arrow = MakeArrow("Button5");
    EXPECT_EQ(arrow->abilityIndex, 5);
    EXPECT_FALSE(arrow->IsShown());
    ::Zelvorn::Zelvorn::OnNewWave(3);
    RunSeconds(3.9, 0.05);
    EXPECT_FALSE(arrow->IsShown());
    RunSeconds(0.2, 0.05);
    ASSERT_TRUE(arrow->IsShown());

    // It swings about its authored x by at most `distance`; y stays.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1, 0.05);
        const glm::vec2 p = arrow->rectTransform->anchoredPosition;
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
        EXPECT_EQ(p.y, 40);
    }
    EXPECT_GE(lowest, 10 - 20.001f);
    EXPECT_LE(highest, 10 + 20.001f);
    EXPECT_GT(highest - lowest, 30) << "about a full swing in 3 s at 2 rad/s";

    SetReady(5, false); // the player fires the ability
    RunFrames(1);
    EXPECT_FALSE(arrow->IsShown());
    EXPECT_EQ(arrow->offCooldownTimer, 0);
}

TEST_F(ArrowTutorialTest, AnUnusedArrowGoesAfter70Seconds) {
    ArrowTutorialUI* arrow = MakeArrow("Button5");
    ::Zelvorn::Zelvorn::OnNewWave(3);
    RunSeconds(4.1, 0.05);
    ASSERT_TRUE(arrow->IsShown());
    RunSeconds(69.5, 0.25);
    EXPECT_TRUE(arrow->IsShown());
    RunSeconds(1, 0.25);
    EXPECT_FALSE(arrow->IsShown());
}

TEST_F(ArrowTutorialTest, ItNeverAppearsUnderAnotherButtonInAnotherWaveOrWhileTheAbilityIsCooling) {
    struct Case {
        const char* name;
        const char* parent;
        int wave;
        bool ready;
    };
    const Case cases[] = {
        {"under Button2", "Button2", 3, true},
        {"under a non-button", "Panel", 3, true},
        {"in wave 2", "Button5", 2, true},
        {"ability cooling when the delay ends", "Button5", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parent != std::string("Button2")) SetReady(2, true);
        SetReady(5, c.ready);
        ArrowTutorialUI* arrow = MakeArrow(c.parent);
        ::Zelvorn::Zelvorn::OnNewWave(c.wave);
        RunSeconds(5, 0.05);
        EXPECT_FALSE(arrow->IsShown());
        engine::Destroy(&arrow->gameObject());
        RunFrames(1);
    }
}

TEST_F(ArrowTutorialTest, ItMovesUnderTheBarsButtonAtStartUpOrWarnsOnceWhenThereIsNone) {
    // The bar makes its buttons after the arrow's first frame.
    engine::GameObject* bar = engine::CreateObject("AbilityBar");
    ArrowTutorialUI* arrow = nullptr;
    {
        engine::GameObject* obj = engine::CreateObject("Arrow");
        obj->AddComponent<engine::ui::RectTransform>();
        obj->AddComponent<engine::ui::Image>();
        auto a = std::make_unique<ArrowTutorialUI>();
        a->abilityBar = "AbilityBar";
        a->buttonName = "Button0";
        arrow = static_cast<ArrowTutorialUI*>(obj->AddComponent(std::move(a)));
    }
    RunFrames(3, 0.0); // a bar that takes a few frames to build its buttons
    engine::CreateObject("Button1", &bar->transform());
    engine::CreateObject("Button0", &bar->transform());
    SetReady(0, true);
    RunFrames(1, 0.0);
    ASSERT_NE(arrow->transform().parent(), nullptr);
    EXPECT_EQ(arrow->transform().parent()->gameObject().name, "Button0");
    EXPECT_EQ(arrow->abilityIndex, 0);
    ::Zelvorn::Zelvorn::OnNewWave(3);
    RunSeconds(4.1, 0.05);
    EXPECT_TRUE(arrow->IsShown());

    engine::LogCapture log;
    ArrowTutorialUI* lost = MakeArrow(nullptr, [](ArrowTutorialUI& a) { a.abilityBar = "NoSuchBar"; });
    RunFrames(ArrowTutorialUI::kAttachFrames + 2);
    EXPECT_EQ(log.Count("no ability button 'NoSuchBar/Button5'"), 1);
    EXPECT_EQ(lost->abilityIndex, -1);
    ::Zelvorn::Zelvorn::OnNewWave(3);
    RunSeconds(5, 0.05);
    EXPECT_FALSE(lost->IsShown());
}

TEST(ArrowTutorialUI, TheAbilityIndexIsTheNumberAfterButton) {
    const std::pair<const char*, int> cases[] = {{"Button5", 5},   {"Button12", 12}, {"Button", -1},
                                                 {"Button5a", -1}, {"Button-1", -1}, {"Btn5", -1}};
    for (auto [name, index] : cases) EXPECT_EQ(ArrowTutorialUI::AbilityIndexFromName(name), index) << name;
}
