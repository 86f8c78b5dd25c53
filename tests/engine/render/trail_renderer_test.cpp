// TrailRenderer: it records where its object went, forgets points older than its time, and Clear
// empties it at once.
#include "engine/render/TrailRenderer.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

class TrailTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trail = CreateObject("Shot")->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // One frame per step, moving the object `step` along x before each.
    void Move(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            trail->transform().Translate({step, 0, 0}, Space::World);
            RunFrames(1);
        }
    }
    TrailRenderer* trail = nullptr;
};

} // namespace

TEST_F(TrailTest, RecordsAPointPerFrameOnceTheObjectHasMovedFarEnough) {
    Move(10, 0.5f);
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_FLOAT_EQ(trail->GetPosition(9).x, 5.0f) << "the newest point is last";
    Move(5, 0.01f); // less than minVertexDistance in total
    EXPECT_EQ(trail->positionCount(), 10);
}

TEST_F(TrailTest, PointsOlderThanItsTimeAreForgotten) {
    Move(6, 1.0f);
    EXPECT_EQ(trail->positionCount(), 6);
    RunFrames(12); // 0.2 s: still within 0.5 s of the last points
    EXPECT_GT(trail->positionCount(), 0);
    RunFrames(30);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, ClearForgetsEveryPointAndTheTrailStartsAgainFromWhereTheObjectIs) {
    Move(8, 1.0f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->transform().SetPosition({100, 0, 0}); // a pooled shot reused far away
    Move(1, 0.0f);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 100.0f);
}

TEST_F(TrailTest, ANotEmittingTrailRecordsNothing) {
    trail->emitting = false;
    Move(5, 1.0f);
    EXPECT_EQ(trail->positionCount(), 0);
}
