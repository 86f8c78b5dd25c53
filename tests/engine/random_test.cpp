/*
 * Checks the engine's random source in two ways: a fixed 32-bit word is injected to pin the exact
 * ends of each range, and seeded draws are taken to test coverage and replay. The generator and
 * its seed are static state shared by the whole program, so the fixture resets them on both sides
 * of each test. Within a test, order matters: a sequence can be compared only if the seed is set
 * again right before the draws.
 */
#include "engine/Random.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using engine::Random;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::ResetForTests(); }
    void TearDown() override { Random::ResetForTests(); }
    // The word is captured by value and returned on each call, so a function that draws several
    // words gets the same one each time until the generator is replaced.
    static void Inject(std::uint32_t word) {
        Random::SetGenerator([word] { return word; });
    }
};

constexpr std::uint32_t Lowest = 0;
constexpr std::uint32_t Highest = 0xFFFFFFFFu;

TEST_F(RandomTest, ValueReachesBothEnds) {
    Inject(Lowest);
    EXPECT_EQ(Random::value(), 0.0f);
    Inject(Highest);
    EXPECT_EQ(Random::value(), 1.0f);
}

TEST_F(RandomTest, FloatRangeReturnsExactlyEachEnd) {
    struct Case {
        float a, b;
    };
    // The ends must match exactly, which plain a + (b - a) does not give: for -1e6 and 1e-3 the
    // difference rounds to 1e6 and the sum is 0, not 1e-3. With {100, 2} the first argument still
    // answers the lowest word.
    const std::vector<Case> cases = {{0, 1}, {-3.5f, 7.25f}, {0.1f, 0.3f}, {100, 2}, {-1e6f, 1e-3f}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        Inject(Lowest);
        EXPECT_EQ(Random::Range(c.a, c.b), c.a);
        Inject(Highest);
        EXPECT_EQ(Random::Range(c.a, c.b), c.b);
    }
}

TEST_F(RandomTest, IntRangeNeverReturnsItsUpperEnd) {
    struct Case {
        int a, b, atLowest, atHighest;
    };
    // The INT_MIN to INT_MAX case has a width of 4294967295, which overflows an int.
    const std::vector<Case> cases = {
        {0, 10, 0, 9}, {-5, -2, -5, -3}, {3, 4, 3, 3}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {7, 7, 7, 7}, // empty range answers its lower end
        {9, 2, 9, 9}, // so does a reversed one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        Inject(Lowest);
        EXPECT_EQ(Random::Range(c.a, c.b), c.atLowest);
        Inject(Highest);
        EXPECT_EQ(Random::Range(c.a, c.b), c.atHighest);
    }
}

TEST_F(RandomTest, IntRangeCoversEveryValueBelowTheUpperEnd) {
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

std::vector<float> Draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Range(0.0f, 100.0f) + static_cast<float>(Random::Range(0, 1000)));
    return out;
}

TEST_F(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::Seed(1234);
    auto first = Draws(50);
    // Moves the generator elsewhere, so the replay below can come only from seeding with 1234
    // again.
    Random::Seed(99);
    auto other = Draws(50);
    Random::Seed(1234);
    EXPECT_EQ(Draws(50), first);
    EXPECT_NE(other, first);
}

TEST_F(RandomTest, ResetRestoresTheDefaultSeedAndDropsTheInjectedGenerator) {
    Random::Seed(Random::DefaultSeed);
    auto fromDefault = Draws(20);
    Random::Seed(7);
    // Were this generator to survive the reset, each draw would be 100 + 999 = 1099.
    Inject(Highest);
    Random::ResetForTests();
    EXPECT_EQ(Draws(20), fromDefault);
}

TEST_F(RandomTest, AnEmptyGeneratorRestoresTheSeededOne) {
    Random::Seed(5);
    auto expected = Draws(10);
    Random::Seed(5);
    Inject(Lowest);
    Random::SetGenerator(nullptr);
    EXPECT_EQ(Draws(10), expected);
}

TEST_F(RandomTest, ShapesStayOnOrInsideTheUnitShapeEvenAtExtremeWords) {
    // A constant word would trap a sampler that retries until its point falls inside: three
    // coordinates of 1 have length 1.73 on every try.
    for (std::uint32_t word : {Lowest, Highest, 0x80000000u}) {
        SCOPED_TRACE(word);
        Inject(word);
        EXPECT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
    }
    Random::SetGenerator(nullptr);
    Random::Seed(3);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
    }
}

} // namespace
