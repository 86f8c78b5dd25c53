// A tower drag suspends the camera's drag panning from its start to its end.
#include "support/TowerFixture.hpp"

#include "game/building/TowerManager.hpp"
#include "game/camera_audio/CameraControl.hpp"

using Zelvorn::CameraControl;
using Zelvorn::TowerManager;

class CameraTowerDragTest : public testing_support::TowerFixture {};

TEST_F(CameraTowerDragTest, ATowerDragSuspendsDragPanningUntilItEnds) {
    MakeManager();
    auto* cam = engine::CreateObject("CameraRig")->AddComponent<CameraControl>();
    Zelvorn::UnitTower* turret = NewTower();
    RunFrames(1, 0.0);

    ASSERT_TRUE(TowerManager::CreateDragNDropTower(*turret));
    EXPECT_TRUE(cam->tempDisableScrollCursorDrag);
    TowerManager::ExitDragNDropPhase();
    EXPECT_FALSE(cam->tempDisableScrollCursorDrag);
}
