/*
 * Builds six unit-sized shapes as flat polygons and serves them from a table made on first use.
 * Builders append faces through AddFace, either with a known normal or through AddOutward, which
 * works the normal out from the corners. Positions and uvs run in parallel, and a face is a range
 * of both. The tables of meshes and names are indexed by the MeshShape value, so their order and
 * the enum's must agree.
 */
#include "engine/render/Mesh.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kRoundSegments = 16; // around cylinders, cones and the sphere
constexpr int kSphereRings = 10;
constexpr int kPlaneCells = 8;

// Both p and uv need the same number of corners, because one first and count pair addresses both
// arrays. The normal must not be zero, as it is normalized here.
void AddFace(Mesh& m, const std::vector<glm::vec3>& p, const std::vector<glm::vec2>& uv, glm::vec3 normal) {
    MeshFace f;
    f.first = static_cast<int>(m.positions.size());
    f.count = static_cast<int>(p.size());
    f.normal = glm::normalize(normal);
    m.positions.insert(m.positions.end(), p.begin(), p.end());
    m.uvs.insert(m.uvs.end(), uv.begin(), uv.end());
    m.faces.push_back(f);
}

glm::vec3 FaceNormal(const std::vector<glm::vec3>& p) {
    // Newell's method: robust for polygons whose first three corners are nearly in a line.
    glm::vec3 n(0.0f);
    // For the unit square (0,0), (1,0), (1,1), (0,1) at z = 0 the sum is (0, 0, 2): the direction
    // is the normal and the length is twice the area.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % p.size()];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// Orients a face's normal away from `inside` whatever order its corners were listed in.
void AddOutward(Mesh& m, const std::vector<glm::vec3>& p, const std::vector<glm::vec2>& uv,
                glm::vec3 inside) {
    glm::vec3 n = FaceNormal(p);
    glm::vec3 centre(0.0f);
    for (const auto& v : p) centre += v;
    centre /= static_cast<float>(p.size());
    // Only the normal is flipped; the corners keep their order, so winding does not tell which
    // side is outside.
    if (glm::dot(n, centre - inside) < 0) n = -n;
    AddFace(m, p, uv, n);
}

// A point on a circle of radius 0.5. Index kRoundSegments comes back to index 0 within rounding,
// so callers can pass i + 1 without wrapping and still let u reach 1 at the seam.
glm::vec2 Ring(int i) {
    float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
    return {0.5f * std::cos(a), 0.5f * std::sin(a)};
}

// Texture axes follow the world: u along x (along z on the x faces), v along z on the top and
// bottom and along y on the sides, so a scaled box tiles evenly with textureScale = its size.
Mesh BuildBox() {
    Mesh m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // u and v are half-edges spanning the face around its centre c. For the top face (axis
            // 1, sign 1) c is (0, 0.5, 0), u points along x and v along z.
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            u[axis == 0 ? 2 : 0] = 0.5f;
            v[axis == 1 ? 2 : 1] = 0.5f;
            glm::vec3 c = n * 0.5f;
            AddFace(m, {c - u - v, c + u - v, c + u + v, c - u + v}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, n);
        }
    return m;
}

Mesh BuildRound(bool cone) {
    Mesh m;
    std::vector<glm::vec3> bottom, top;
    std::vector<glm::vec2> bottomUV, topUV;
    for (int i = 0; i < kRoundSegments; ++i) {
        glm::vec2 a = Ring(i), b = Ring(i + 1);
        float u0 = static_cast<float>(i) / kRoundSegments, u1 = static_cast<float>(i + 1) / kRoundSegments;
        if (cone) {
            // The base centre serves as the inside point, since it lies behind every slanted side.
            AddOutward(m, {{a.x, -0.5f, a.y}, {b.x, -0.5f, b.y}, {0.0f, 0.5f, 0.0f}},
                       {{u0, 1}, {u1, 1}, {(u0 + u1) * 0.5f, 0}}, glm::vec3(0, -0.5f, 0));
        } else {
            AddOutward(m, {{a.x, -0.5f, a.y}, {b.x, -0.5f, b.y}, {b.x, 0.5f, b.y}, {a.x, 0.5f, a.y}},
                       {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}}, glm::vec3(0.0f));
            top.push_back({a.x, 0.5f, a.y});
            topUV.push_back({a.x + 0.5f, a.y + 0.5f});
        }
        bottom.push_back({a.x, -0.5f, a.y});
        bottomUV.push_back({a.x + 0.5f, a.y + 0.5f});
    }
    // The caps are gathered during the loop and added as single polygons of kRoundSegments
    // corners. A cone has no top cap because its sides meet at the apex.
    AddFace(m, bottom, bottomUV, {0, -1, 0});
    if (!cone) AddFace(m, top, topUV, {0, 1, 0});
    return m;
}

Mesh BuildSphere() {
    Mesh m;
    auto point = [](int ring, int seg) {
        // Ring 0 is the bottom pole at -90 degrees, ring 5 the equator and ring 10 the top pole.
        float lat = std::numbers::pi_v<float> * (static_cast<float>(ring) / kSphereRings - 0.5f);
        glm::vec2 r = Ring(seg) * std::cos(lat);
        return glm::vec3(r.x, 0.5f * std::sin(lat), r.y);
    };
    auto uv = [](int ring, int seg) {
        return glm::vec2(static_cast<float>(seg) / kRoundSegments,
                         1.0f - static_cast<float>(ring) / kSphereRings);
    };
    for (int r = 0; r < kSphereRings; ++r)
        for (int s = 0; s < kRoundSegments; ++s) {
            std::vector<glm::vec3> p;
            std::vector<glm::vec2> t;
            auto corner = [&](int rr, int ss) {
                p.push_back(point(rr, ss));
                t.push_back(uv(rr, ss));
            };
            // Rings at the poles meet in one point: those cells are triangles.
            corner(r, s);
            // In the bottom row (r = 0) both lower corners would be the same pole point, so one is
            // left out; the check below does the same for the top row.
            if (r > 0) corner(r, s + 1);
            corner(r + 1, s + 1);
            if (r + 1 < kSphereRings) corner(r + 1, s);
            AddOutward(m, p, t, glm::vec3(0.0f));
        }
    return m;
}

Mesh BuildQuad() {
    Mesh m;
    // A single sheet encloses no volume, so it is marked as not closed; its normal faces -z.
    m.closed = false;
    AddFace(m, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
            {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 0, -1});
    return m;
}

Mesh BuildPlane() {
    Mesh m;
    m.closed = false;
    // With 8 cells the step is 0.125, which a float holds exactly, so a cell's x1 equals its
    // neighbour's x0 and no gaps open between them.
    const float step = 1.0f / kPlaneCells;
    for (int i = 0; i < kPlaneCells; ++i)
        for (int j = 0; j < kPlaneCells; ++j) {
            float x0 = -0.5f + i * step, x1 = x0 + step, z0 = -0.5f + j * step, z1 = z0 + step;
            float u0 = i * step, u1 = u0 + step, v0 = 1.0f - j * step, v1 = v0 - step;
            AddFace(m, {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                    {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, {0, 1, 0});
        }
    return m;
}

constexpr std::array<const char*, 6> kNames = {"box", "cylinder", "sphere", "cone", "quad", "plane"};

} // namespace

const Mesh& GetMesh(MeshShape shape) {
    // Built once, on the first call, so returned references stay valid while the program runs. The
    // shape is used as an index without a range check.
    static const std::array<Mesh, 6> meshes = {BuildBox(),       BuildRound(false), BuildSphere(),
                                               BuildRound(true), BuildQuad(),       BuildPlane()};
    return meshes[static_cast<int>(shape)];
}

const char* ShapeName(MeshShape shape) { return kNames[static_cast<int>(shape)]; }

// The match is exact, including case; for an unknown name `out` keeps its old value.
bool ParseShape(std::string_view name, MeshShape& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<MeshShape>(i);
            return true;
        }
    return false;
}

} // namespace engine
