// The shipped perk database: every kind at least once, prerequisites and a wave unlock among the
// perks, and nothing the perk manager has to repair.
#include "PerkFixture.hpp"

#include "game/core/Effect_DB.hpp"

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

} // namespace
