// HitPointManager: the multiplier is 1 without a manager; a manager takes the run's difficulty
// multiplier at start-up, whatever was authored on it, and a second manager removes itself.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HitPointManager.hpp"

#include <memory>

using Zelvorn::GameSettings;
using Zelvorn::HitPointManager;

// Checks that a manager ends up with the chosen difficulty's multiplier and that a second
// manager's object is gone a frame later. Make gives the component its authored value before
// attaching it, and the static DifficultyMultiplier is set before either manager is made, so that
// start-up can read it.
class HitPointManagerTest : public testing_support::LevelTest {
protected:
    engine::GameObject* Make(const char* name, float authored) {
        auto m = std::make_unique<HitPointManager>();
        m->HitPointMultiplier = authored;
        engine::GameObject* obj = engine::CreateObject(name);
        obj->AddComponent(std::move(m));
        return obj;
    }
};

TEST_F(HitPointManagerTest, TheManagerTakesTheDifficultysMultiplierAndASecondRemovesItself) {
    const std::pair<const char*, float> cases[] = {{"Easy", 0.7f}, {"Medium", 0.85f}, {"Hard", 1.0f}};
    for (auto [button, multiplier] : cases) {
        SCOPED_TRACE(button);
        // Without a fresh level in each pass, the manager from the previous difficulty would still
        // answer the no-manager check.
        TearDown();
        SetUp();
        EXPECT_FLOAT_EQ(HitPointManager::GetMultiplier(), 1) << "no manager";
        GameSettings::Choice choice;
        ASSERT_TRUE(GameSettings::ChoiceForName(button, choice));
        GameSettings::DifficultyMultiplier = choice.multiplier;
        Make("First", 2.5f);
        // A Ref can be asked after the frame whether its object still exists.
        engine::Ref<engine::GameObject> second = Make("Second", 3);
        RunFrames(1, 0.0);
        EXPECT_FALSE(second);
        EXPECT_FLOAT_EQ(HitPointManager::GetMultiplier(), multiplier);
    }
}
