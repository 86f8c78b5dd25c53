// DamageTable: lookups clamp negative ids and answer 1 beyond the table; a missing asset is
// reported once and never retried; short armour rows are reported once each at load.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Resources.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/DamageTable_DB.hpp"

using namespace Zelvorn;
using engine::LogCapture;

namespace {

class DamageTableTest : public testing_support::GameTest {
protected:
    // Three armour types against three damage types; the factor of (a, d) is 1 + a/10 + d/100.
    static void InstallThreeByThree() {
        std::vector<ArmorType> armor;
        for (int a = 0; a < 3; ++a) {
            ArmorType t;
            t.name = "A" + std::to_string(a);
            for (int d = 0; d < 3; ++d) t.modifiers.push_back(1 + a / 10.0f + d / 100.0f);
            armor.push_back(t);
        }
        DamageTable_DB::SetForTests(armor, {DamageType{{"D0"}}, DamageType{{"D1"}}, DamageType{{"D2"}}});
    }
};

} // namespace

TEST_F(DamageTableTest, LookupsClampNegativeIdsAndAnswerOneBeyondTheTable) {
    InstallThreeByThree();
    struct Case {
        int armor, dmg;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 1.00f},  {2, 1, 1.21f},  {1, 2, 1.12f},                   // inside
        {-3, 0, 1.00f}, {-1, 2, 1.02f}, {2, -7, 1.20f}, {-1, -1, 1.00f}, // negative ids count as 0
        {3, 0, 1.0f},   {0, 3, 1.0f},   {99, 1, 1.0f},  {1, 99, 1.0f},   // beyond the lists
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DamageTable::GetModifier(c.armor, c.dmg), c.expected) << c.armor << "," << c.dmg;
}

TEST_F(DamageTableTest, TheTableSharesTheDatabaseListsAndSurvivesADatabaseReset) {
    InstallThreeByThree();
    DamageTable::Init();
    EXPECT_EQ(DamageTable::GetAllArmorType(), &DamageTable_DB::GetArmorList());
    EXPECT_EQ(DamageTable::GetAllDamageType(), &DamageTable_DB::GetDamageList());
    DamageTable_DB::ResetForTests();
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(2, 1), 1.21f);
}

TEST_F(DamageTableTest, AMissingAssetWarnsOnceAnswersOneAndIsNotRetried) {
    auto dir = testing_support::MakeTempDir("no-db");
    engine::Resources::SetAssetsDir(dir.string());
    EXPECT_EQ(DamageTable::GetAllArmorType(), nullptr); // the accessors do not initialise
    LogCapture log;
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(1, 1), 1.0f);
    EXPECT_EQ(log.Count("Loading Damage Table failed"), 1);
    EXPECT_TRUE(log.Contains("DamageTableDB.json")); // the database names the file

    InstallThreeByThree(); // appears later: the table stays without data
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(2, 1), 1.0f);
    EXPECT_EQ(DamageTable::GetAllArmorType(), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(DamageTableTest, AShortArmourRowWarnsOnceAtLoadAndItsMissingFactorsAreOne) {
    ArmorType full{{"Full"}, {0.5f, 0.6f}};
    ArmorType shortRow{{"Short"}, {0.7f}};
    DamageTable_DB::SetForTests({full, shortRow}, {DamageType{{"Normal"}}, DamageType{{"Pierce"}}});
    LogCapture log;
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(1, 0), 0.7f);
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(1, 1), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("armour type 1 ('Short') has 1 modifiers for 2 damage types"));
}
