// HitPointManager: the multiplier is 1 without a manager, the manager's value with one, and a
// second manager removes itself.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "game/frontend/HitPointManager.hpp"

#include <memory>

using Zelvorn::HitPointManager;

class HitPointManagerTest : public testing_support::LevelTest {
protected:
    engine::GameObject* Make(const char* name, float multiplier) {
        auto m = std::make_unique<HitPointManager>();
        m->HitPointMultiplier = multiplier;
        engine::GameObject* obj = engine::CreateObject(name);
        obj->AddComponent(std::move(m));
        return obj;
    }
};

TEST_F(HitPointManagerTest, TheFirstManagerSetsTheMultiplierAndASecondRemovesItself) {
    EXPECT_FLOAT_EQ(HitPointManager::GetMultiplier(), 1);
    Make("First", 0.85f);
    engine::Ref<engine::GameObject> second = Make("Second", 2);
    RunFrames(1, 0.0);
    EXPECT_FALSE(second);
    EXPECT_FLOAT_EQ(HitPointManager::GetMultiplier(), 0.85f);
}
