// The summary's level fields follow the controller, and keep its outcome after the level is gone.
#include "app/Summary.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/LevelTest.hpp"

using Zelvorn::GameControl;

// Keeps one watch for the whole test, so what it saw in an earlier Read can still show in a later
// one.
class LevelWatchTest : public testing_support::LevelTest {
protected:
    // Observes first, then fills a fresh summary, so no field can be left over from an earlier
    // call.
    app::Summary Read() {
        watch.Observe();
        app::Summary s;
        watch.Fill(s);
        return s;
    }
    app::LevelWatch watch;
};

TEST_F(LevelWatchTest, WithoutALevelTheFieldsStayUnknown) {
    auto s = Read();
    EXPECT_EQ(s.result, "-");
    EXPECT_EQ(s.life, "-");
    EXPECT_EQ(s.waves, "-");
}

TEST_F(LevelWatchTest, ARunningLevelThenItsLossAreReported) {
    MakeGameControl([](GameControl& gc) { gc.life = 12; });
    auto s = Read();
    EXPECT_EQ(s.result, "running");
    EXPECT_EQ(s.life, "12");

    // Losing 50 of 12 lives must read as 0, not as -38.
    GameControl::LostLife(50);
    s = Read();
    EXPECT_EQ(s.result, "lost");
    EXPECT_EQ(s.life, "0");
}

TEST_F(LevelWatchTest, AWonLevelStaysWonAfterItsControllerIsGone) {
    GameControl* gc = MakeGameControl([](GameControl& c) { c.life = 3; });
    GameControl::EndGame();
    // The result is dropped, but the call is needed: it lets the watch see the outcome while the
    // controller still exists.
    Read();
    engine::Destroy(&gc->gameObject());
    // The controller goes away when a frame runs, and the assertion below confirms it before the
    // second reading.
    RunFrames(1, 0.0);
    ASSERT_FALSE(GameControl::instance);
    auto s = Read();
    EXPECT_EQ(s.result, "won");
    EXPECT_EQ(s.life, "3");
}

TEST_F(LevelWatchTest, WavesReadClearedOverTotalAndAnEndlessLevelHasNoTotal) {
    auto sm = std::make_unique<Zelvorn::SpawnManager>();
    sm->waveList.resize(3);
    auto* spawn = static_cast<Zelvorn::SpawnManager*>(
        engine::CreateObject("SpawnManager")->AddComponent(std::move(sm)));
    MakeGameControl();
    EXPECT_EQ(Read().waves, "0/3");
    // Only the middle wave is cleared, so the 1 is a count of cleared waves and not the position
    // of the last one.
    spawn->waveList[1].cleared = true;
    EXPECT_EQ(Read().waves, "1/3");
    spawn->endlessMode = true;
    EXPECT_EQ(Read().waves, "1/-");
}

// Without a manager the field is "-" and not 0. Perks give the length of the purchase list, and
// abilities add up their use counts: 2 + 0 + 1 = 3, although just two of them were used.
TEST_F(LevelWatchTest, PerksCountPurchasesAndAbilitiesCountEveryActivationOnlyWhereAManagerIs) {
    MakeGameControl();
    auto s = Read();
    EXPECT_EQ(s.perks, "-");
    EXPECT_EQ(s.abilities, "-");

    auto* perks = engine::CreateObject("PerkManager")->AddComponent<Zelvorn::PerkManager>();
    auto* abilities = engine::CreateObject("AbilityManager")->AddComponent<Zelvorn::AbilityManager>();
    perks->purchasedPrefabIDList = {4, 9};
    abilities->abilityList.resize(3);
    abilities->abilityList[0].useCount = 2;
    abilities->abilityList[2].useCount = 1;
    s = Read();
    EXPECT_EQ(s.perks, "2");
    EXPECT_EQ(s.abilities, "3");
}
