// LevelStatistics: the damage per source sums to what the creeps lost, kills go to the last blow,
// resources earned less spent is the change in holdings, and only paid perks count as bought.
#include "support/LevelTest.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/Perk.hpp"
#include "game/ui/LevelStatistics.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/Unit.hpp"

#include <functional>
#include <memory>

using namespace Zelvorn;

namespace {

// A creep without a path: it only takes hits and bleeds; a destroyed one stays where it fell.
class StatisticsCreep : public Unit {
public:
    bool IsCreep() const override { return true; }
    void Destroyed(bool, bool) override { hp = std::min(hp, 0.0f); }
};

class StatisticsTower : public Unit {
public:
    bool IsTower() const override { return true; }
};

class LevelStatisticsTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MakeGameControl();
        MakeRscManager({100, 10});
        stats = engine::CreateObject("LevelStatistics")->AddComponent<LevelStatistics>();
        GameControl::StartGame();
        RunFrames(1, 0.0);
    }

    template <class T> T* MakeUnit(const char* name, float hp, float sh) {
        auto unit = std::make_unique<T>();
        unit->unitName = name;
        unit->statsList[0].hp = hp;
        unit->statsList[0].sh = sh;
        unit->statsList[0].shRegen = 0;
        auto* u = static_cast<T*>(engine::CreateObject(name)->AddComponent(std::move(unit)));
        RunFrames(1, 0.0);
        u->hp = hp; // a bare unit starts as it was made: full
        u->sh = sh;
        return u;
    }

    // A hit of exactly `damage` (negative heals), from `src` or, without one, from an ability.
    static void Hit(Unit& target, Unit* src, float damage, bool hit = true) {
        AttackInfo a;
        a.srcUnit = src;
        a.tgtUnit = &target;
        a.damage = damage;
        a.hit = hit;
        a.fromAbility = src == nullptr;
        target.ApplyAttack(a);
    }

    LevelStatistics* stats = nullptr;
};

float Lost(const Unit& u) { return u.GetFullHP() + u.GetFullSH() - std::max(u.hp, 0.0f) - u.sh; }

} // namespace

TEST_F(LevelStatisticsTest, DamageBySourceSumsToWhatTheCreepsLostAndKillsGoToTheLastBlow) {
    Unit* cannon = MakeUnit<StatisticsTower>("Cannon", 50, 0);
    Unit* mortar = MakeUnit<StatisticsTower>("Mortar", 50, 0);
    Unit* shielded = MakeUnit<StatisticsCreep>("Shielded", 100, 20);
    Unit* plain = MakeUnit<StatisticsCreep>("Plain", 100, 0);

    Hit(*shielded, cannon, 50);     // 20 from the shield, 30 from hit points
    Hit(*shielded, mortar, 100);    // 70 left: the 30 beyond are not damage taken; the kill
    Hit(*plain, nullptr, 40);       // an ability
    Hit(*plain, cannon, 25, false); // a miss takes nothing
    Hit(*plain, mortar, -10);       // healing is no damage
    Hit(*cannon, mortar, 30);       // a tower hit is not a creep's damage
    Effect bleed;
    bleed.effType = Effect::_EffType::Modifier;
    bleed.stats.Reset(false);
    bleed.stats.hpRate = -20;
    bleed.duration = 1;
    plain->ApplyEffect(bleed);
    RunFrames(60, engine::Time::fixedDeltaTime); // about 20 over time, then the effect ends

    const LevelStatistics::Figures f = stats->Take(false);
    const float healed = 10;
    EXPECT_NEAR(f.TotalDamage(), Lost(*shielded) + Lost(*plain) + healed, 1e-3f);
    ASSERT_EQ(f.byKind.size(), 4u);
    // towers by damage dealt, then the other sources in the order they first dealt damage
    EXPECT_EQ(f.byKind[0].kind, "Mortar");
    EXPECT_FLOAT_EQ(f.byKind[0].damage, 70);
    EXPECT_EQ(f.byKind[0].kills, 1);
    EXPECT_EQ(f.byKind[1].kind, "Cannon");
    EXPECT_FLOAT_EQ(f.byKind[1].damage, 50);
    EXPECT_EQ(f.byKind[1].kills, 0);
    EXPECT_EQ(f.byKind[2].kind, LevelStatistics::kAbilities);
    EXPECT_FLOAT_EQ(f.byKind[2].damage, 40);
    EXPECT_EQ(f.byKind[3].kind, LevelStatistics::kOverTime);
    EXPECT_NEAR(f.byKind[3].damage, 20, 0.5f);
}

TEST_F(LevelStatisticsTest, TheRunsFiguresFollowResourcesLifePerksAndAbilities) {
    const std::vector<int> start = RscManager::GetResourceList();
    RscManager::GainRsc(std::vector<int>{30, 2});
    ASSERT_TRUE(RscManager::SpendRsc(std::vector<int>{45, 1}));
    ASSERT_FALSE(RscManager::SpendRsc(std::vector<int>{1000, 0})); // refused: nothing spent
    RscManager::GainRsc(std::vector<int>{-5, 0});                  // a negative gain is spent
    GameControl::GainLife(-3);
    GameControl::GainLife(2);
    Perk bought, given;
    ::Zelvorn::Zelvorn::OnPerkPurchased(bought, true);
    ::Zelvorn::Zelvorn::OnPerkPurchased(given, false);

    GameSettings::Difficulty = 2;
    const LevelStatistics::Figures lost = stats->Take(false);
    EXPECT_EQ(lost.rscEarned, (std::vector<int>{30, 2}));
    EXPECT_EQ(lost.rscSpent, (std::vector<int>{50, 1}));
    const std::vector<int> now = RscManager::GetResourceList();
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(start[i] + lost.rscEarned[i] - lost.rscSpent[i], now[i]) << "type " << i;
    EXPECT_EQ(lost.lifeLost, 3);
    EXPECT_EQ(lost.perksBought, 1);
    EXPECT_EQ(lost.stars, 0);
    EXPECT_EQ(stats->Take(true).stars, 2); // a won run earns its difficulty's stars

    const nlohmann::ordered_json j = stats->Take(true).ToJson();
    EXPECT_EQ(j["rscSpent"], (nlohmann::json{50, 1}));
    EXPECT_EQ(j["lifeLost"], 3);
    EXPECT_EQ(j["won"], true);
}
