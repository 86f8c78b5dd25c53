// The grid behind the physics queries must answer exactly what testing every collider in the order
// they were enabled answers. Random scenes are queried through both, after every kind of change.
#include "engine/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "support/EngineTest.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;

// ---- the reference: every registered collider, in order -------------------------------------

bool Candidate(const Collider* c, int mask) {
    return c->isActiveAndEnabled() && Physics::InMask(c->layer(), mask);
}

// The result keeps the order of the registered list. The comparison is on names in sequence, so
// the grid has to return the same order, not just the same set.
std::vector<Collider*> RefOverlap(const glm::vec3& centre, float radius, int mask) {
    std::vector<Collider*> out;
    for (Collider* c : Physics::colliders())
        if (Candidate(c, mask) && c->OverlapsSphere(centre, radius)) out.push_back(c);
    return out;
}

std::vector<RaycastHit> RefRaycastAll(const Ray& ray, float maxDistance, int mask) {
    std::vector<RaycastHit> hits;
    // Written as a negated >= so that a NaN distance is refused along with negative ones. A ray
    // without direction hits nothing.
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return hits;
    for (Collider* c : Physics::colliders()) {
        RaycastHit hit;
        if (Candidate(c, mask) && c->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    }
    // The sort must be stable: hits at equal distance then stay in the order their colliders were
    // enabled, which is the tie rule RefRaycast relies on when it takes the front.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// The nearest hit; among equal distances the first enabled.
bool RefRaycast(const Ray& ray, RaycastHit& hit, float maxDistance, int mask) {
    std::vector<RaycastHit> all = RefRaycastAll(ray, maxDistance, mask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

// ---- random scenes --------------------------------------------------------------------------

struct SceneCase {
    const char* name;
    // Fixed per scene, so a failing scene can be run again with the same draws.
    unsigned seed;
    int colliders;
    float area;     // colliders spread over [-area, area] in x and z
    float cellSize; // 0: chosen by the grid
    bool parents;   // some colliders hang under scaled, turned parents
};

// Holds the random source and raw pointers to what Build made. The colliders list is the pool that
// Pick draws from, and it also contains disabled and inactive colliders, unlike the list the
// reference walks. Its pointers end with the objects, so it has to be replaced once destroys are
// processed.
class BroadPhaseTest : public testing_support::EngineTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    std::mt19937 rng;
    std::vector<Collider*> colliders;
    std::vector<GameObject*> parents;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives 0 to n - 1. n must be at least 1, since an empty range is not valid for the
    // distribution; callers check for empty lists first.
    int Index(std::size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng); }
    glm::vec3 Point(float area) { return {Uniform(-area, area), Uniform(-2, 2), Uniform(-area, area)}; }
    glm::vec3 Direction() {
        glm::vec3 d(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        // Rays along an axis take the grid's special paths: straight down, and level along x or z.
        switch (Index(6)) {
        case 0: return {0, -1, 0};
        case 1: return {d.x, 0, 0};
        case 2: return {0, 0, d.z};
        default: return d;
        }
    }
    int Mask() {
        // A quarter of the masks name one layer out of 0 to 3, the same four that Build hands out,
        // so they split the scene. The last case takes random bits, the sign bit included.
        switch (Index(4)) {
        case 0: return Physics::AllLayers;
        case 1: return Physics::DefaultRaycastLayers;
        case 2: return 1 << Index(4);
        default: return static_cast<int>(rng());
        }
    }

    void Build(const SceneCase& c) {
        rng.seed(c.seed);
        // Set before the first collider is created; a 0 leaves the grid to its own choice.
        if (c.cellSize > 0) Physics::SetCellSize(c.cellSize);
        for (int i = 0; c.parents && i < 4; ++i) {
            GameObject* p = engine::CreateObject("parent" + std::to_string(i));
            // The x and z scales are drawn separately, so children under a turned parent meet
            // uneven scaling.
            p->transform().SetLocalPose(Point(c.area), engine::Math::Euler(0, Uniform(0, 360), 0),
                                        glm::vec3(Uniform(0.5f, 2), 1, Uniform(0.5f, 2)));
            parents.push_back(p);
        }
        for (int i = 0; i < c.colliders; ++i) {
            GameObject* obj = engine::CreateObject("c" + std::to_string(i));
            obj->layer = Index(4);
            obj->transform().SetLocalPose(Point(c.area),
                                          engine::Math::Euler(Uniform(0, 90), Uniform(0, 360), 0),
                                          glm::vec3(Uniform(0.5f, 1.5f)));
            if (Index(3) == 0) {
                auto* box = obj->AddComponent<BoxCollider>();
                // The shape is written after AddComponent, so the collider already exists with
                // other dimensions when it gets its size. The queries must answer for the new
                // ones.
                box->size = glm::vec3(Uniform(0.1f, 3), Uniform(0.1f, 3), Uniform(0.1f, 3));
                colliders.push_back(box);
            } else {
                auto* sphere = obj->AddComponent<SphereCollider>();
                // About one sphere in ten has radius 0, a single point, to cover shapes without
                // volume.
                sphere->radius = Index(10) == 0 ? 0.0f : Uniform(0.05f, 1.5f);
                colliders.push_back(sphere);
            }
            // The second argument chooses between keeping the world pose and keeping the local
            // one. With false the local pose stays, so the parent's turn and scale move the
            // collider elsewhere.
            if (!parents.empty() && Index(3) == 0)
                obj->transform().SetParent(
                    &parents[static_cast<std::size_t>(Index(parents.size()))]->transform(), Index(2) == 0);
        }
        // A ground far larger than any cell.
        GameObject* ground = engine::CreateObject("ground");
        ground->transform().SetLocalPosition({0, -3, 0});
        auto* g = ground->AddComponent<BoxCollider>();
        // For an area of 10 this is a slab 40 wide, reaching 20 to each side, while query points
        // stay within 12. Its top is at y -2.75, just below the lowest random point at -2.
        g->size = glm::vec3(c.area * 4, 0.5f, c.area * 4);
        colliders.push_back(g);
    }

    // A sphere centre at exactly touching distance from a collider, along a world axis.
    glm::vec3 EdgeCentre(Collider* c, float radius) {
        glm::vec3 axis(0.0f);
        axis[Index(3)] = Index(2) == 0 ? 1.0f : -1.0f;
        if (auto* s = dynamic_cast<SphereCollider*>(c))
            return s->worldCenter() + axis * (s->worldRadius() + radius);
        auto* b = static_cast<BoxCollider*>(c);
        // A box is left along one of its own axes, turned into the world by its rotation. With
        // extent 1 and query radius 2 the centre lies 3 from the middle of the box, straight above
        // a face. Rounding may put it a hair to either side of touching, and both ways of
        // answering must agree on which.
        glm::vec3 local(0.0f);
        int a = Index(3);
        local[a] = b->worldExtents()[a] + radius;
        return b->worldCenter() + b->transform().rotation() * local;
    }

    static std::string Names(const std::vector<Collider*>& cs) {
        std::ostringstream out;
        for (Collider* c : cs) out << c->gameObject().name << ' ';
        return out.str();
    }
    static std::string Names(const std::vector<RaycastHit>& hits) {
        std::ostringstream out;
        // The distance is part of the text, printed with the stream's default of six significant
        // digits, so smaller differences do not count.
        for (const RaycastHit& h : hits) out << h.collider->gameObject().name << '@' << h.distance << ' ';
        return out.str();
    }

    // Every query kind, many times, against the reference.
    void ExpectSameAnswers(const char* stage, float area) {
        SCOPED_TRACE(stage);
        // Each round draws one mask and uses it for an overlap, a check, two ray queries and a
        // line, so a mismatch between query kinds shows on the same scene.
        for (int q = 0; q < 150; ++q) {
            const int mask = Mask();
            float radius = Index(8) == 0 ? 0.0f : Uniform(0.1f, 4);
            // Centres may lie a little outside the area that holds the colliders, where the grid
            // has little or nothing; half of them are then replaced by touching positions.
            glm::vec3 centre = Point(area * 1.1f);
            if (!colliders.empty() && Index(2) == 0)
                centre = EdgeCentre(colliders[Index(colliders.size())], radius);
            EXPECT_EQ(Names(Physics::OverlapSphere(centre, radius, mask)),
                      Names(RefOverlap(centre, radius, mask)))
                << "overlap " << q;
            EXPECT_EQ(Physics::CheckSphere(centre, radius, mask), !RefOverlap(centre, radius, mask).empty())
                << "check " << q;

            glm::vec3 origin = Point(area * 1.2f);
            glm::vec3 direction = Direction();
            // Random rays mostly miss in a sparse scene, so half of them are aimed at the middle
            // of some collider's bounds. That collider may be disabled or in a masked-out layer,
            // and then must not be hit.
            if (!colliders.empty() && Index(2) == 0)
                direction = colliders[Index(colliders.size())]->bounds().center - origin;
            const Ray ray(origin, direction);
            const float maxDistance = Index(3) == 0 ? Physics::Infinity : Uniform(0, area * 2);
            EXPECT_EQ(Names(Physics::RaycastAll(ray, maxDistance, mask)),
                      Names(RefRaycastAll(ray, maxDistance, mask)))
                << "ray all " << q;
            RaycastHit got, want;
            const bool hit = Physics::Raycast(ray, got, maxDistance, mask);
            // An assertion, because got and want are compared only after both sides agreed that
            // there is a hit. A failure leaves this helper, but the test body goes on to its next
            // stage.
            ASSERT_EQ(hit, RefRaycast(ray, want, maxDistance, mask)) << "ray " << q;
            if (hit) {
                EXPECT_EQ(Names({got}), Names({want})) << "ray " << q;
            }

            const glm::vec3 end = Point(area * 1.2f);
            const bool line = Physics::Linecast(origin, end, got, mask);
            const float length = glm::length(end - origin);
            // A line of length 0 must not hit. The && then skips the reference query, and want
            // keeps an old value that is not read.
            ASSERT_EQ(line, length > 0 && RefRaycast(Ray(origin, end - origin), want, length, mask))
                << "line " << q;
            if (line) {
                EXPECT_EQ(Names({got}), Names({want})) << "line " << q;
            }
        }
    }

    Collider* Pick() { return colliders[static_cast<std::size_t>(Index(colliders.size()))]; }
};

TEST_P(BroadPhaseTest, AnswersAsTestingEveryColliderDoesThroughEveryKindOfChange) {
    const SceneCase& c = GetParam();
    Build(c);
    ExpectSameAnswers("built", c.area);

    for (int i = 0; i < c.colliders / 2; ++i) {
        engine::Transform& t = Pick()->transform();
        t.SetPosition(t.position() + glm::vec3(Uniform(-1, 1), 0, Uniform(-1, 1)));
        if (Index(4) == 0) t.Rotate({0, Uniform(0, 90), 0});
        // Pick draws again here, so the layer usually changes on another collider than the one
        // just moved.
        if (Index(8) == 0) Pick()->gameObject().layer = Index(4);
    }
    // Moves and resizes the children without a call on their own transforms; the grid has to
    // notice the change through the parent.
    for (GameObject* p : parents) p->transform().SetLocalScale(glm::vec3(Uniform(0.5f, 2), 1, 1));
    ExpectSameAnswers("after moves", c.area);

    for (int i = 0; i < c.colliders / 8; ++i) {
        Collider* k = Pick();
        // The fixture creates only spheres and boxes, which is what the static_cast in the other
        // branch rests on.
        if (auto* s = dynamic_cast<SphereCollider*>(k))
            s->radius = Uniform(0.1f, 2);
        else
            static_cast<BoxCollider*>(k)->size = glm::vec3(Uniform(0.1f, 3));
    }
    ExpectSameAnswers("after shape changes", c.area);

    for (int i = 0; i < c.colliders / 8; ++i) {
        engine::Transform* parent =
            parents.empty() || Index(3) == 0
                ? nullptr
                : &parents[static_cast<std::size_t>(Index(parents.size()))]->transform();
        Pick()->transform().SetParent(parent, Index(2) == 0);
    }
    ExpectSameAnswers("after parent changes", c.area);

    // Switches the whole object and, below, the component alone. In the scene with 12 colliders 12
    // / 8 gives one object, and 12 / 16 gives no component change.
    for (int i = 0; i < c.colliders / 8; ++i) Pick()->gameObject().SetActive(Index(2) == 0);
    for (int i = 0; i < c.colliders / 16; ++i) Pick()->SetEnabled(Index(2) == 0);
    if (!parents.empty()) parents[0]->SetActive(false);
    ExpectSameAnswers("after activation changes", c.area);
    for (int i = 0; i < c.colliders / 16; ++i) Pick()->gameObject().SetActive(true);
    if (!parents.empty()) parents[0]->SetActive(true);
    ExpectSameAnswers("after reactivation", c.area);

    // Most colliders leave and come back: the list keeps the order they were enabled in, however
    // its empty slots are compacted.
    std::vector<Collider*> stayed, returned;
    // About a quarter stay. Both groups are copied out first, so the loops below do not walk the
    // registered list while SetEnabled changes it.
    for (Collider* k : Physics::colliders()) (Index(4) == 0 ? stayed : returned).push_back(k);
    for (Collider* k : returned) k->SetEnabled(false);
    ExpectSameAnswers("after most left", c.area);
    for (Collider* k : returned) k->SetEnabled(true);
    // Those that stayed come first, then the others in the order they were enabled again: from a,
    // b, c, d with only b staying the list becomes b, a, c, d.
    stayed.insert(stayed.end(), returned.begin(), returned.end());
    EXPECT_EQ(Names(Physics::colliders()), Names(stayed));
    ExpectSameAnswers("after they came back", c.area);

    for (int i = 0; i < c.colliders / 8; ++i) {
        Collider* k = Pick();
        if (Index(2) == 0)
            engine::Destroy(&k->gameObject());
        else
            engine::Destroy(k);
    }
    // Nothing is freed until ProcessDestroys, so the pool may still be used here even though some
    // of its entries are marked for destruction.
    ExpectSameAnswers("destroys pending in the frame", c.area);
    engine::Engine::ProcessDestroys();
    colliders = Physics::colliders(); // the destroyed ones are freed
    ExpectSameAnswers("after destroys", c.area);
}

// The values are name, seed, collider count, area, cell size and parents. The scene called empty
// still has the ground. With cells of 0.05 a box of size 1 spans about 20 cells along each side,
// while cells of 1000 put nearly everything together.
const SceneCase Scenes[] = {
    {"empty", 1, 0, 10, 0, false},           {"few", 2, 12, 10, 0, true},
    {"crowded", 3, 400, 20, 0, true},        {"sparse", 4, 150, 200, 0, false},
    {"tiny cells", 5, 200, 15, 0.05f, true}, {"one cell", 6, 200, 15, 1000, false},
};
INSTANTIATE_TEST_SUITE_P(Scenes, BroadPhaseTest, ::testing::ValuesIn(Scenes), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "tiny cells"
    // becomes tiny_cells.
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

} // namespace
