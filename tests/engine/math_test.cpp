// World conventions: left-handed axes, Euler order, look rotation, halves-to-even rounding.
#include "engine/Math.hpp"
#include "engine/core/Transform.hpp"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {
// Each component may differ by 1e-5 in absolute terms, since turning a vector by a quaternion
// leaves small float errors even where the expected value is 0.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
} // namespace

TEST(MathTest, EulerTurnsForwardAsTheWorldExpects) {
    // Positive yaw swings +z towards +x, which fixes the sign of turns about y.
    ExpectNear(Math::Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Math::Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0}); // pitch down
    // Z first, then X, then Y: roll does not move forward, yaw after pitch keeps the pitch
    ExpectNear(Math::Euler(0, 0, 90) * glm::vec3(0, 0, 1), {0, 0, 1});
    ExpectNear(Math::Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Pitch 45 first takes +z to (0, -0.7071, 0.7071); yaw 90 then carries the z part onto x and
    // leaves y alone. In the other order yaw would put the vector on the x axis, where pitch could
    // not tilt it.
    ExpectNear(Math::Euler(45, 90, 0) * glm::vec3(0, 0, 1), {0.70710678f, -0.70710678f, 0});
}

TEST(MathTest, ToEulerInvertsEuler) {
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 5, 180), glm::vec3(0, 0, 0)}) {
        // The rotations are compared, not the angles, because different triples can describe one
        // rotation. The bound is a hundredth of a degree.
        glm::quat back = Math::Euler(Math::ToEuler(Math::Euler(e)));
        EXPECT_LT(Math::Angle(back, Math::Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Math::ToEuler(Math::Euler(10, 20, 30)), {10, 20, 30});
}

TEST(MathTest, LookRotationOfPlusXHasYaw90) {
    glm::quat q = Math::LookRotation({1, 0, 0});
    ExpectNear(Math::ToEuler(q), {0, 90, 0});
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
    EXPECT_NEAR(Math::Angle(Math::Euler(0, 0, 0), Math::Euler(0, 90, 0)), 90, 1e-3f);
}

TEST(MathTest, RoundingTakesHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // 2.5 and 1.5 both give 2, while 2.4 and -0.6 are no halves and go to the nearest integer.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{0.5f, 0}, Case{1.5f, 2}, Case{2.4f, 2},
                   Case{-0.6f, -1}}) {
        EXPECT_EQ(Math::RoundToInt(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Math::Truncate(-2.7f), -2);
}

TEST(MathTest, RoundingAndTruncationSaturateOutsideTheIntRange) {
    constexpr int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
    struct Case {
        float in;
        int rounded, truncated;
    };
    // 2147483648 is 2^31, one past the largest int, so it saturates; -2^31 is exactly the smallest
    // int. 2147483520 is the largest float below 2^31 and must come through unchanged.
    for (Case c :
         {Case{1e20f, maxInt, maxInt}, Case{-1e20f, minInt, minInt}, Case{2147483648.0f, maxInt, maxInt},
          Case{-2147483648.0f, minInt, minInt}, Case{std::numeric_limits<float>::infinity(), maxInt, maxInt},
          Case{std::numeric_limits<float>::quiet_NaN(), 0, 0}, Case{2147483520.0f, 2147483520, 2147483520}}) {
        EXPECT_EQ(Math::RoundToInt(c.in), c.rounded) << c.in;
        EXPECT_EQ(Math::Truncate(c.in), c.truncated) << c.in;
    }
}

TEST(MathTest, ContentNumbersClampIntoTheirRangeAndNaNTakesTheLowEnd) {
    constexpr double inf = std::numeric_limits<double>::infinity(),
                     nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double in;
        int out;
    };
    for (Case c : {Case{nan, 1}, Case{inf, 500}, Case{-inf, 1}, Case{1e38, 500}, Case{2147483647.0, 500},
                   Case{-3.0, 1}, Case{7.9, 7}, Case{500.0, 500}})
        EXPECT_EQ(Math::ClampToInt(c.in, 1, 500), c.out) << c.in;
    struct Channel {
        float in;
        int byte;
    };
    // 0.5 * 255 is 127.5, which goes to 128.
    for (Channel c :
         {Channel{std::numeric_limits<float>::quiet_NaN(), 0}, Channel{1e38f, 255}, Channel{-1e38f, 0},
          Channel{std::numeric_limits<float>::infinity(), 255}, Channel{0.5f, 128}, Channel{1.0f, 255}})
        EXPECT_EQ(Math::ChannelToByte(c.in), c.byte) << c.in;
}
