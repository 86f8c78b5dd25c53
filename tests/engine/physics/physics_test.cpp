/*
 * Checks layer masks, ray, line and overlap queries and the collider shapes on small scenes whose
 * answers can be worked out by hand. Each scene is built through helpers that create an object,
 * place it and attach a collider, after which the static Physics queries are asked about it. Those
 * queries look at the colliders currently registered, a state shared by the whole process, so the
 * fixture clears it before and after a test. Results are mostly compared by object name, and
 * distances within a small tolerance.
 */
#include "engine/physics/Physics.hpp"

#include "engine/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "support/EngineTest.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
namespace Math = engine::Math;

// An absolute tolerance in world units, for distances and for the length of the difference between
// two vectors.
constexpr float Eps = 1e-4f;

class PhysicsTest : public testing_support::EngineTest {
protected:
    // The reset runs after the base setup and again after the base teardown, so colliders or
    // settings left by one test cannot change the answers of the next.
    void SetUp() override {
        EngineTest::SetUp();
        Physics::ResetForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics::ResetForTests();
    }

    // The layer and position are set before the collider is added, the radius after it. The
    // returned pointer belongs to the object, so it is of no use once that object has been
    // destroyed.
    static SphereCollider* Sphere(const std::string& name, glm::vec3 pos, float radius, int layer = 0) {
        GameObject* obj = engine::CreateObject(name);
        obj->layer = layer;
        obj->transform().SetLocalPosition(pos);
        auto* c = obj->AddComponent<SphereCollider>();
        c->radius = radius;
        return c;
    }
    // The size is the full edge length, not the half: a box of size 2 centred at z 20 has its near
    // face at 19. The angles are in degrees, and the default of zeros leaves the box unturned.
    static BoxCollider* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec3 euler = {},
                            int layer = 0) {
        GameObject* obj = engine::CreateObject(name);
        obj->layer = layer;
        obj->transform().SetLocalPosition(pos);
        obj->transform().SetLocalRotation(Math::Euler(euler));
        auto* c = obj->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    // A miss gives an empty string, so a case that expects "" expects no hit. This works because
    // the objects in these tests have names.
    static std::string HitName(const Ray& ray, float maxDistance = Physics::Infinity,
                               int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        return Physics::Raycast(ray, hit, maxDistance, mask) ? hit.collider->gameObject().name : "";
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name);
        return out;
    }
};

TEST_F(PhysicsTest, LayerNamesFollowTheGameTable) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},
                          {"TransparentFX", 1},
                          {"Ignore Raycast", 2},
                          {"Water", 4},
                          {"UI", 5},
                          {"PlatformHeightOffset", 22},
                          {"NoBuild", 25},
                          {"Obstacle", 26},
                          {"Creep", 27},
                          {"Tower", 28},
                          {"Platform", 29},
                          {"Path", 30},
                          {"Terrain", 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
    }
    // Names must match exactly, including case, and a layer without a name cannot be reached
    // through an invented one. -1 stands for not found.
    for (const char* unknown : {"", "platform", "Creeps", "Layer3"})
        EXPECT_EQ(LayerMask::NameToLayer(unknown), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // An unknown name adds no bit and does not spoil the rest. Layer 31 uses the sign bit, so this
    // mask is a negative int and must be tested by its bits, not by comparing it with 0.
    EXPECT_EQ(LayerMask::GetMask({"Platform", "Terrain", "NoSuchLayer"}), (1 << 29) | (1 << 31));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(PhysicsTest, RaycastHonoursLayerMasks) {
    Sphere("creep", {0, 0, 5}, 1, 27);
    Sphere("tower", {0, 0, 10}, 1, 28);
    Sphere("terrain", {0, 0, 15}, 1, 31);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        int mask;
        const char* expected;
    };
    // The ray runs through all three spheres, so the answer is the first one whose layer bit is
    // set. Leaving out bit 27 uncovers the tower behind the creep, and a mask of 0 or of a layer
    // nobody uses hits nothing.
    const Case cases[] = {
        {Physics::AllLayers, "creep"},
        {1 << 28, "tower"},
        {(1 << 28) | (1 << 31), "tower"},
        {1 << 31, "terrain"},
        {LayerMask::GetMask({"Terrain"}), "terrain"},
        {~(1 << 27), "tower"},
        {1 << 0, ""},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(ray, Physics::Infinity, c.mask), c.expected) << std::hex << c.mask;
}

TEST_F(PhysicsTest, TheDefaultMaskSkipsIgnoreRaycastButOverlapSeesIt) {
    Sphere("ignored", {0, 0, 3}, 1, 2);
    Sphere("seen", {0, 0, 8}, 1, 0);
    EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1})), "seen");
    EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, Physics::AllLayers), "ignored");
    // With no mask given, OverlapSphere finds layer 2 while CheckSphere leaves it out: their
    // defaults differ. Code that swaps one for the other has to pass the mask itself.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 0.5f)), (std::vector<std::string>{"ignored"}));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.5f));
}

TEST_F(PhysicsTest, RaycastAllAnswersNearestFirstWithTheNearestPointOfEach) {
    // Created far to near, so the order cannot come from creation.
    Sphere("far", {0, 0, 30}, 2);
    Box("middle", {0, 0, 20}, {2, 2, 2});
    Sphere("near", {0, 0, 10}, 1);
    // Reaches from x 4 to 6, so a ray along x 0 passes it by.
    Sphere("aside", {5, 0, 15}, 1);
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 3u);
    std::vector<std::string> order;
    for (const auto& h : hits) order.push_back(h.transform->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"near", "middle", "far"}));
    // Distances are to the surface where the ray enters: 10 - 1, 20 - 1 and 30 - 2.
    EXPECT_NEAR(hits[0].distance, 9, Eps);
    EXPECT_NEAR(hits[1].distance, 19, Eps);
    EXPECT_NEAR(hits[2].distance, 28, Eps);
    EXPECT_NEAR(glm::distance(hits[2].point, glm::vec3(0, 0, 28)), 0, Eps);
    EXPECT_NEAR(glm::distance(hits[0].normal, glm::vec3(0, 0, -1)), 0, Eps);

    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), nearest));
    EXPECT_EQ(nearest.collider->gameObject().name, "near");
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 20).size(), 2u); // maxDistance counts
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersAreIgnored) {
    auto* a = Sphere("a", {0, 0, 4}, 1);
    auto* b = Sphere("b", {0, 0, 8}, 1);
    Sphere("c", {0, 0, 12}, 1);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(HitName(ray), "a");

    // Three ways out of the queries are tried in turn: an inactive object, a disabled component
    // and a destroyed object. The first two can be undone, and the collider then answers again.
    a->gameObject().SetActive(false);
    EXPECT_EQ(HitName(ray), "b");
    b->SetEnabled(false);
    EXPECT_EQ(HitName(ray), "c");
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4}, 1.5f).empty());

    b->SetEnabled(true);
    EXPECT_EQ(HitName(ray), "b");
    a->gameObject().SetActive(true);
    EXPECT_EQ(HitName(ray), "a");

    engine::Destroy(&a->gameObject());
    // Destroy takes effect when the frame is processed, so one frame has to run before the list is
    // down to b and c.
    RunFrames(1);
    EXPECT_EQ(HitName(ray), "b");
    EXPECT_EQ(Physics::colliders().size(), 2u);
}

TEST_F(PhysicsTest, CollidersUnderAnInactiveParentDoNotCount) {
    GameObject* parent = engine::CreateObject("Platform");
    auto* child = Sphere("node", {0, 0, 5}, 1);
    child->transform().SetParent(&parent->transform());
    // The child's own active flag is not touched; it drops out and comes back through its parent
    // alone.
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, ABoxIsOrientedByItsTransform) {
    // A 2x2x2 box turned 45 degrees about y is a diamond in the xz plane reaching sqrt(2) along x and z.
    Box("diamond", {0, 0, 0}, {2, 2, 2}, {0, 45, 0});
    const float r2 = std::sqrt(2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 0.5f}, {-1, 0, 0}), hit));
    // The diamond's edge on this side is x + z = sqrt(2). At z 0.5 that puts the surface at x
    // 0.914, so the ray from x 5 travels about 4.086.
    EXPECT_NEAR(hit.distance, 5 - (r2 - 0.5f), Eps); // an unturned box would answer 4
    EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(glm::vec3(1, 0, 1))), 0, Eps);
    // Past the unturned box's side, inside the diamond's corner.
    EXPECT_TRUE(Physics::Raycast(Ray({5, 0, 1.2f}, {-1, 0, 0})));
    // The corner lies at z 1.414: a ray at 1.2 still meets it, one at 1.5 does not.
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 1.5f}, {-1, 0, 0})));
    // Tilted about x as well, the box still blocks a ray from above at its centre.
    Box("tilted", {10, 0, 0}, {4, 0.2f, 4}, {30, 0, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({10, 10, 0}, {0, -1, 0}), hit));
    // The half thickness of 0.1 is measured along the tilted normal. Straight up it becomes 0.1 /
    // cos(30), about 0.115, so the ray stops after roughly 9.885.
    EXPECT_NEAR(hit.distance, 10 - 0.1f / std::cos(30 * Math::Deg2Rad), Eps);
    EXPECT_NEAR(glm::distance(hit.normal, Math::Euler(30, 0, 0) * glm::vec3(0, 1, 0)), 0, Eps);
}

TEST_F(PhysicsTest, ShapesScaleWithTheirParents) {
    GameObject* parent = engine::CreateObject("Scaled");
    // Three different scales, so using the wrong axis would change the result.
    parent->transform().SetLocalScale({2, 3, 1});
    auto* box = Box("box", {0, 0, 0}, {1, 1, 1});
    box->center = {0, 1, 0};
    // With false the local pose is kept and the parent's scale applies to it. Keeping the world
    // pose instead would leave the shapes where they were made, and the numbers below would not
    // hold.
    box->transform().SetParent(&parent->transform(), false);
    auto* sphere = Sphere("sphere", {10, 0, 0}, 1);
    sphere->transform().SetParent(&parent->transform(), false); // local x 10 is world x 20

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 3, 0}, {1, 0, 0}), hit)); // the centre moved up to y 3
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 9, Eps); // half of x size 2
    ASSERT_TRUE(Physics::Raycast(Ray({20, -10, 0}, {0, 1, 0}), hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.distance, 7, Eps); // radius times the largest scale, 3
    // The world radius is 3 along x too, although x is scaled by only 2: a sphere stays round
    // under uneven scaling.
    EXPECT_NEAR(sphere->bounds().extents.x, 3, Eps);
}

TEST_F(PhysicsTest, LinecastStopsAtTheEndPoint) {
    Sphere("wall", {0, 0, 10}, 1);
    struct Case {
        glm::vec3 start, end;
        bool hits;
    };
    // The surfaces on the line are at z 9 and 11, and the cases end just before or just after them
    // from either side.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 8.9f}, false}, // ends short of the surface
        {{0, 0, 0}, {0, 0, 9.1f}, true},  // ends just inside it
        {{0, 0, 0}, {0, 0, 20}, true},    {{0, 0, 20}, {0, 0, 11.1f}, false}, {{0, 0, 20}, {0, 0, 0}, true},
        {{0, 3, 0}, {0, 3, 20}, false},   {{0, 0, 5}, {0, 0, 5}, false}, // a point is no line
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Linecast(c.start, c.end, hit), c.hits) << c.start.z << " -> " << c.end.z;
        if (c.hits) {
            EXPECT_LE(hit.distance, glm::distance(c.start, c.end));
        }
    }
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderPassesThroughIt) {
    // The origin is inside both shapes, the sphere of radius 5 and the box reaching 1.5 to each
    // side. Neither reports the surface where the ray leaves it, so the first hit is the sphere
    // further on.
    Sphere("around", {0, 0, 0}, 5);
    Box("boxAround", {0, 0, 0}, {3, 3, 3});
    Sphere("beyond", {0, 0, 20}, 1);
    EXPECT_EQ(HitName(Ray({0, 0, 0}, {0, 0, 1})), "beyond");
}

TEST_F(PhysicsTest, ARayPointingAwayMisses) {
    Sphere("behind", {0, 0, -5}, 1);
    Box("boxBehind", {0, 0, -10}, {2, 2, 2});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}))); // no direction, no hit
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesInTheirMask) {
    Sphere("creepA", {3, 0, 0}, 1, 27);                   // surface at distance 2
    Sphere("creepB", {0, 0, 6}, 1, 27);                   // surface at distance 5
    Box("tower", {-4, 0, 0}, {2, 2, 2}, {}, 28);          // face at distance 3
    Box("turned", {0, 0, -4}, {2, 2, 2}, {0, 45, 0}, 28); // nearest corner at 4 - sqrt(2)
    struct Case {
        float radius;
        int mask;
        std::vector<std::string> expected;
    };
    const int creeps = 1 << 27, towers = 1 << 28;
    // The radii step over one surface at a time: 2.7 reaches the turned box at 4 - 1.414 = 2.586
    // but not the unturned one at 3. Expected names stand in the order of creation, not of
    // distance.
    const std::vector<Case> cases = {
        {1.9f, Physics::AllLayers, {}},
        {2.0f, Physics::AllLayers, {"creepA"}}, // touching counts
        {2.7f, Physics::AllLayers, {"creepA", "turned"}},
        {3.1f, towers, {"tower", "turned"}},
        {5.5f, creeps, {"creepA", "creepB"}},
        {5.5f, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " mask " << std::hex << c.mask);
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, c.radius, c.mask)), c.expected);
        // Given the same mask, CheckSphere is true exactly when OverlapSphere finds something.
        EXPECT_EQ(Physics::CheckSphere({0, 0, 0}, c.radius, c.mask), !c.expected.empty());
    }
}

TEST_F(PhysicsTest, ClosestPointAndBoundsFollowTheTurnedBox) {
    auto* box = Box("turned", {1, 2, 3}, {2, 4, 6}, {0, 90, 0}); // x and z swap places
    engine::Bounds b = box->bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(1, 2, 3)), 0, Eps);
    // Half of the size is (1, 2, 3), and the yaw of 90 exchanges x and z. The box therefore ends
    // at z 3 + 1 = 4, the closest point asked for next.
    EXPECT_NEAR(glm::distance(b.extents, glm::vec3(3, 2, 1)), 0, Eps);
    EXPECT_NEAR(glm::distance(box->ClosestPoint({1, 2, 100}), glm::vec3(1, 2, 4)), 0, Eps);
    // Compared exactly: a point inside has to come back without rounding from a trip through the
    // box's local space.
    EXPECT_EQ(box->ClosestPoint({1.5f, 2, 3}), glm::vec3(1.5f, 2, 3)); // inside: the point itself
}

TEST_F(PhysicsTest, ACopiedColliderKeepsItsFieldsAndCountsOnItsOwn) {
    auto* original = Sphere("orb", {0, 0, 10}, 2.5f, 29);
    original->center = {0, 1, 0};
    // The quaternion is written w first, so this is the identity. Position and rotation are given
    // here, while radius, centre offset and layer have to come from the original.
    GameObject* copy =
        engine::Instantiate(original->gameObject(), glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0));
    auto* copied = copy->GetComponent<SphereCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->radius, 2.5f);
    EXPECT_EQ(copied->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(copied->layer(), 29);
    // The offset lifts both spheres to y 1, at z 10 and z 30. Two hits show that the copy was
    // registered as a collider of its own.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 1, 0}, {0, 0, 1})).size(), 2u);
}

} // namespace
