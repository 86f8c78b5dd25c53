// The shipped perk database: every kind at least once, prerequisites and a wave unlock among the
// perks, and nothing the perk manager has to repair.
#include "support/PerkFixture.hpp"

#include "game/units/Effect_DB.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>
#include <set>

using Zelvorn::PerkManager;

namespace {

class PerkContentTest : public testing_support::PerkFixture {};

TEST_F(PerkContentTest, TheShippedPerksCoverEveryKindAndLoadWithoutRepairs) {
    engine::LogCapture log;
    StartPerkManager([](PerkManager& m) { m.rsc = 100; });
    EXPECT_FALSE(log.Contains("PerkManager:"));
    const std::vector<Perk>& perks = *PerkManager::GetPerkList();
    std::set<int> kinds;
    bool prereq = false, waveUnlock = false;
    for (const Perk& p : perks) {
        SCOPED_TRACE(p.name);
        kinds.insert(static_cast<int>(p.type));
        prereq = prereq || !p.prereq.empty();
        waveUnlock = waveUnlock || p.autoUnlockOnWave > 0;
        EXPECT_FALSE(p.name.empty());
        EXPECT_FALSE(p.desp.empty());
        for (int id : p.effectPIDList) EXPECT_NE(Zelvorn::Effect_DB::GetPrefab(id), nullptr);
    }
    EXPECT_EQ(kinds.size(), 20u);
    EXPECT_TRUE(prereq);
    EXPECT_TRUE(waveUnlock);
}

// Every shipped tower whose replacement upgrade waits for research has a perk that opens it.
TEST_F(PerkContentTest, EveryUpgradeLockedBehindResearchHasAShippedPerkThatUnlocksIt) {
    StartPerkManager();
    const std::vector<Perk>& perks = *PerkManager::GetPerkList();
    int locked = 0;
    for (const auto& tower : Zelvorn::Tower_DB::GetList()) {
        if (!tower || !tower->unlockUpgradeViaPerk) continue;
        ++locked;
        SCOPED_TRACE(tower->unitName);
        bool opened = false;
        for (const Perk& p : perks) {
            if (p.type != PerkType::UnlockTowerUpgrade) continue;
            bool names = p.applyToAll || std::find(p.towerPIDList.begin(), p.towerPIDList.end(),
                                                   tower->prefabID) != p.towerPIDList.end();
            opened = opened || names;
        }
        EXPECT_TRUE(opened);
    }
    EXPECT_GT(locked, 0);
}

// A shipped perk lists only what it changes: the rest of its effect stays neutral.
TEST_F(PerkContentTest, DeepFrostLengthensTheShippedSlowAndChangesNothingElse) {
    StartPerkManager();
    const Zelvorn::Effect* slow = Zelvorn::Effect_DB::GetPrefab(0);
    ASSERT_NE(slow, nullptr);
    ASSERT_TRUE(Grant(5));
    Zelvorn::Effect e = *slow;
    PerkManager::ModifyEffect(e);
    EXPECT_FLOAT_EQ(e.duration, slow->duration * 1.5f);
    EXPECT_FLOAT_EQ(e.stats.speed, slow->stats.speed);
    EXPECT_FLOAT_EQ(e.stats.hpRate, slow->stats.hpRate);
    EXPECT_EQ(e.stun, slow->stun);
}

} // namespace
