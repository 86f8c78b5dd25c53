// Turrets in a real level: standing turrets with the shipped bullet scan the walking creeps of a
// path level through the spawn manager, shoot them down as they pass and win it; without them the
// same level is lost.
#include "support/AttackTestSupport.hpp"

#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "game/core/RscManager.hpp"

#include <string>

using namespace Zelvorn;
using combat_test::TestUnit;

namespace {

class TurretLevelTest : public testing_support::LevelTest {
protected:
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
        ASSERT_TRUE(SpawnManager::instance);
    }

    // Frames of 1/30 s until the game is over or `seconds` have passed; reads the outcome before a
    // won level's change of scene takes it away.
    void Play(double seconds) {
        engine::Engine::SetRenderHook([this] {
            if (!GameControl::instance) return;
            over = GameControl::IsGameOver();
            won = GameControl::HasPlayerWon();
            gold = RscManager::GetResourceList().empty() ? 0 : RscManager::GetResourceList()[0];
        });
        const double end = engine::Time::time + seconds;
        while (!over && engine::Time::time < end) engine::Engine::RunFrame(1.0 / 30.0);
        engine::Engine::SetRenderHook(nullptr);
    }

    void PlaceTurret(glm::vec3 pos) {
        auto unit = std::make_unique<TestUnit>();
        unit->turret = true;
        unit->shootObject = engine::Resources::LoadPrefab("shots/Bullet");
        Stats& s = unit->statsList[0];
        s.attackRange = 4;
        s.damageMin = 30;
        s.damageMax = 40;
        s.cooldown = 0.2f;
        engine::GameObject* obj = engine::CreateObject("Turret");
        obj->transform().SetPosition(pos);
        obj->AddComponent(std::move(unit));
    }

    bool over = false, won = false;
    int gold = 0;
};

} // namespace

TEST_F(TurretLevelTest, TurretsBesideThePathWinALevelThatIsLostWithoutThem) {
    for (bool defended : {false, true}) {
        SCOPED_TRACE(defended ? "defended" : "open");
        over = won = false;
        Load("paths_plain");
        const int goldAtStart = RscManager::GetResourceList().empty() ? 0 : RscManager::GetResourceList()[0];
        if (defended)
            for (glm::vec3 p : {glm::vec3(-9, 0, 1.5f), glm::vec3(-4.5f, 0, 4), glm::vec3(0, 0, 5.5f),
                                glm::vec3(4.5f, 0, 4), glm::vec3(9, 0, 1.5f)})
                PlaceTurret(p);
        Play(900);
        ASSERT_TRUE(over);
        EXPECT_EQ(won, defended);
        if (defended) {
            EXPECT_GT(gold, goldAtStart); // destroyed creeps paid their rewards
        }
    }
}
