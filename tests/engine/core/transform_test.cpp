// A transform caches its world pose and its object's activity; after any change to it or to an
// ancestor, every cached value must equal what the local values up the chain give.
#include "engine/Math.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;
namespace Math = engine::Math;

// The world matrix composed from the local values, without any cache.
glm::mat4 Composed(const Transform& t) {
    // Read from right to left: a point is scaled, then turned, then moved. The cached matrix must
    // use the same order.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? Composed(*t.parent()) * local : local;
}
// Multiplies the rotations themselves instead of taking them from the matrix, where uneven scales
// under turned parents leave shear.
glm::quat ComposedRotation(const Transform& t) {
    return t.parent() ? ComposedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// A plain product per axis, which leaves out shear. For the leaf built below it is (2*1*0.5,
// 2*3*1, 2*1*1) = (1, 6, 2).
glm::vec3 ComposedScale(const Transform& t) {
    return t.parent() ? ComposedScale(*t.parent()) * t.localScale() : t.localScale();
}
// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool ComposedActive(const Transform& t) {
    return t.gameObject().activeSelf() && (!t.parent() || ComposedActive(*t.parent()));
}

// Compares what the transform answers with values worked out afresh from the local ones. Asking
// for the answers also fills the caches, so a call before a change sets up the stale values that a
// later call would catch.
void ExpectCacheMatches(const Transform& t, const std::string& what) {
    SCOPED_TRACE(what + " / " + t.gameObject().name);
    constexpr float Eps = 1e-4f;
    const glm::mat4 m = Composed(t);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(t.localToWorldMatrix()[c][r], m[c][r], Eps) << c << "," << r;
    // glm matrices are indexed by column first, and the last column holds the translation.
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(m[3])), 0, Eps);
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), ComposedRotation(t))), 1, Eps);
    EXPECT_NEAR(glm::distance(t.lossyScale(), ComposedScale(t)), 0, Eps);
    const glm::vec3 p(1, 2, 3);
    // The round trip ties the inverse direction to the forward one: an inverse left over from
    // before a change would not bring the point back.
    EXPECT_NEAR(glm::distance(t.InverseTransformPoint(t.TransformPoint(p)), p), 0, Eps);
    EXPECT_EQ(t.gameObject().activeInHierarchy(), ComposedActive(t));
}

class TransformTest : public testing_support::EngineTest {
protected:
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr; // a second root to move things under

    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A fresh scene with root > middle > leaf, all turned and scaled, and a second root.
    void Build() {
        engine::SceneManager::CreateScene("Transforms");
        root = engine::CreateObject("root");
        middle = engine::CreateObject("middle", &root->transform());
        leaf = engine::CreateObject("leaf", &middle->transform());
        other = engine::CreateObject("other");
        // Turns and uneven scales at several levels make a wrong order of multiplication visible.
        // The middle object's world position is (0, 1, 0) doubled to (0, 2, 0), unmoved by the
        // turn about y, plus (1, 0, 2), which gives (1, 2, 2).
        root->transform().SetLocalPose({1, 0, 2}, Math::Euler(0, 30, 0), {2, 2, 2});
        middle->transform().SetLocalPose({0, 1, 0}, Math::Euler(10, 0, 0), {1, 3, 1});
        leaf->transform().SetLocalPose({0, 0, 4}, Math::Euler(0, 0, 45), {0.5f, 1, 1});
        other->transform().SetLocalPose({-5, 0, 0}, Math::Euler(0, -90, 0), {1, 1, 2});
    }
};

TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeToTheTransformOrAnAncestor) {
    struct Change {
        const char* name;
        std::function<void(Transform&)> apply;
    };
    // The world setters must write their result back into local values, since the expected values
    // are composed from those alone. A setter that updated just its cached world pose would fail
    // the comparison.
    const Change changes[] = {
        {"local position",
         [](Transform& t) { t.SetLocalPosition(t.localPosition() + glm::vec3(1, -2, 0.5f)); }},
        {"local rotation", [](Transform& t) { t.SetLocalRotation(Math::Euler(20, 40, 60)); }},
        {"local scale",
         [](Transform& t) {
             t.SetLocalScale({3, 0.5f, 2});
         }},
        {"local euler angles",
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 90, 0});
         }},
        {"local pose",
         [](Transform& t) {
             t.SetLocalPose({2, 2, 2}, Math::Euler(5, 5, 5), {1, 2, 1});
         }},
        {"world position",
         [](Transform& t) {
             t.SetPosition({7, 1, -3});
         }},
        {"world rotation", [](Transform& t) { t.SetRotation(Math::Euler(0, 120, 0)); }},
        {"world euler angles",
         [](Transform& t) {
             t.SetEulerAngles({30, 0, 10});
         }},
        {"translate",
         [](Transform& t) {
             t.Translate({1, 0, 1});
         }},
        {"rotate",
         [](Transform& t) {
             t.Rotate({0, 15, 0}, engine::Space::World);
         }},
        {"look at",
         [](Transform& t) {
             t.LookAt({10, 0, 10});
         }},
        {"re-parent keeping the world pose", [this](Transform& t) { t.SetParent(&other->transform()); }},
        {"re-parent keeping the local pose",
         [this](Transform& t) { t.SetParent(&other->transform(), false); }},
        {"to the root", [](Transform& t) { t.SetParent(nullptr); }},
        {"deactivate", [](Transform& t) { t.gameObject().SetActive(false); }},
    };
    for (const Change& change : changes)
        for (int which = 0; which < 3; ++which) {
            // Re-parenting and deactivating change the hierarchy itself, so each pair of change
            // and target needs a newly built one.
            Build();
            // A change to the root has to pass through two levels to reach the leaf.
            GameObject* target = which == 0 ? root : which == 1 ? middle : leaf;
            // Warm every cache first: a stale one would show after the change.
            for (GameObject* o : {root, middle, leaf}) ExpectCacheMatches(o->transform(), "before");
            change.apply(target->transform());
            // Checks the objects above the target as well as those below it.
            for (GameObject* o : {root, middle, leaf})
                ExpectCacheMatches(o->transform(), std::string(change.name) + " of " + target->name);
        }
}

TEST_F(TransformTest, AChildMovedUnderANewParentFollowsThatParentAfterwards) {
    ExpectCacheMatches(leaf->transform(), "warm");
    // The default keeps the world pose, so the local values are recomputed against the new parent.
    leaf->transform().SetParent(&other->transform());
    ExpectCacheMatches(leaf->transform(), "moved");
    // Both parents move, so a leaf that still listened to the old one, or had not joined the new
    // one, would be out of place.
    other->transform().SetLocalPosition({0, 10, 0});
    middle->transform().SetLocalPosition({0, -10, 0}); // the old parent no longer moves it
    ExpectCacheMatches(leaf->transform(), "new parent moved");
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // The old root goes inactive while the leaf hangs under the other one. Once that is active
    // again the leaf must be too, while the middle object stays off through its root.
    root->SetActive(false);
    other->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(middle->activeInHierarchy());
}

} // namespace
