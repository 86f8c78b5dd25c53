// The built-in textures, each painted the first time it is used. Shapes are predicates on a square of -1..1
// (y up) sampled 4 x 4 times per pixel, which gives smooth edges without any image files.
#include "engine/render/TextureLibrary.hpp"

#include "engine/Math.hpp"
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine::ProceduralArt {

namespace {

// Side of the icons in pixels. Their shapes are written in -1..1 coordinates, so changing this
// alters the sharpness but not the layout.
constexpr int kIcon = 64;
constexpr float kPi = std::numbers::pi_v<float>;

using Shape = std::function<bool(float x, float y)>;
using Shade = std::function<float(float x, float y)>; // 0..1

std::uint8_t Byte(float v) { return Math::ChannelToByte(v); }

// White, with the covered fraction of each pixel as alpha.
Image Coverage(int w, int h, const Shape& inside) {
    Image img(w, h);
    constexpr int n = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of a 4 x 4 sub-grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel, so none falls on a pixel border.
                    float fx =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n) / static_cast<float>(w);
                    float fy =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n) / static_cast<float>(h);
                    // Image rows run downward while shapes have y up, hence the flipped sign: row
                    // 0 is sampled just below y = 1.
                    if (inside(fx * 2.0f - 1.0f, 1.0f - fy * 2.0f)) ++hits;
                }
            std::uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = 255;
            // Alpha moves in steps of 1/16: a pixel with 8 of its 16 samples inside gets 0.5.
            p[3] = Byte(static_cast<float>(hits) / (n * n));
        }
    return img;
}

// Opaque grey levels.
Image Grey(int w, int h, const Shade& level) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unlike Coverage and Soft, the level function gets 0..1 coordinates with y downward,
            // sampled once at the pixel centre.
            float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            std::uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = Byte(level(fx, fy));
            p[3] = 255;
        }
    return img;
}

// White with a smooth alpha.
Image Soft(int w, int h, const Shade& alpha) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One sample per pixel is enough for a gradual alpha; a hard-edged shape painted this
            // way would show jagged steps.
            float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
            float fy = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f;
            std::uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(alpha(fx, fy));
        }
    return img;
}

struct Pt {
    float x, y;
};

// Even-odd rule, so a polygon may be concave.
bool InPolygon(const std::vector<Pt>& poly, float x, float y) {
    bool in = false;
    // j trails i and starts at the last point, so the closing edge is tested too and point lists
    // need not repeat their first point.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt &a = poly[i], &b = poly[j];
        // The first test passes only edges whose ends lie on different sides of y. That skips
        // horizontal edges, so the division never meets a zero height, and the strict comparison
        // counts a vertex shared by two edges consistently.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Alternates outer and inner corners, starting with an outer one. Angles run clockwise from
// straight up, since x takes the sine and y the cosine: with 5 points and no turn, the corners are
// 36 degrees apart and the first tip is at (0, outer).
std::vector<Pt> StarPoints(int points, float outer, float inner, float turn) {
    std::vector<Pt> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return out;
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Measures how far the point lies beyond an inner square of half - radius, and accepts up to
// radius. With 0.97 and 0.3 the inner square ends at 0.67: (0.9, 0) is 0.23 beyond it and inside,
// while (0.9, 0.9) is about 0.325 beyond and outside, which rounds the corner.
bool RoundedBox(float x, float y, float half, float radius) {
    float qx = std::max(std::abs(x) - (half - radius), 0.0f);
    float qy = std::max(std::abs(y) - (half - radius), 0.0f);
    return Length(qx, qy) <= radius;
}

// Tileable value noise: a coarse random lattice, smoothly interpolated, wrapping at the edges.
Image Noise(int size) {
    constexpr int cells = 8;
    float lattice[cells][cells];
    // A fixed start value gives the same texture on every run; the unsigned arithmetic below
    // relies on wrapping.
    std::uint32_t s = 12345u;
    for (auto& row : lattice)
        for (float& v : row) {
            s = s * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly, so the value stays
            // below 1.
            v = static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
        }
    // The curve is flat at 0 and 1, so brightness shows no creases where lattice cells meet.
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    return Grey(size, size, [&](float fx, float fy) {
        float gx = fx * cells, gy = fy * cells;
        int x0 = static_cast<int>(gx) % cells, y0 = static_cast<int>(gy) % cells;
        // The neighbour of cell 7 is cell 0, so the right edge blends toward the left one and the
        // bottom toward the top. Without the wrap, seams would show when the texture repeats.
        int x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
        float tx = smooth(gx - std::floor(gx)), ty = smooth(gy - std::floor(gy));
        float a = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx;
        float b = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx;
        // Blends the two rows and squeezes the result into 0.82..1, so the noise only slightly
        // darkens the colour it is multiplied with.
        return 0.82f + 0.18f * (a + (b - a) * ty);
    });
}

// A round creature on two feet; the frames lift the feet in turn.
Image Walker(int frame) {
    // Over frames 0 to 3 the sine gives about 0, 1, 0, -1, so lift is 0, 0.12, 0, -0.12. The sign
    // picks the foot: positive raises the left one, negative the right one, and the body bobs up
    // by 0.04 in both of those frames.
    float lift = 0.12f * std::sin(static_cast<float>(frame) * kPi * 0.5f);
    float bob = 0.04f * std::abs(std::sin(static_cast<float>(frame) * kPi * 0.5f));
    return Coverage(kIcon, kIcon, [=](float x, float y) {
        float by = y - 0.1f - bob;
        // Dividing each axis by its own radius turns the circle test into an ellipse, as it does
        // for the feet below.
        bool body = Length(x / 0.62f, by / 0.56f) <= 1.0f;
        bool eye = Length(x + 0.2f, by - 0.12f) < 0.1f || Length(x - 0.2f, by - 0.12f) < 0.1f;
        bool leftFoot = Length((x + 0.3f) / 0.22f, (y + 0.62f - std::max(lift, 0.0f)) / 0.12f) <= 1.0f;
        bool rightFoot = Length((x - 0.3f) / 0.22f, (y + 0.62f - std::max(-lift, 0.0f)) / 0.12f) <= 1.0f;
        return (body && !eye) || leftFoot || rightFoot;
    });
}

void RegisterShapes() {
    using TextureLibrary::RegisterPainter;
    RegisterPainter("white", [] { return Grey(4, 4, [](float, float) { return 1.0f; }); });
    RegisterPainter("checker", [] {
        // Two light and two dark quadrants make one 2 x 2 tile, so repeats continue the pattern.
        return Grey(64, 64, [](float x, float y) { return (x < 0.5f) == (y < 0.5f) ? 1.0f : 0.84f; });
    });
    RegisterPainter("grid", [] {
        return Grey(64, 64, [](float x, float y) {
            // Distance to the nearest edge. At 64 pixels the outer two pixels are dark and the
            // next two lighter, so tiles side by side share a dark line four pixels wide.
            float edge = std::min({x, y, 1.0f - x, 1.0f - y});
            return edge < 0.035f ? 0.6f : (edge < 0.07f ? 0.85f : 1.0f);
        });
    });
    RegisterPainter("noise", [] { return Noise(64); });
    RegisterPainter("circle", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) { return Length(x, y) <= 0.94f; });
    });
    // ParticleEffect names this texture as its default, so the two names must stay the same.
    RegisterPainter("glow", [] {
        return Soft(kIcon, kIcon, [](float x, float y) {
            // The clamp matters because t is squared next: a corner has t of about -0.41, which
            // would come back as a visible 0.17.
            float t = std::max(0.0f, 1.0f - Length(x, y));
            return t * t;
        });
    });
    RegisterPainter("ring", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            float r = Length(x, y);
            return r <= 0.94f && r >= 0.74f;
        });
    });
    RegisterPainter("spark", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // Square roots pull the sides inward into a four-pointed star: it reaches about 0.94
            // along an axis but only about 0.235 in x and y on the diagonal.
            return std::sqrt(std::abs(x)) + std::sqrt(std::abs(y)) <= 0.97f;
        });
    });
    RegisterPainter("square", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) { return RoundedBox(x, y, 0.97f, 0.3f); });
    });
    // the outline of "square": a frame drawn around an interface item
    RegisterPainter("frame", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // Subtracting the smaller box leaves a band 0.13 wide along the straight sides.
            return RoundedBox(x, y, 0.97f, 0.3f) && !RoundedBox(x, y, 0.84f, 0.22f);
        });
    });
    RegisterPainter("arrow", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            return InPolygon({{-0.8f, 0.22f},
                              {0.1f, 0.22f},
                              {0.1f, 0.6f},
                              {0.85f, 0.0f},
                              {0.1f, -0.6f},
                              {0.1f, -0.22f},
                              {-0.8f, -0.22f}},
                             x, y);
        });
    });
    // The same arrow pointing up, for interface marks that point at something above them.
    RegisterPainter("icon_arrow_up", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // These are the points of "arrow" with x and y swapped; edit both lists together to
            // keep the shapes alike.
            return InPolygon({{0.22f, -0.8f},
                              {0.22f, 0.1f},
                              {0.6f, 0.1f},
                              {0.0f, 0.85f},
                              {-0.6f, 0.1f},
                              {-0.22f, 0.1f},
                              {-0.22f, -0.8f}},
                             x, y);
        });
    });
    // One dash and one gap along u: a line in tile mode shows a dash per repeat.
    RegisterPainter("dash", [] {
        return Coverage(64, 16, [](float x, float y) {
            float px = (x + 1.0f) * 32.0f, py = (y + 1.0f) * 8.0f; // in pixels: the image is 64 x 16
            // Clamping px finds the nearest point of a segment from 10 to 22, so the test draws a
            // bar with round ends. It covers 4.5 to 27.5 of the 64 pixels along u, and the rest is
            // the gap.
            return Length(px - std::clamp(px, 10.0f, 22.0f), py - 8.0f) <= 5.5f;
        });
    });
}

void RegisterIcons() {
    using TextureLibrary::RegisterPainter;
    RegisterPainter("icon_heart", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // The curve tested below is slightly wider than -1..1, so 1.15 shrinks it, and 0.15
            // moves it down until its lower tip lands at y = -1.
            float hx = x * 1.15f, hy = y * 1.15f + 0.15f;
            float a = hx * hx + hy * hy - 1.0f;
            return a * a * a - hx * hx * hy * hy * hy <= 0.0f;
        });
    });
    RegisterPainter("icon_coin", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            float r = Length(x, y);
            // Despite its name, this covers the outer ring and the inner disc, with a clear groove
            // between 0.62 and 0.74. The upright bar is then cut out of the disc.
            bool rim = r <= 0.92f && (r >= 0.74f || r <= 0.62f);
            bool mark = std::abs(x) < 0.12f && std::abs(y) < 0.38f;
            return rim && !(mark && r < 0.62f);
        });
    });
    RegisterPainter("icon_star", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // Adding to y lowers the star by 0.05, because its top tip reaches farther from the
            // centre than its lower points.
            return InPolygon(StarPoints(5, 0.95f, 0.4f, 0.0f), x, y + 0.05f);
        });
    });
    RegisterPainter("icon_bolt", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            return InPolygon({{0.2f, 0.95f},
                              {-0.5f, -0.05f},
                              {-0.02f, -0.05f},
                              {-0.25f, -0.95f},
                              {0.55f, 0.15f},
                              {0.06f, 0.15f}},
                             x, y);
        });
    });
    RegisterPainter("icon_tower", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            bool body = InPolygon({{-0.45f, -0.9f}, {0.45f, -0.9f}, {0.35f, 0.35f}, {-0.35f, 0.35f}}, x, y);
            bool top = std::abs(x) <= 0.55f && y >= 0.35f && y <= 0.6f;
            // Offsetting x by 0.55 starts the pattern at the left edge and keeps fmod's input from
            // going negative. Over a width of 1.1, a period of 0.44 with 0.22 filled gives three
            // merlons and two gaps.
            bool merlons =
                std::abs(x) <= 0.55f && y > 0.6f && y <= 0.85f && std::fmod(x + 0.55f, 0.44f) < 0.22f;
            // A rectangle with a disc centred on its top edge forms an arched doorway, which is
            // cut out of the body.
            bool door = (std::abs(x) < 0.15f && y < -0.5f) || Length(x, y + 0.5f) < 0.15f;
            return (body || top || merlons) && !door;
        });
    });
    RegisterPainter("icon_play", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            return InPolygon({{-0.55f, 0.75f}, {0.75f, 0.0f}, {-0.55f, -0.75f}}, x, y);
        });
    });
    RegisterPainter("icon_pause", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // The absolute values mirror one bar to both sides, leaving a gap 0.3 wide.
            return std::abs(y) <= 0.75f && std::abs(x) >= 0.15f && std::abs(x) <= 0.55f;
        });
    });
    RegisterPainter("icon_fast", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            return InPolygon({{-0.9f, 0.6f}, {0.0f, 0.0f}, {-0.9f, -0.6f}}, x, y) ||
                   InPolygon({{0.0f, 0.6f}, {0.9f, 0.0f}, {0.0f, -0.6f}}, x, y);
        });
    });
    RegisterPainter("icon_plus", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            return (std::abs(x) <= 0.18f && std::abs(y) <= 0.8f) ||
                   (std::abs(y) <= 0.18f && std::abs(x) <= 0.8f);
        });
    });
    RegisterPainter("icon_cross", [] {
        return Coverage(kIcon, kIcon, [](float x, float y) {
            // Rotates the point by 45 degrees (0.7071 is about 1/sqrt(2)), so an upright plus in u
            // and v appears as a diagonal cross.
            float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
            return (std::abs(u) <= 0.16f && std::abs(v) <= 0.85f) ||
                   (std::abs(v) <= 0.16f && std::abs(u) <= 0.85f);
        });
    });
    // Four frames complete one cycle of Walker's sine. The painter captures f by value because it
    // may run after the loop has ended.
    for (int f = 0; f < 4; ++f) RegisterPainter("walker_" + std::to_string(f), [f] { return Walker(f); });
}

} // namespace

// The only function here outside the unnamed namespace: a new painter becomes reachable by name
// only when one of these two calls registers it.
void RegisterAll() {
    RegisterShapes();
    RegisterIcons();
}

} // namespace engine::ProceduralArt
