// Selection and indicators: the range ring or arc of a selected tower, no range for towers without
// one, and visual objects spawned through the pool.
#include "engine/Math.hpp"
#include "game/building/RangeIndicator.hpp"
#include "game/building/SelectControl.hpp"
#include "game/units/VisualObject.hpp"
#include "support/TowerFixture.hpp"

#include <cmath>

using Zelvorn::RangeIndicator;
using Zelvorn::SelectControl;
using Zelvorn::UnitTower;

namespace {

// Gives each test a live range ring and a SelectControl wired to it. The tests act through
// SelectControl's static calls (select, refresh, clear) and then read the result off the
// indicator: its active state, its segment count and the points of its line.
class RangeIndicatorTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        engine::GameObject* ring = engine::CreateObject("Range");
        ring->AddComponent<engine::LineRenderer>();
        indicator = ring->AddComponent<RangeIndicator>();
        auto* sc = engine::CreateObject("SelectControl")->AddComponent<SelectControl>();
        sc->rIndicator = indicator;
        // Zero-length frames let the new components run before anything is selected, without
        // moving game time.
        RunFrames(2, 0.0);
    }

    // Horizontal angle of a ring point around the indicator, 0..360 degrees from +z towards +x.
    float AngleOf(const glm::vec3& p) const {
        // The height difference is left out. Passing x before z to atan2 puts 0 at +z: an offset
        // of (1, 0, 0) gives 90, while (-1, 0, 0) gives -90 and so comes back as 270.
        const glm::vec3 d = p - indicator->transform().position();
        float a = glm::degrees(std::atan2(d.x, d.z));
        return a < 0 ? a + 360 : a;
    }

    RangeIndicator* indicator = nullptr;
};

// The tower's turn of 60 plus its targetingDir of 30 makes a facing of 90, so a 90 degree arc runs
// from 45 to 135. Thirteen segments need fourteen points, hence index 13 for the far end.
TEST_F(RangeIndicatorTest, ATurretWithANinetyDegreeFieldOfViewDrawsThirteenSegmentsCentredOnItsFacing) {
    UnitTower* t = NewTower([](UnitTower& u) {
        u.statsList[0].attackRange = 4;
        u.targetingFov = 90;
        u.targetingDir = 30;
    });
    t->transform().SetEulerAngles({0, 60, 0});
    SelectControl::SelectUnit(t);
    ASSERT_TRUE(indicator->gameObject().activeSelf());
    const engine::LineRenderer& line = *indicator->line;
    EXPECT_EQ(indicator->segments, 13);
    ASSERT_EQ(line.positionCount(), 14);
    EXPECT_NEAR(AngleOf(line.GetPosition(0)), 90 - 45, 1e-3f);
    EXPECT_NEAR(AngleOf(line.GetPosition(13)), 90 + 45, 1e-3f);
    EXPECT_FLOAT_EQ(line.startWidth, 1);
    // The points lie on the middle of a line of width 1, so they sit half a width inside the
    // range: at 3.5 for a range of 4.
    EXPECT_NEAR(glm::distance(line.GetPosition(3), t->GetPos()), 4 - 0.5f, 1e-4f)
        << "outer edge on the range";

    t->targetingFov = 360;
    // The tower is still selected, so a refresh is enough to redraw the ring with the new angle.
    SelectControl::RefreshUnit();
    EXPECT_EQ(line.positionCount(), 51) << "a full ring";
}

TEST_F(RangeIndicatorTest, ResourceTowersAndBlockersShowNoRange) {
    UnitTower* turret = NewTower();
    // A turret goes first so that the ring is known to be showing; otherwise its absence below
    // would prove nothing.
    SelectControl::SelectUnit(turret);
    ASSERT_TRUE(indicator->gameObject().activeSelf());
    for (bool resource : {true, false}) {
        UnitTower* t = NewTower([resource](UnitTower& u) {
            u.isTurret = false;
            u.isResource = resource;
        });
        SelectControl::SelectUnit(t);
        EXPECT_FALSE(indicator->gameObject().activeSelf()) << (resource ? "resource" : "blocker");
        // Having no range does not stop a tower from being selected.
        EXPECT_EQ(SelectControl::GetSelectedUnit(), t);
    }
    SelectControl::ClearUnit();
    EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
}

TEST_F(RangeIndicatorTest, TheNodeHighlightSitsOnTheNodeWithThePlatformsTurnUntilCleared) {
    engine::GameObject* highlight = engine::CreateObject("Highlight");
    SelectControl::instance->nIndicator = highlight;
    Zelvorn::BuildPlatform* p = MakePlatform({4, 0, 0}, 3, 3);
    // The platform is pitched as well as turned, and only the turn about the vertical axis is
    // compared with the highlight's.
    p->transform().SetEulerAngles({90, 30, 0});
    RunFrames(1, 0.0);
    SelectControl::SelectNode(p, 2);
    EXPECT_TRUE(highlight->activeSelf());
    EXPECT_NEAR(glm::distance(highlight->transform().position(), p->GetNode(2)->pos), 0, 1e-4f);
    EXPECT_NEAR(highlight->transform().eulerAngles().y, 30, 1e-3f);
    SelectControl::ClearAll();
    EXPECT_FALSE(highlight->activeSelf());
    EXPECT_FALSE(indicator->gameObject().activeSelf());
}

TEST_F(RangeIndicatorTest, AVisualObjectWithoutTemplateSpawnsNothingAndOneKeptOutOfThePoolStays) {
    Zelvorn::VisualObject none;
    EXPECT_EQ(none.Spawn({0, 0, 0}), nullptr);

    Zelvorn::VisualObject kept;
    kept.obj = engine::CreateObject("Spark");
    kept.autoDestroy = false;
    kept.duration = 0.1f;
    engine::GameObject* copy = kept.Spawn({1, 2, 3});
    ASSERT_NE(copy, nullptr);
    // The Ref reads as false once its object is destroyed, so the check after the wait never
    // touches a dead pointer. The wait of 1 s is ten times the 0.1 s duration.
    engine::Ref<engine::GameObject> ref(copy);
    RunSeconds(1);
    EXPECT_TRUE(ref && ref->activeSelf());
    EXPECT_EQ(kept.Clone().duration, 0.1f);
}

} // namespace
