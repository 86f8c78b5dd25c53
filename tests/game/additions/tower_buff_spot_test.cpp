// TowerBuffSpot: a tower registered within a quarter grid of a spot on both x and z (height aside)
// gets the spot's effects for good; the first spot started wins; an unknown effect id is warned
// about; the tower manager's end clears the spots.
#include "support/TowerFixture.hpp"

#include "engine/Log.hpp"
#include "game/additions/TowerBuffSpot.hpp"
#include "game/units/Effect_DB.hpp"

#include <memory>

using namespace Zelvorn;

namespace {

// Supplies two multiplier effects that touch different stats, so a test can read from a tower
// which one it got: id 3 raises minimum damage to 1.25, id 4 cuts the cooldown to 0.8.
class TowerBuffSpotTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        Effect empower;
        empower.prefabID = 3;
        empower.name = "Empower";
        empower.effType = Effect::_EffType::Multiplier;
        empower.Reset(false);
        // One second, far less than the 30 s a test waits, so a buff still there by then cannot be
        // running on this duration.
        empower.duration = 1;
        empower.stats.damageMin = 1.25f;
        Effect haste = empower;
        haste.prefabID = 4;
        haste.name = "Haste";
        // The copy carries over the 1.25, so damage goes back to the neutral 1; otherwise both
        // effects would change it.
        haste.stats.damageMin = 1;
        haste.stats.cooldown = 0.8f;
        Effect_DB::SetForTests({empower, haste});
        // With a grid size of 2, a quarter grid is 0.5 units.
        manager = MakeManager([](TowerManager& m) { m.gridSize = 2; });
        RunFrames(1, 0.0);
    }

    TowerBuffSpot* MakeSpot(const glm::vec3& pos, std::vector<int> effects) {
        engine::GameObject* obj = engine::CreateObject("BuffSpot");
        obj->transform().SetPosition(pos);
        auto spot = std::make_unique<TowerBuffSpot>();
        // The ids are set before the component is added, so the spot already has them when it
        // joins its object.
        spot->buffEffectPIDList = std::move(effects);
        return static_cast<TowerBuffSpot*>(obj->AddComponent(std::move(spot)));
    }

    UnitTower* Register(const glm::vec3& pos) {
        UnitTower* t = NewTower({}, pos);
        TowerManager::AddTower(*t, TowerManager::CreatePlatformForTower(*t, 2), 0, false);
        // A frame of zero length lets pending work run without using up any effect time.
        RunFrames(1, 0.0);
        return t;
    }

    TowerManager* manager = nullptr;
};

} // namespace

TEST_F(TowerBuffSpotTest, ATowerWithinAQuarterGridOnBothAxesGetsTheSpotsEffectsForGood) {
    const glm::vec3 spot{4, 0, 4};
    MakeSpot(spot, {3});
    struct Case {
        const char* name;
        glm::vec3 offset; // in grid sizes (2 units)
        bool buffed;
    };
    // At 0.2 grid the tower is 0.4 units off, inside the 0.5 limit; at 0.25 it is exactly 0.5 off
    // and gets nothing, so the limit itself is excluded. These halves are exact in floating point,
    // so rounding cannot blur that edge.
    const Case cases[] = {
        {"0.2 grid on both axes", {0.2f, 0, 0.2f}, true},
        {"0.2 grid below on both axes", {-0.2f, 0, -0.2f}, true},
        {"0.2 grid, 3 units higher", {0.2f, 1.5f, 0.2f}, true},
        {"0.25 grid on x", {0.25f, 0, 0}, false},
        {"0.25 grid on z", {0, 0, 0.25f}, false},
        {"0.25 grid on both axes", {0.25f, 0, 0.25f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitTower* t = Register(spot + c.offset * 2.0f);
        EXPECT_FLOAT_EQ(t->GetMulDmgMin(), c.buffed ? 1.25f : 1.0f);
    }
    UnitTower* kept = Register(spot);
    RunSeconds(30);
    EXPECT_FLOAT_EQ(kept->GetMulDmgMin(), 1.25f) << "the effect never runs out";
}

TEST_F(TowerBuffSpotTest, TheFirstSpotStartedWinsAndAnUnknownEffectIsWarnedAbout) {
    MakeSpot({0, 0, 0}, {4, 99});
    // The tower at x 0.05 lies within reach of both spots, so only their order decides.
    MakeSpot({0.1f, 0, 0}, {3});
    engine::LogCapture log;
    UnitTower* t = Register({0.05f, 0, 0});
    EXPECT_FLOAT_EQ(t->GetMulCD(), 0.8f);
    EXPECT_FLOAT_EQ(t->GetMulDmgMin(), 1.0f) << "the second spot gives nothing";
    EXPECT_EQ(log.Count("no effect with id 99"), 1);
    // The lookup ignores the height of 7 and returns the ids as authored, the unknown 99 included.
    EXPECT_EQ(TowerBuffSpot::GetBuffPIDList({0.05f, 7, 0}), (std::vector<int>{4, 99}));
    EXPECT_TRUE(TowerBuffSpot::GetBuffPIDList({3, 0, 3}).empty());
}

// A spot that goes leaves the list and buffs no tower built where it stood.
TEST_F(TowerBuffSpotTest, ASpotThatGoesBuffsNoMoreTowers) {
    TowerBuffSpot* spot = MakeSpot({0, 0, 0}, {3});
    // The spot is listed as soon as it is added, before a frame runs.
    ASSERT_EQ(TowerBuffSpot::allBuffSpot.size(), 1u);
    engine::Destroy(&spot->gameObject());
    RunFrames(1, 0.0);
    EXPECT_TRUE(TowerBuffSpot::allBuffSpot.empty());
    EXPECT_FLOAT_EQ(Register({0, 0, 0})->GetMulDmgMin(), 1.0f);
}
