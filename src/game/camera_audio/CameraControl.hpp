// CameraControl: moves the level camera rig. The rig is panned (drag, keys, screen edge) and turned
// (secondary-button drag, two fingers); the camera is the rig's first child and its local z (negative)
// is the zoom distance (wheel, pinch). Also caches the main camera for screen ray casts and lets a
// tower drag suspend drag panning.
// Choices: "Horizontal"/"Vertical" are the engine's arrow/WASD axes and "Mouse ScrollWheel" its wheel
// axis; a pinch counts whenever the finger distance changes while both fingers move; a second finger
// ends a one-finger pan drag; with equal zoom limits the pan limits take their full extension; a
// touch device uses the touch scheme whatever `useTouchInput` says.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor
#include "engine/render/Camera.hpp"

#include <glm/glm.hpp>

namespace Zelvorn {

class CameraControl : public engine::Component {
    ENGINE_COMPONENT(CameraControl)
public:
    static inline engine::Ref<engine::Camera> mainCam;

    bool useTouchInput = false;
    bool enableZoom = true;
    bool enableRotate = true;
    bool scrollKey = true;
    bool scrollCursorDrag = true;
    bool scrollCursorOnEdge = true;
    float scrollCursorOnEdgeTH = 10;
    bool avoidClipping = false;
    bool hasObstacle = false;
    float scrollSpeed = 5;
    float zoomSpeed = 5;
    float rotateSpeed = 1;
    bool enablePositionLimit = true;
    float minPosX = -10, maxPosX = 10;
    float minPosZ = -10, maxPosZ = 10;
    float minZoomDistance = 8, maxZoomDistance = 30;
    float minRotateAngle = 10, maxRotateAngle = 89;
    float currentZoom = 0;
    engine::Ref<engine::Transform> camT;
    engine::Ref<engine::Transform> thisT;
    static inline engine::Ref<CameraControl> instance;

    glm::vec3 lastMousePos{0.0f};
    glm::vec3 mouseDeltaPos{0.0f};
    bool dragRotating = false;
    bool dragScrolling = false;
    bool tempDisableScrollCursorDrag = false;
    bool linkPanLimitToZoom = false;
    float limitExtX_ZOut = 10, limitExtZ_ZOut = 10;
    bool showGizmo = true;

    template <class Ar> void Fields(Ar& ar) {
        ar("useTouchInput", useTouchInput);
        ar("enableZoom", enableZoom);
        ar("enableRotate", enableRotate);
        ar("scrollKey", scrollKey);
        ar("scrollCursorDrag", scrollCursorDrag);
        ar("scrollCursorOnEdge", scrollCursorOnEdge);
        ar("scrollCursorOnEdgeTH", scrollCursorOnEdgeTH);
        ar("avoidClipping", avoidClipping);
        ar("scrollSpeed", scrollSpeed);
        ar("zoomSpeed", zoomSpeed);
        ar("rotateSpeed", rotateSpeed);
        ar("enablePositionLimit", enablePositionLimit);
        ar("minPosX", minPosX);
        ar("maxPosX", maxPosX);
        ar("minPosZ", minPosZ);
        ar("maxPosZ", maxPosZ);
        ar("minZoomDistance", minZoomDistance);
        ar("maxZoomDistance", maxZoomDistance);
        ar("minRotateAngle", minRotateAngle);
        ar("maxRotateAngle", maxRotateAngle);
        ar("linkPanLimitToZoom", linkPanLimitToZoom);
        ar("limitExtX_ZOut", limitExtX_ZOut);
        ar("limitExtZ_ZOut", limitExtZ_ZOut);
        ar("showGizmo", showGizmo);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static engine::Camera* GetMainCam() { return InitMainCamera(); }
    static engine::Camera* InitMainCamera();
    static bool IsCursorOnUI(int inputID);
    static void DisableScrollCursorDrag();
    static void EnableScrollCursorDrag();

    void ApplyHorizontalLimit(float h, float v);

    static void ResetForTests();

private:
    void MouseScheme();
    void TouchScheme();
    void MouseRotate();
    void Pan(float h, float v);
    void Turn(float pitchDelta, float yawDelta);
    void Zoom(float delta);
    void ZoomStep();
    // The pointer motion since the previous drag step, in pixels; remembers the new position.
    glm::vec3 DragDelta(const glm::vec3& pointer);
};

} // namespace Zelvorn
