// SpawnGenerator, GenItem and GenAttribute: curves with their scatter and limits, the defaults of a
// generated wave, the split of a wave's creeps over its sub-waves, item windows and odds, paths, the
// warnings on bad settings, and the spawn manager's endless and generate-on-start lists.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/core/World.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/waves/SpawnGenerator.hpp"
#include "game/waves/SpawnManager.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

using namespace Zelvorn;
using engine::LogCapture;

namespace {

// Handed to FixDraws, these words pin each draw to one end of its range, so the tables below can
// state exact results instead of bounds.
constexpr std::uint32_t kWordMin = 0;          // a float draw of 0: the low end of a range
constexpr std::uint32_t kWordMax = 0xFFFFFFFF; // a float draw of 1: the high end

// Builds the line start + inc × wave, scattered by the share dev and then limited. A limit of -1
// stands for no limit here: Att(-3, 0) is expected to give -3, while a lower limit of 0 raises -5
// to 0. The defaults therefore leave a plain constant that ignores both the wave index and the
// draws.
GenAttribute Att(float start, float inc = 0, float dev = 0, float lo = -1, float hi = -1) {
    GenAttribute a;
    a.startValue = start;
    a.incrementRate = inc;
    a.deviation = dev;
    a.limitMin = lo;
    a.limitMax = hi;
    return a;
}

// Supplies the pieces a generator reads: inactive templates, a level with paths and two resource
// types, and items of known weight. A test that generates waves calls MakeLevel first, because the
// start-up inside it sets up the paths and the resource types that Generate works with.
class GeneratorTest : public testing_support::LevelTest {
protected:
    // An inactive creep template named `name`.
    UnitCreep* MakeTemplate(const char* name, int prefabID = 0) {
        // The object is switched off before the component is added, so the template is not part of
        // an active object at any point of this set-up.
        engine::GameObject* obj = engine::CreateObject(name);
        obj->SetActive(false);
        auto creep = std::make_unique<UnitCreep>();
        creep->unitName = name;
        creep->prefabID = prefabID;
        // The object takes over the creep through the moved unique_ptr. The pointer returned is a
        // plain reference to it, which callers compare with SubWave::prefab and must not delete.
        return static_cast<UnitCreep*>(obj->AddComponent(std::move(creep)));
    }

    // `count` separate straight starting paths (or, with `fork`, the first leading into all the
    // others), set up by the controller's start-up with two resource types.
    std::vector<Path*> MakeLevel(int count, bool fork = false) {
        // Each path runs from x = 0 to x = 50 on its own line at z = 10 × p. A count of 0 is
        // allowed and gives a level with no path, which the test of sub-waves without a path
        // depends on.
        std::vector<Path*> paths;
        for (int p = 0; p < count; ++p) {
            engine::GameObject* obj = engine::CreateObject("Path" + std::to_string(p));
            auto path = std::make_unique<Path>();
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* wp = engine::CreateObject("wp" + std::to_string(i), &obj->transform());
                wp->transform().SetPosition(glm::vec3(i * 50.0f, 0, p * 10.0f));
                path->waypointTList.push_back(&wp->transform());
            }
            paths.push_back(static_cast<Path*>(obj->AddComponent(std::move(path))));
        }
        // With fork and a count of 3, path 0 leads into paths 1 and 2: one start but two complete
        // routes. The links must be made before MakeGameControl below, since its start-up is what
        // works out the routes.
        for (std::size_t p = 1; fork && p < paths.size(); ++p) paths[0]->nextPath.emplace_back(paths[p]);
        // Two resource types are what makes the reward lists in these tests two entries long after
        // the generator has matched them.
        MakeRscManager({0, 0});
        MakeGameControl();
        return paths;
    }

    // The odds have no increment and no scatter, so the item's weight is the same at each wave and
    // for each seed. The remaining curves keep the defaults of GenItem, which give 1 + wave.
    static GenItem Item(UnitCreep* t, float odds) {
        GenItem item(t);
        item.attOdds = Att(odds);
        return item;
    }

    // The lambda holds the word by value, so it stays valid after this function returns. With the
    // same word for each draw, the number of draws a method makes no longer affects its result.
    static void FixDraws(std::uint32_t word) {
        engine::Random::SetGenerator([word] { return word; });
    }
};

// ---- GenAttribute ---------------------------------------------------------------------------------

struct AttCase {
    // One curve evaluated at one wave. The value is checked both as a float and rounded, because
    // the integer form rounds halves to the even neighbour: 22.5 gives 22 but 27.5 gives 28.
    GenAttribute att;
    int waveIdx;
    std::uint32_t word; // every draw
    float value;
    int valueInt;
};

class GenAttributeValueTest : public GeneratorTest, public ::testing::WithParamInterface<AttCase> {};

TEST_P(GenAttributeValueTest, LineScatteredThenLimited) {
    const AttCase& c = GetParam();
    FixDraws(c.word);
    // GetValue and GetValueInt are separate evaluations of the curve. They can be compared within
    // one case because the fixed word gives both the same scatter.
    EXPECT_FLOAT_EQ(c.att.GetValue(c.waveIdx), c.value);
    EXPECT_EQ(c.att.GetValueInt(c.waveIdx), c.valueInt);
}

// Worked through for Att(5, 2, 0.1f) at wave 10: the line gives 5 + 2 × 10 = 25, and the scatter
// of 0.1 is a share of that, so the ends are 25 × 0.9 = 22.5 and 25 × 1.1 = 27.5. Limits come
// after the scatter. In the last row a share of 3 turns 1 into 1 × (1 - 3) = -2, which is kept
// because no limit is set.
INSTANTIATE_TEST_SUITE_P(
    Curves, GenAttributeValueTest,
    ::testing::Values(AttCase{GenAttribute(), 0, kWordMax, 1, 1},         // default: 1 + w
                      AttCase{GenAttribute(), 7, kWordMin, 8, 8},         //
                      AttCase{GenAttribute(true), 9, kWordMax, 0, 0},     // disabled
                      AttCase{Att(5, 2, 0.1f), 10, kWordMin, 22.5f, 22},  // low end, half to even
                      AttCase{Att(5, 2, 0.1f), 10, kWordMax, 27.5f, 28},  // high end
                      AttCase{Att(5, 2, 0, 0, 20), 10, kWordMax, 20, 20}, // both limits: max
                      AttCase{Att(-5, 0, 0, 0, 20), 0, kWordMax, 0, 0},   // a limit of 0 is real
                      AttCase{Att(-5, 0, 0, 2), 0, kWordMax, 2, 2},       // only a lower limit
                      AttCase{Att(50, 0, 0, -1, 8), 0, kWordMax, 8, 8},   // only an upper limit
                      AttCase{Att(-3, 0), 0, kWordMax, -3, -3},           // no limits
                      AttCase{Att(1, 0, 3), 0, kWordMin, -2, -2}));       // scatter past zero

// ---- ChooseOption ---------------------------------------------------------------------------------

struct PickCase {
    // The word is turned into a draw r between 0 and the sum of the usable weights. A pick of -1
    // means that no option can be chosen, and callers have to test for it before using it as an
    // index.
    std::vector<float> odds;
    std::uint32_t word;
    int pick;
};

class ChooseOptionTest : public GeneratorTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ChooseOptionTest, FirstRunningSumAboveTheDraw) {
    FixDraws(GetParam().word);
    EXPECT_EQ(SpawnGenerator::ChooseOption(GetParam().odds), GetParam().pick);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The row with 0x40000000 pins the comparison as strict: the word is a quarter of the range and
// the total is 4, so r = 1. The first running sum is also 1, which is not above r, and the pick
// moves on to index 1. With a word of 0 the same weights give index 0, as 1 is above 0.
INSTANTIATE_TEST_SUITE_P(Weights, ChooseOptionTest,
                         ::testing::Values(PickCase{{}, kWordMax, -1},               // nothing to pick
                                           PickCase{{0, 0}, kWordMax, -1},           // total 0
                                           PickCase{{-1, -2}, kWordMax, -1},         // nothing positive
                                           PickCase{{1, 3}, kWordMin, 0},            //
                                           PickCase{{1, 3}, 0x40000000, 1},          // r = 1: past the first
                                           PickCase{{0, 2, 2}, kWordMax, 1},         // r = total
                                           PickCase{{-5, 2}, kWordMin, 1},           // a negative never wins
                                           PickCase{{kNaN, kInf, 1}, kWordMin, 2})); // nor a non-number

// ---- generated waves ------------------------------------------------------------------------------

TEST_F(GeneratorTest, AllDefaultsAtWaveZero) {
    // Default curves give 1 + wave, hence the ones expected at wave 0. Repeating this over five
    // seeds shows that the defaults do not scatter; the time to the next wave is the exception and
    // is checked as a range.
    MakeLevel(1);
    UnitCreep* grunt = MakeTemplate("Grunt");
    SpawnGenerator gen;
    // The item is built from the template alone, not through the Item helper, so that its odds
    // curve is the default one as well.
    gen.genItemList.emplace_back(grunt);
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(seed);
        Wave w = gen.Generate(0);
        EXPECT_EQ(w.waveIdx, 0);
        ASSERT_EQ(w.subWaveList.size(), 1u);
        const SubWave& s = w.subWaveList[0];
        EXPECT_EQ(s.prefab.get(), grunt);
        EXPECT_EQ(s.spawnCount, 1);
        EXPECT_FLOAT_EQ(s.spacing, 1);
        EXPECT_FLOAT_EQ(s.delay, 0);
        EXPECT_FLOAT_EQ(s.HP, 1);
        EXPECT_FLOAT_EQ(s.SH, 1);
        EXPECT_FLOAT_EQ(s.speed, 1);
        EXPECT_TRUE(s.overrideRscGain);
        EXPECT_EQ(s.rscGain, (std::vector<int>{0, 0})); // padded with disabled curves
        EXPECT_TRUE(s.path);
        EXPECT_EQ(w.lifeGainOnCleared, 1);
        EXPECT_EQ(w.perkRscGainOnCleared, 1);
        EXPECT_EQ(w.abilityRscGainOnCleared, 1);
        EXPECT_EQ(w.rscGainOnCleared, (std::vector<float>{0, 0}));
        EXPECT_GE(w.timeToNextWave, 5);
        EXPECT_LE(w.timeToNextWave, 10);
    }
    // The test never calls Init itself, so this shows that Generate does it. The reward curves
    // were an empty list before and now have one entry for each of the two resource types.
    EXPECT_TRUE(gen.init);
    EXPECT_EQ(gen.attRscGainOnCleared.size(), 2u);
}

// Ten creeps over three sub-waves is 3.33 each, rounded to 3, so the wave ends up with 9 and not
// 10. Three paths are needed because the number of sub-waves is limited by default to the number
// of starting paths.
TEST_F(GeneratorTest, SimilarSubWavesSplitTheTotalEvenlyAndCopyTheFirst) {
    MakeLevel(3);
    SpawnGenerator gen;
    gen.similarSubWave = true;
    gen.attTotalUnitCount = Att(10);
    gen.attSubWaveCount = Att(3);
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1), Item(MakeTemplate("Bat"), 1)};
    // The scatter makes Bat's spacing fall between 0.25 and 0.75. If each sub-wave drew its own
    // spacing, the values would differ and the comparison with the first sub-wave below would show
    // it.
    gen.genItemList[1].attInterval = Att(0.5f, 0, 0.5f);
    for (int seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        Wave w = gen.Generate(4);
        ASSERT_EQ(w.subWaveList.size(), 3u);
        for (const SubWave& s : w.subWaveList) {
            EXPECT_EQ(s.spawnCount, 3); // 9 in all
            EXPECT_EQ(s.prefab.get(), w.subWaveList[0].prefab.get());
            EXPECT_FLOAT_EQ(s.delay, 0);
            EXPECT_FLOAT_EQ(s.spacing, w.subWaveList[0].spacing);
            EXPECT_TRUE(s.path);
        }
    }
}

// The weights of the two sub-waves' creeps share out the total; a share that rounds to 0 is 1.
struct ShareCase {
    // A share is total × own weight / sum of the drawn weights. For 1 and 3 with a total of 10
    // that is 2.5 and 7.5, rounded half to even to 2 and 8. For 1 and 100 the counts are 1 and 10,
    // so raising a small share to 1 can take the sum above the requested total.
    float lightOdds, heavyOdds;
    int lightCount, heavyCount; // when the two sub-waves drew different creeps
};

class SubWaveShareTest : public GeneratorTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(SubWaveShareTest, CountsFollowTheDrawnWeights) {
    const ShareCase& c = GetParam();
    MakeLevel(2);
    UnitCreep* light = MakeTemplate("Light");
    UnitCreep* heavy = MakeTemplate("Heavy");
    SpawnGenerator gen;
    gen.attTotalUnitCount = Att(10);
    gen.attSubWaveCount = Att(2);
    gen.genItemList = {Item(light, c.lightOdds), Item(heavy, c.heavyOdds)};
    bool mixed = false, same = false;
    // Goes through seeds until it has seen both a wave with two different creeps and one with the
    // same creep twice. With odds of 1 to 100, two weighted draws differ in about 2 of 100 waves,
    // which is why the loop needs so many tries.
    for (int seed = 1; seed <= 200 && !(mixed && same); ++seed) {
        engine::Random::Seed(seed);
        Wave w = gen.Generate(0);
        ASSERT_EQ(w.subWaveList.size(), 2u);
        const SubWave& a = w.subWaveList[0];
        const SubWave& b = w.subWaveList[1];
        if (a.prefab.get() == b.prefab.get()) {
            // When both sub-waves drew the same creep their weights are equal whatever the odds
            // are, so each gets half of the total: 10 / 2 = 5.
            same = true;
            EXPECT_EQ(a.spawnCount, 5);
            EXPECT_EQ(b.spawnCount, 5);
            continue;
        }
        mixed = true;
        // Either creep may have been drawn first, so the sub-waves are matched to the light and
        // heavy expectations by prefab and not by position.
        const SubWave& l = a.prefab.get() == light ? a : b;
        const SubWave& h = a.prefab.get() == light ? b : a;
        EXPECT_EQ(l.spawnCount, c.lightCount);
        EXPECT_EQ(h.spawnCount, c.heavyCount);
    }
    // Without these two checks the test could pass although one of the branches in the loop had
    // not run at all.
    EXPECT_TRUE(mixed);
    EXPECT_TRUE(same);
}

INSTANTIATE_TEST_SUITE_P(Shares, SubWaveShareTest,
                         ::testing::Values(ShareCase{1, 3, 2, 8},      // 2.5 to 2, 7.5 to 8
                                           ShareCase{1, 100, 1, 10})); // 0.099 rounds to 0, raised to 1

TEST_F(GeneratorTest, ATotalBelowOneBecomesOneCreep) {
    MakeLevel(1);
    SpawnGenerator gen;
    // The curve has no lower limit, so -4 really reaches the generator as the total, and the floor
    // of one creep is applied there and not by the curve.
    gen.attTotalUnitCount = Att(-4);
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    Wave w = gen.Generate(0);
    ASSERT_EQ(w.subWaveList.size(), 1u);
    EXPECT_EQ(w.subWaveList[0].spawnCount, 1);
}

// Both ends of the window are inside it: with minWave 3, wave 3 is available and wave 2 is not;
// with maxWave 5, wave 5 is available and wave 6 is not. A maxWave of 0 or below sets no upper
// end.
struct WindowCase {
    int minWave, maxWave, waveIdx;
    bool available;
};

class GenItemWindowTest : public GeneratorTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(GenItemWindowTest, EligibleInsideTheWindow) {
    const WindowCase& c = GetParam();
    // Fixed odds of 1 keep the weight positive, so the window alone decides the answer. No level
    // is needed, as IsAvailable is asked of the item directly.
    GenItem item = Item(MakeTemplate("Grunt"), 1);
    item.minWave = c.minWave;
    item.maxWave = c.maxWave;
    EXPECT_EQ(item.IsAvailable(c.waveIdx), c.available);
}

INSTANTIATE_TEST_SUITE_P(Windows, GenItemWindowTest,
                         ::testing::Values(WindowCase{0, 0, 500, true},  // 0: unbounded
                                           WindowCase{0, -1, 500, true}, // negative: unbounded
                                           WindowCase{0, 5, 5, true},    // the last wave is inside
                                           WindowCase{0, 5, 6, false},   //
                                           WindowCase{3, -1, 2, false},  // before the first
                                           WindowCase{3, -1, 3, true}));

TEST_F(GeneratorTest, AnItemWithoutTemplateOrDisabledOrWithoutOddsIsNotAvailable) {
    // Its odds curve is the default and gives 1 at wave 0, so the absent template is the reason
    // for the refusal. The two items after it each fail for one different reason in the same way.
    GenItem none(nullptr);
    EXPECT_FALSE(none.IsAvailable(0));
    GenItem off = Item(MakeTemplate("Grunt"), 1);
    off.enabled = false;
    EXPECT_FALSE(off.IsAvailable(0));
    GenItem zero = Item(MakeTemplate("Bat"), 0);
    EXPECT_FALSE(zero.IsAvailable(0));
}

TEST_F(GeneratorTest, CreepRewardsNeverNegativeWaveRewardsMayBe) {
    MakeLevel(1);
    SpawnGenerator gen;
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    // At wave 2 the curves give -5 and 3 + 2 = 5, and the negative one is raised to 0. At wave 0,
    // generated below, the second gives 3. The list of the whole wave's rewards holds -5 as it is.
    gen.genItemList[0].attRscGain = {Att(-5), Att(3, 1)};
    gen.attRscGainOnCleared = {Att(-5), Att(2)};
    EXPECT_EQ(gen.genItemList[0].GetRscGain(2), (std::vector<int>{0, 5}));
    Wave w = gen.Generate(0);
    EXPECT_EQ(w.subWaveList[0].rscGain, (std::vector<int>{0, 3}));
    EXPECT_EQ(w.rscGainOnCleared, (std::vector<float>{-5, 2}));
}

TEST_F(GeneratorTest, DisabledOverridesLeaveTheTemplatesValues) {
    MakeLevel(1);
    SpawnGenerator gen;
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    // With the overrides on, the default curves would give 1 + 3 = 4 at wave 3. The -1 expected
    // below is therefore the mark for keeping the template's value and cannot be mistaken for a
    // curve's result.
    gen.genItemList[0].SetAllOverride(false);
    Wave w = gen.Generate(3);
    const SubWave& s = w.subWaveList[0];
    EXPECT_EQ(s.HP, -1);
    EXPECT_EQ(s.SH, -1);
    EXPECT_EQ(s.speed, -1);
    EXPECT_FALSE(s.overrideRscGain);
    EXPECT_TRUE(s.rscGain.empty());
}

// A start that forks begins two route chains but is one starting path (it used to count twice).
TEST_F(GeneratorTest, OneStartingPathLimitsEveryWaveToOneSubWaveEvenWhenItForks) {
    for (bool fork : {false, true}) {
        SCOPED_TRACE(fork ? "one start forking in two" : "one straight start");
        if (fork) {
            // Starts again from an empty scene for the second round; otherwise the straight path
            // of the first round would still be there and count as another start. The last SetUp
            // is paired with the TearDown that the test framework runs.
            TearDown();
            SetUp();
        }
        std::vector<Path*> paths = MakeLevel(fork ? 3 : 1, fork);
        // Confirms the premise of the test: the fork has two complete routes, so a generator that
        // counted routes instead of starts would allow two sub-waves here.
        ASSERT_EQ(Path::GetCompletePathList().size(), fork ? 2u : 1u);
        SpawnGenerator gen;
        // Asks for 4 sub-waves at wave 0 and 11 at wave 7, so the limit set by the single start is
        // at work in each round of the loop. The total grows from 10 to 24 and goes to that one
        // sub-wave undivided.
        gen.attSubWaveCount = Att(4, 1);
        gen.attTotalUnitCount = Att(10, 2);
        gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
        for (int w = 0; w < 8; ++w) {
            Wave wave = gen.Generate(w);
            ASSERT_EQ(wave.subWaveList.size(), 1u);
            EXPECT_EQ(wave.subWaveList[0].spawnCount, 10 + 2 * w); // the only sub-wave takes the total
            EXPECT_EQ(wave.subWaveList[0].path.get(), paths[0]);
        }
    }
}

TEST_F(GeneratorTest, UseAllPathTakesTheStartingPathsInTurn) {
    std::vector<Path*> paths = MakeLevel(3);
    SpawnGenerator gen;
    gen.useAllPath = true;
    gen.attSubWaveCount = Att(3);
    gen.attTotalUnitCount = Att(9);
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(seed);
        Wave w = gen.Generate(0);
        ASSERT_EQ(w.subWaveList.size(), 3u);
        // Gives the position of a sub-wave's path in the order of creation. The first may be any
        // of the three, so the checks below test the step from one to the next, wrapping from 2
        // back to 0.
        auto at = [&](int i) {
            return std::find(paths.begin(), paths.end(), w.subWaveList[i].path.get()) - paths.begin();
        };
        EXPECT_EQ(at(1), (at(0) + 1) % 3);
        EXPECT_EQ(at(2), (at(1) + 1) % 3);
    }
}

// Without a path to choose, or with the weights of a single path worn down to nothing by many
// sub-waves, the pick is no path (the spawn manager then chooses), never an index.
TEST_F(GeneratorTest, SubWavesWithoutAPathToPickLeaveItToTheSpawnManager) {
    for (int pathCount : {0, 1}) {
        SCOPED_TRACE(pathCount);
        TearDown();
        SetUp();
        MakeLevel(pathCount);
        for (bool useAll : {false, true}) {
            SpawnGenerator gen;
            gen.useAllPath = useAll;
            // With the limit left on, the number of paths would cap the sub-waves far below 120,
            // and the weights would not be used often enough to wear down.
            gen.limitSubWaveCountToPath = false;
            gen.attSubWaveCount = Att(120);
            gen.attTotalUnitCount = Att(120);
            gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
            Wave w = gen.Generate(0);
            ASSERT_EQ(w.subWaveList.size(), 120u);
            // With one path the first sub-wave still gets it, as the weight is fresh at that
            // point. With no path even the first one stays without.
            EXPECT_EQ(static_cast<bool>(w.subWaveList[0].path), pathCount > 0);
            if (pathCount == 0) continue;
            if (useAll)
                EXPECT_TRUE(w.subWaveList.back().path); // in turn, no weights involved
            else
                EXPECT_FALSE(w.subWaveList.back().path); // the one weight worn down to 0
        }
    }
}

// Odds scattered past zero: the draw that makes an item eligible is its weight, so every sub-wave
// of a wave that found an eligible item has a creep.
TEST_F(GeneratorTest, EligibilityAndWeightComeFromOneDraw) {
    MakeLevel(2);
    UnitCreep* grunt = MakeTemplate("Grunt");
    SpawnGenerator gen;
    gen.attSubWaveCount = Att(2);
    gen.attTotalUnitCount = Att(6);
    gen.genItemList = {Item(grunt, 1)};
    // Even scatter over -2 to 4 is positive about two times in three, so roughly 200 of the 300
    // seeds should generate a wave. The bounds of 50 and 250 at the end are wide around that and
    // make sure that both outcomes occur.
    gen.genItemList[0].attOdds = Att(1, 0, 3); // odds in [-2, 4]
    int generated = 0;
    LogCapture log;
    for (int seed = 1; seed <= 300; ++seed) {
        engine::Random::Seed(seed);
        Wave w = gen.Generate(0);
        if (log.Contains("no unit is eligible")) {
            // Clearing the log makes the next seed's check see its own messages; otherwise one
            // ineligible wave would mark the ones after it as ineligible too.
            log.Clear();
            EXPECT_FALSE(w.subWaveList.at(0).prefab);
            continue;
        }
        ++generated;
        ASSERT_EQ(w.subWaveList.size(), 2u);
        // If the weight were drawn anew after the eligibility check, it could come out negative,
        // and a sub-wave would be left without a creep here.
        for (const SubWave& s : w.subWaveList) EXPECT_EQ(s.prefab.get(), grunt);
    }
    EXPECT_GT(generated, 50);
    EXPECT_LT(generated, 250);
    EXPECT_FALSE(log.Contains("found no creep"));
}

TEST_F(GeneratorTest, WarnsAndReturnsTheDefaultWaveWithoutItemsOrEligibleItems) {
    MakeLevel(1);
    struct Case {
        std::vector<GenItem> items;
        const char* warning;
    };
    UnitCreep* grunt = MakeTemplate("Grunt");
    // The window is empty because its first wave lies after its last one, so the item stays out
    // without any fault in its template or odds.
    GenItem late = Item(grunt, 1);
    late.minWave = 10;
    late.maxWave = 5; // never opens
    GenItem negative = Item(grunt, -2);
    for (const Case& c : {Case{{}, "Error generating wave-3, there's no unit information"},
                          Case{{late}, "Error generating wave-3, no unit is eligible"},
                          Case{{negative}, "Error generating wave-3, no unit is eligible"}}) {
        SCOPED_TRACE(c.warning);
        SpawnGenerator gen;
        gen.genItemList = c.items;
        // Declared inside the loop, so each case is judged by its own messages; two of the three
        // cases expect the same text.
        LogCapture log;
        Wave w = gen.Generate(3);
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_EQ(w.waveIdx, 3);
        ASSERT_EQ(w.subWaveList.size(), 1u);
        EXPECT_FALSE(w.subWaveList[0].prefab);
        EXPECT_FLOAT_EQ(w.timeToNextWave, 5);
        // A generated wave 3 would give 1 + 3 = 4 lives from the default curve, so 0 confirms that
        // the default wave was returned and not a partly filled one.
        EXPECT_EQ(w.lifeGainOnCleared, 0);
    }
}

TEST_F(GeneratorTest, NegativeOddsLeaveTheItemOutWithAWarningNamingIt) {
    MakeLevel(1);
    SpawnGenerator gen;
    UnitCreep* bat = MakeTemplate("Bat");
    // The warning names the item by its index and template, here 0 and Grunt. The item with
    // positive odds must still be chosen, so one bad entry does not cost the whole wave.
    gen.genItemList = {Item(MakeTemplate("Grunt"), -1), Item(bat, 1)};
    LogCapture log;
    Wave w = gen.Generate(0);
    EXPECT_TRUE(log.Contains("genItemList[0 'Grunt'] has odds -1; left out"));
    EXPECT_EQ(w.subWaveList.at(0).prefab.get(), bat);
}

// Curves of bad content: fields that are not numbers are repaired once, values out of range are
// clamped at each wave, and the generated wave stays playable.
TEST_F(GeneratorTest, BadCurvesAreWarnedAboutAndClamped) {
    MakeLevel(1);
    SpawnGenerator gen;
    // Two kinds of bad value are mixed here. Fields that are not finite are replaced before use,
    // so this curve becomes 1 + 0 × 2 = 1 at wave 2. Finite values that make no sense, such as the
    // interval of -2 and the hit points of -3, pass that step and are handled when the wave is
    // built.
    gen.attTotalUnitCount = Att(1, kInf);
    gen.attLifeGainOnCleared = Att(kNaN);
    gen.waveIntervalMax = kInf;
    GenItem item = Item(MakeTemplate("Grunt"), 1);
    item.attInterval = Att(-2);
    item.attHP = Att(-3);
    item.attSH = Att(2, 0, 0, -1, kInf);
    item.attSpeed = Att(1, 0, kNaN);
    // The item is copied into the list, so its curves have to be set before this line.
    gen.genItemList = {item};
    LogCapture log;
    Wave w = gen.Generate(2);
    EXPECT_TRUE(log.Contains("attTotalUnitCount incrementRate is not a finite number"));
    EXPECT_TRUE(log.Contains("attLifeGainOnCleared startValue is not a finite number"));
    EXPECT_TRUE(log.Contains("waveIntervalMax is not a finite number"));
    EXPECT_TRUE(log.Contains("genItemList[0 'Grunt'] attSH limitMax is not a finite number"));
    EXPECT_TRUE(log.Contains("genItemList[0 'Grunt'] attSpeed deviation is not a finite number"));
    EXPECT_TRUE(log.Contains("genItemList[0 'Grunt'] attInterval gives -2; 0 s used"));
    EXPECT_TRUE(log.Contains("genItemList[0 'Grunt'] attHP gives -3; the template's value is kept"));
    const SubWave& s = w.subWaveList.at(0);
    EXPECT_EQ(s.spawnCount, 1); // 1 + 0 × w after the repair
    EXPECT_EQ(w.lifeGainOnCleared, 0);
    EXPECT_TRUE(std::isfinite(w.timeToNextWave));
    EXPECT_FLOAT_EQ(s.spacing, 0);
    // For hit points -1 means that the template's value is kept, so a negative curve result does
    // not end up as negative health.
    EXPECT_EQ(s.HP, -1);
    EXPECT_FLOAT_EQ(s.SH, 2);
    EXPECT_FLOAT_EQ(s.speed, 1);

    log.Clear();
    gen.Generate(3);
    EXPECT_FALSE(log.Contains("is not a finite number")); // repaired once, at the first wave
}

TEST_F(GeneratorTest, HugeAndEmptyCountsAreClamped) {
    MakeLevel(1);
    SpawnGenerator gen;
    // 1e12 is far beyond what an int can hold, so the clamp to 10000 also keeps the count within
    // the range of spawnCount.
    gen.attTotalUnitCount = Att(1e12f);
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    LogCapture log;
    Wave big = gen.Generate(0);
    EXPECT_TRUE(log.Contains("creeps; 10000 used"));
    EXPECT_EQ(big.subWaveList.at(0).spawnCount, SpawnGenerator::kMaxUnitCount);

    gen.attSubWaveCount = Att(-2);
    Wave none = gen.Generate(1);
    // This list is empty, unlike the default wave returned when no item is eligible, which has one
    // sub-wave without a prefab. Code that reads a generated wave must cope with both.
    EXPECT_TRUE(none.subWaveList.empty());
    EXPECT_TRUE(log.Contains("Error generating wave-1, it has -2 sub-waves and no creeps"));
}

TEST_F(GeneratorTest, InitMatchesTheResourceListsOnce) {
    MakeLevel(1);
    SpawnGenerator gen;
    gen.attRscGainOnCleared = {Att(1), Att(2), Att(3)};
    gen.genItemList = {Item(MakeTemplate("Grunt"), 1)};
    // One list is too long and the other too short for two resource types, so a single Init call
    // is tested in both directions. A padded entry must be a disabled curve: a default one would
    // give 1 + 5 = 6 at wave 5 and hand out rewards nobody had set.
    gen.genItemList[0].attRscGain = {Att(4)};
    gen.Init();
    ASSERT_EQ(gen.attRscGainOnCleared.size(), 2u);
    EXPECT_FLOAT_EQ(gen.attRscGainOnCleared[1].startValue, 2); // dropped from the end
    ASSERT_EQ(gen.genItemList[0].attRscGain.size(), 2u);
    EXPECT_EQ(gen.genItemList[0].attRscGain[1].GetValue(5), 0); // padded with a disabled curve
}

TEST_F(GeneratorTest, UpdateUnitListFollowsTheCreepDatabase) {
    UnitCreep* grunt = MakeTemplate("Grunt", 0);
    UnitCreep* bat = MakeTemplate("Bat", 1);
    UnitCreep* gone = MakeTemplate("Gone", 7);
    Creep_DB db;
    // The database lists the creeps in the reverse order of their creation and leaves out Gone.
    // The update must then do three things: add an item for Bat, keep Grunt's item with its
    // settings, and drop Gone's.
    db.creepList = {bat, grunt};
    Creep_DB::SetDBForTests(db);

    SpawnGenerator gen;
    GenItem kept(grunt);
    // Settings that differ from the defaults, so that a kept item can be told from one built anew
    // for the same creep.
    kept.minWave = 4;
    kept.SetAllOverride(false);
    gen.genItemList = {kept, GenItem(gone)};
    gen.UpdateUnitList();
    ASSERT_EQ(gen.genItemList.size(), 2u);
    EXPECT_EQ(gen.genItemList[0].prefab.get(), bat); // database order
    EXPECT_EQ(gen.genItemList[0].unitPrefabID, 1);
    EXPECT_TRUE(gen.genItemList[0].enableRscOverride);
    EXPECT_EQ(gen.genItemList[0].attRscGain.size(), 2u); // one curve per resource type
    EXPECT_EQ(gen.genItemList[1].minWave, 4);            // kept with its settings
    EXPECT_FALSE(gen.genItemList[1].enableHPOverride);
}

// ---- the spawn manager's generated lists ----------------------------------------------------------

class GeneratedLevelTest : public GeneratorTest {
protected:
    // Sets up a manager in one of two modes: endless, or replacing the authored waves at start.
    // Each wave gets one creep, since the total is 1 and the level has a single start, so one
    // destroyed creep is enough to clear it. The authored waves have no prefab, so a prefab found
    // later shows that the wave was generated.
    SpawnManager* MakeManager(bool endless, int authored) {
        auto sm = std::make_unique<SpawnManager>();
        sm->endlessMode = endless;
        sm->genWaveOnStart = !endless;
        sm->waveList.resize(static_cast<std::size_t>(authored));
        sm->generator.attTotalUnitCount = Att(1);
        GenItem item = Item(MakeTemplate("Grunt"), 1);
        item.attInterval = Att(0.1f);
        sm->generator.genItemList = {item};
        // The level first, so that the manager's first frame finds the paths set up; then the
        // manager's part of the controller's start-up.
        MakeLevel(1);
        // The manager now belongs to its object and sm is empty, so the rest of the function works
        // with the returned pointer.
        auto* added =
            static_cast<SpawnManager*>(engine::CreateObject("SpawnManager")->AddComponent(std::move(sm)));
        SpawnManager::Init();
        RunFrames(1, 0);
        return added;
    }

    // Reads the numbers stored in the waves themselves, so a gap or a repeated number in the list
    // shows up in the comparison.
    static std::vector<int> Indices(const SpawnManager& sm) {
        std::vector<int> out;
        for (const Wave& w : sm.waveList) out.push_back(w.waveIdx);
        return out;
    }
};

TEST_F(GeneratedLevelTest, EndlessModeKeepsTheTwoWavesAfterTheCurrentOne) {
    SpawnManager* sm = MakeManager(true, 0);
    EXPECT_EQ(Indices(*sm), (std::vector<int>{0, 1}));
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 2);
    for (int k = 0; k < 4; ++k) {
        SpawnManager::Spawn();
        EXPECT_EQ(sm->currentWaveIdx, k);
        std::vector<int> expected;
        // After wave k has started, the list runs up to k + 2: starting wave 0 makes it 0, 1, 2.
        // Earlier waves stay in the list, which keeps a wave's index equal to its position.
        for (int i = 0; i <= k + 2; ++i) expected.push_back(i);
        EXPECT_EQ(Indices(*sm), expected);
        EXPECT_TRUE(sm->waveList[k].subWaveList.at(0).prefab);
        // Long enough for the wave's single creep to appear and the wave to count as spawned,
        // which must come before clearing it.
        RunSeconds(0.1);
        // Walks a copy of the active list, because reporting a creep as destroyed changes that
        // list.
        for (auto& ref : std::vector(SpawnManager::GetActiveUnitList()))
            SpawnManager::CreepDestroyed(*static_cast<UnitCreep*>(ref.get()), false);
        EXPECT_EQ(SpawnManager::GetClearedWaveCount(), k + 1);
    }
    EXPECT_FALSE(GameControl::IsGameOver()); // endless: clearing never ends the level
}

// A played wave (cleared, with a later one started) keeps its number and flags but lets go of its
// sub-waves and rewards, whichever of the two comes first; the current wave keeps its own.
TEST_F(GeneratedLevelTest, EndlessModeLetsGoOfTheSettingsOfPlayedWaves) {
    SpawnManager* sm = MakeManager(true, 0);
    auto clearLive = [] {
        for (auto& ref : std::vector(SpawnManager::GetActiveUnitList()))
            SpawnManager::CreepDestroyed(*static_cast<UnitCreep*>(ref.get()), false);
    };
    // Tests both lists, so a wave that has dropped its sub-waves but still holds its rewards does
    // not count as released.
    auto released = [&](int w) {
        return sm->waveList.at(w).subWaveList.empty() && sm->waveList.at(w).rscGainOnCleared.empty();
    };

    SpawnManager::Spawn(); // wave 0, cleared while it is the current one: kept
    RunSeconds(0.1);
    clearLive();
    EXPECT_TRUE(sm->waveList[0].cleared);
    EXPECT_FALSE(released(0));
    SpawnManager::Spawn(); // wave 1 starts: wave 0 is played
    EXPECT_TRUE(released(0));
    EXPECT_FALSE(released(1));

    RunSeconds(0.1); // wave 1 has spawned; wave 2 starts before it is cleared
    SpawnManager::Spawn();
    EXPECT_FALSE(released(1));
    clearLive();
    EXPECT_TRUE(released(1));
    EXPECT_FALSE(released(2));
    EXPECT_EQ(sm->waveList[1].waveIdx, 1);
    EXPECT_EQ(SpawnManager::GetClearedWaveCount(), 2);
    // Wave 2 is the current one and two more are kept ready, which makes 5 entries with the two
    // released waves included. Releasing a wave empties it but does not remove it from the list.
    EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 5);
}

TEST_F(GeneratedLevelTest, GenerateOnStartReplacesEveryAuthoredWave) {
    // Starts capturing before the manager is made, because the warning about an empty list would
    // come during its start-up.
    LogCapture log;
    SpawnManager* sm = MakeManager(false, 3);
    EXPECT_EQ(Indices(*sm), (std::vector<int>{0, 1, 2}));
    // The authored waves had no prefab, so finding one in each shows that they were replaced and
    // not just renumbered.
    for (const Wave& w : sm->waveList) EXPECT_TRUE(w.subWaveList.at(0).prefab); // authored had none
    EXPECT_FALSE(log.Contains("waveList is empty"));
}

} // namespace
