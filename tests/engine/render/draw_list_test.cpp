// What the world renderer draws and in which order: lower sorting orders first, then far to near;
// closed shapes hide their back faces; a material's tiling is cut into whole repeats.
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "support/EngineTest.hpp"

#include <algorithm>
#include <array>
#include <limits>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Places the main camera above and behind the origin, looking down 25 degrees. Its central ray
// drops about 4.7 over the 10 units to z = 0, so objects near the origin sit close to the middle
// of the picture.
class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = CreateObject("Cam");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 5, -10});
        cam->transform().SetEulerAngles({25, 0, 0});
        cam->AddComponent<Camera>();
    }

    MeshRenderer* AddMesh(const std::string& name, MeshShape shape, glm::vec3 at, int order = 0) {
        GameObject* go = CreateObject(name);
        go->transform().SetPosition(at);
        auto* m = go->AddComponent<MeshRenderer>();
        m->shape = shape;
        m->sortingOrder = order;
        return m;
    }

    // A failed collection is recorded as a test failure, but the list is still returned and the
    // test goes on.
    DrawList Collect() {
        DrawList list;
        EXPECT_TRUE(SceneRenderer::CollectWorld(400, 300, list));
        return list;
    }
};

} // namespace

TEST_F(DrawListTest, DrawsLowerOrdersFirstThenFarthestFirst) {
    // The objects are added nearest first and the ground last, so the expected order cannot come
    // from submission order. Each gets one pure colour by which its faces are recognised.
    AddMesh("Near", MeshShape::Box, {0, 0, 0})->material.color = {1, 0, 0, 1};
    AddMesh("Far", MeshShape::Box, {0, 0, 8})->material.color = {0, 1, 0, 1};
    AddMesh("Ground", MeshShape::Plane, {0, -0.5f, 0}, -1)->material.color = {0, 0, 1, 1};
    DrawList list = Collect();
    ASSERT_FALSE(list.items().empty());
    std::string seen; // one letter per change of object, in drawing order
    for (const DrawItem& item : list.items()) {
        glm::vec4 c = list.VerticesOf(item)[0].color;
        char who = c.b > 0.5f ? 'G' : c.g > 0.5f ? 'F' : 'N';
        // A box adds several faces in a row, which collapse to one letter. Faces of the two boxes
        // drawn in turns would show up as something like GFNFN.
        if (seen.empty() || seen.back() != who) seen += who;
    }
    EXPECT_EQ(seen, "GFN");
}

TEST_F(DrawListTest, ClosedShapesShowOnlyTheirFrontFacesOpenOnesBothSides) {
    MeshRenderer* box = AddMesh("Box", MeshShape::Box, {0, 0, 0});
    // The viewer stands at x = 0, between the planes of the box's left and right sides, so both of
    // them face away.
    EXPECT_EQ(Collect().items().size(), 2u) << "front and top face an elevated viewer straight ahead";
    box->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(Collect().items().size(), 3u) << "and the side turned toward a viewer to the left";
    Destroy(FindObject("Box"));
    // The frame completes the destruction, so the box's faces do not count in the quad's totals.
    RunFrames(1);
    MeshRenderer* quad = AddMesh("Quad", MeshShape::Quad, {0, 0, 0});
    EXPECT_EQ(Collect().items().size(), 1u);
    quad->transform().SetEulerAngles({0, 180, 0}); // now its back faces the viewer
    // Still one item: an open shape is drawn from either side, but not once per side.
    EXPECT_EQ(Collect().items().size(), 1u);
}

TEST_F(DrawListTest, TiledMaterialsArriveAsWholeRepeats) {
    MeshRenderer* quad = AddMesh("Quad", MeshShape::Quad, {0, 0, 0});
    quad->material.texture = "checker";
    quad->material.textureScale = {3, 2};
    // The half repeat leaves a partial piece at each end of u: 0.5..1, 1..2, 2..3 and 3..3.5.
    quad->material.textureOffset = {0.5f, 0};
    DrawList list = Collect();
    // u runs 0.5..3.5 (4 repeats started), v 0..2 (2 repeats).
    EXPECT_EQ(list.items().size(), 8u);
    for (const DrawVertex& v : list.vertices()) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
    }
}

TEST_F(DrawListTest, InactiveDisabledAndEmptyRenderersDrawNothing) {
    AddMesh("Off", MeshShape::Box, {0, 0, 0})->SetEnabled(false);
    AddMesh("Hidden", MeshShape::Box, {1, 0, 0})->gameObject().SetActive(false);
    CreateObject("NoSprite")->AddComponent<SpriteRenderer>(); // no sprite named: no frame shown
    EXPECT_TRUE(Collect().items().empty());
    Destroy(FindObject("Cam"));
    // Without this frame the camera could still be found as the main one.
    RunFrames(1);
    DrawList list;
    EXPECT_FALSE(SceneRenderer::CollectWorld(400, 300, list)) << "no main camera";
}

// Compares the list's own sort with a plain stable sort over the same items, which serves as the
// reference for ties.
TEST(DrawListSortTest, MatchesOrderThenFarthestThenSubmissionOnATableOfTies) {
    // Orders and depths with ties, negative values, both zeros and the far shadow depth.
    const int orders[] = {0, -1, 2, 0, -1, 0};
    const float depths[] = {5, -0.0f, 0.0f, 5, -3, std::numeric_limits<float>::max(), 0.25f, 5};
    DrawList list;
    std::vector<DrawItem> expected;
    const std::array<DrawVertex, 3> tri{};
    // The orders repeat every 6 items and the depths every 8, so each pairing returns after 24.
    // Going to 48 makes items i and i + 24 tie fully, and only submission order can separate them.
    for (int i = 0; i < 48; ++i) {
        DrawStyle style;
        style.sortingOrder = orders[i % 6];
        list.Add(style, depths[(i * 5) % 8], tri);
    }
    // Copied before sorting, while the items are still in the order they were added.
    expected = list.items();
    // The two zeros compare equal here, so -0.0 and 0.0 keep their submission order. A sort keyed
    // on the raw bits of the depth would have to treat them as one value.
    std::stable_sort(expected.begin(), expected.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.style.sortingOrder != b.style.sortingOrder) return a.style.sortingOrder < b.style.sortingOrder;
        return a.depth > b.depth;
    });
    list.Sort();
    list.Sort(); // sorting twice changes nothing
    ASSERT_EQ(list.items().size(), expected.size());
    // Comparing depths alone would miss two tied items that had changed places; the sequence tells
    // them apart.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list.items()[i].sequence, expected[i].sequence) << i;
}
