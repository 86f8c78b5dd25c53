// ColliderBackground: its mesh is hidden from the first frame and its object, collider included,
// is gone one frame later.
#include "support/LevelTest.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/additions/ColliderBackground.hpp"

using ColliderBackgroundTest = testing_support::LevelTest;

TEST_F(ColliderBackgroundTest, ItHidesItsMeshAndLeavesAfterAFrame) {
    engine::GameObject* obj = engine::CreateObject("Background");
    auto* mesh = obj->AddComponent<engine::MeshRenderer>();
    obj->AddComponent<engine::BoxCollider>();
    obj->AddComponent<Zelvorn::ColliderBackground>();
    engine::Ref<engine::GameObject> ref(obj);
    RunFrames(1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(mesh->enabled());
    RunFrames(1);
    EXPECT_FALSE(ref);
}
