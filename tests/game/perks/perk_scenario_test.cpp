// Perks in a running level: with one seed, turrets whose damage perk was bought before the level
// started clear the first waves of a path level sooner than the same turrets without it.
#include "support/PerkFixture.hpp"

#include "engine/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/AttackTestSupport.hpp"

#include <string>

using namespace Zelvorn;

namespace {

class PerkScenarioTest : public testing_support::PerkFixture {
protected:
    // Game time until `waves` waves are cleared (or the game ends, or 600 s pass).
    double TimeToClear(bool perkBought, int waves) {
        engine::Random::Seed(7);
        std::string error;
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("paths_plain", &error)) << error;
        Perk_DB::SetForTests({MakePerk(1, _PerkType::ModifyTower, Perk::_EffType::Multiplier, [](Perk& p) {
            p.towerPIDList = {40};
            p.effect.stats.damageMin = 1.5f;
            p.effect.stats.damageMax = 1.5f;
        })});
        StartPerkManager([&](PerkManager& m) {
            if (perkBought) m.purchasedPrefabIDList = {1};
        });
        for (glm::vec3 pos : {glm::vec3(-4.5f, 0, 4), glm::vec3(4.5f, 0, 4)}) PlaceTurret(pos);
        const double start = engine::Time::time;
        while (SpawnManager::GetClearedWaveCount() < waves && !GameControl::IsGameOver() &&
               engine::Time::time - start < 600)
            engine::Engine::RunFrame(1.0 / 30.0);
        EXPECT_GE(SpawnManager::GetClearedWaveCount(), waves);
        return engine::Time::time - start;
    }

    static void PlaceTurret(glm::vec3 pos) {
        auto unit = std::make_unique<combat_test::TestUnit>();
        unit->turret = true;
        unit->prefabID = 40;
        unit->shootObject = engine::Resources::LoadPrefab("shots/Bullet");
        Stats& s = unit->statsList[0];
        s.attackRange = 6;
        s.damageMin = 4;
        s.damageMax = 6;
        s.cooldown = 0.5f;
        engine::GameObject* obj = engine::CreateObject("Turret");
        obj->transform().SetPosition(pos);
        obj->AddComponent(std::move(unit));
    }
};

} // namespace

TEST_F(PerkScenarioTest, ABoughtDamagePerkClearsTheFirstWavesSooner) {
    const double without = TimeToClear(false, 2);
    const double with = TimeToClear(true, 2);
    EXPECT_LT(without, 600);
    EXPECT_LT(with, without - 1.0) << "with " << with << " s, without " << without << " s";
}
