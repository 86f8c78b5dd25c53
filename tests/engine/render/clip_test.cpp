// Cutting polygons: half-plane clipping and the cuts along texture repeats that keep every texture
// coordinate SDL receives within 0..1.
#include "engine/render/Clip.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

float Area(const std::vector<DrawVertex>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i].position;
        const glm::vec2& v = p[(i + 1) % p.size()].position;
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

// A 100 x 100 pixel square whose texture coordinates run from `lo` to `hi`.
std::vector<DrawVertex> Square(glm::vec2 lo, glm::vec2 hi) {
    return {{{0, 0}, {lo.x, lo.y}, glm::vec4(1)},
            {{100, 0}, {hi.x, lo.y}, glm::vec4(1)},
            {{100, 100}, {hi.x, hi.y}, glm::vec4(1)},
            {{0, 100}, {lo.x, hi.y}, glm::vec4(1)}};
}

} // namespace

TEST(ClipConvex, KeepsThePartOnThePositiveSideAndInterpolatesTheNewCorners) {
    std::vector<DrawVertex> poly = Square({0, 0}, {1, 1});
    ClipConvex(poly, [](const DrawVertex& v) { return v.position.x - 25.0f; });
    ASSERT_EQ(poly.size(), 4u);
    EXPECT_FLOAT_EQ(Area(poly), 7500.0f);
    for (const DrawVertex& v : poly) {
        EXPECT_GE(v.position.x, 25.0f - 1e-3f);
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f) << "u follows x across the cut";
    }
    ClipConvex(poly, [](const DrawVertex& v) { return -v.position.x - 1.0f; });
    EXPECT_TRUE(poly.empty());
}

TEST(SplitAtTextureRepeats, EveryPieceSpansOneRepeatWithCoordinatesInsideZeroToOne) {
    struct Case {
        glm::vec2 lo, hi;
        std::size_t pieces;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 1},             // exactly one repeat: nothing to cut
        {{0.2f, 0.3f}, {0.8f, 0.9f}, 1}, // inside one repeat
        {{0, 0}, {3, 1}, 3},             // three along u
        {{-0.5f, 0}, {0.5f, 2}, 4},      // across zero, and two along v
        {{2.25f, -1.75f}, {4.75f, 0.25f}, 9},
        {{0, 0}, {1.00001f, 1}, 1},              // a rounding sliver is not a repeat
        {{16777216.0f, 0}, {16777220.0f, 1}, 4}, // scrolled so far that a float no longer holds u + 1
    };
    for (const Case& c : cases) {
        std::vector<std::vector<DrawVertex>> pieces;
        SplitAtTextureRepeats(Square(c.lo, c.hi), pieces);
        EXPECT_EQ(pieces.size(), c.pieces) << c.lo.x << ".." << c.hi.x;
        float area = 0;
        for (const auto& piece : pieces) {
            area += Area(piece);
            for (const DrawVertex& v : piece) {
                EXPECT_GE(v.uv.x, 0.0f);
                EXPECT_LE(v.uv.x, 1.0f);
                EXPECT_GE(v.uv.y, 0.0f);
                EXPECT_LE(v.uv.y, 1.0f);
            }
        }
        EXPECT_NEAR(area, 10000.0f, 1.0f) << "the pieces cover the polygon exactly";
    }
}

TEST(SplitAtTextureRepeats, APieceKeepsItsPlaceInTheRepeat) {
    // u from 1 to 3 over 100 pixels: the piece at x 50..100 is the third repeat, u again 0..1.
    std::vector<std::vector<DrawVertex>> pieces;
    SplitAtTextureRepeats(Square({1, 0}, {3, 1}), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces)
        for (const DrawVertex& v : piece) {
            float expected = std::fmod(v.position.x, 50.0f) / 50.0f;
            if (v.position.x == 100.0f || (v.position.x == 50.0f && piece[0].position.x < 50.0f))
                expected = 1.0f;
            EXPECT_NEAR(v.uv.x, expected, 1e-4f) << "x " << v.position.x;
        }
}
