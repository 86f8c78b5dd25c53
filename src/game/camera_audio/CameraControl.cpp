/*
 * Moves a camera rig each frame from mouse and keyboard or from touches, whichever Update picks.
 * Both schemes reduce their input to the same steps: DragDelta measures motion from lastMousePos,
 * Pan shifts the rig before ApplyHorizontalLimit clamps it, and Turn rotates it. Zoom only sets
 * the wanted distance in currentZoom, and ZoomStep brings the camera there over several frames. A
 * drag must record lastMousePos as it begins, or its first step would jump by the distance from
 * the previous drag.
 */
#include "game/camera_audio/CameraControl.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Screen.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/ui/UIControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

namespace {

// Never undefined for crossed limits (scene values may have min > max): the upper one wins.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// A cancelled touch ends a drag just as a lifted finger does.
bool Ends(engine::TouchPhase p) {
    return p == engine::TouchPhase::Ended || p == engine::TouchPhase::Canceled;
}

// A vector of almost no length gives zero, because dividing by that length could put NaN into the
// rig's angles. (3, 4) becomes (0.6, 0.8).
glm::vec2 UnitOrZero(glm::vec2 v) {
    float len = glm::length(v);
    return len < 1e-5f ? glm::vec2(0.0f) : v / len;
}

// Whether a tower drag may suspend drag panning: the input control's setting; on (its default) in a
// scene without one.
bool DragNDropSuspendsPan() { return !UIControl::instance || UIControl::DisableCameraDragOnDragNDrop(); }

} // namespace

// ---- main camera, interface test, tower drags ---------------------------------------------------

engine::Camera* CameraControl::InitMainCamera() {
    // The search runs only while the cached reference is empty, so without a main camera each call
    // searches and warns again. Callers must be ready for null.
    if (!mainCam) {
        mainCam = engine::Camera::main();
        if (!mainCam) engine::Log::Warning("Main camera not found");
    }
    return mainCam.get();
}

bool CameraControl::IsCursorOnUI(int inputID) {
    // In a scene without an event system no pointer counts as being on the interface, so drags may
    // begin anywhere.
    if (!engine::FindObjectOfType<engine::ui::EventSystem>()) return false;
    return engine::ui::EventSystem::IsPointerOverUI(inputID);
}

// This sets a flag and does not count: one enabling call ends the suspension however many
// disabling calls came before it.
void CameraControl::DisableScrollCursorDrag() {
    if (instance && DragNDropSuspendsPan()) instance->tempDisableScrollCursorDrag = true;
}

void CameraControl::EnableScrollCursorDrag() {
    if (instance && DragNDropSuspendsPan()) instance->tempDisableScrollCursorDrag = false;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void CameraControl::Awake() {
    thisT = &transform();
    ClaimInstance(instance, *this, IfTaken::Replace);
}

void CameraControl::Start() {
    // The first child replaces any camT set before. Its authored z becomes the starting zoom, so a
    // camera placed at -20 does not glide when the level starts; one outside the zoom limits is
    // drawn in by ZoomStep.
    if (transform().childCount() > 0) camT = transform().GetChild(0);
    if (camT) currentZoom = camT->localPosition().z;
}

void CameraControl::OnDestroy() { ReleaseInstance(instance, *this); }

// A touch device (--touch) takes the touch scheme too, so that pinch and two-finger turns work there.
void CameraControl::Update() {
    if (useTouchInput || engine::Input::touchSupported)
        TouchScheme();
    else
        MouseScheme();
}

// ---- shared steps -------------------------------------------------------------------------------

glm::vec3 CameraControl::DragDelta(const glm::vec3& pointer) {
    // The difference has to be taken before lastMousePos is overwritten.
    mouseDeltaPos = pointer - lastMousePos;
    lastMousePos = pointer;
    return mouseDeltaPos;
}

// Along the rig's yaw only, so panning stays level whatever the pitch; real time, so it pans in pause.
void CameraControl::Pan(float h, float v) {
    float yaw = transform().eulerAngles().y;
    glm::quat level = engine::Math::Euler(0, yaw, 0);
    glm::vec3 step = (level * glm::vec3(1, 0, 0)) * h + (level * glm::vec3(0, 0, 1)) * v;
    // With h = 1 and the default scrollSpeed of 5 the rig moves 5 units per real second.
    transform().SetPosition(transform().position() + step * scrollSpeed * engine::Time::unscaledDeltaTime);
}

void CameraControl::ApplyHorizontalLimit(float h, float v) {
    // With zoom-linked limits the clamp runs even without a pan, because zooming out shrinks the
    // allowed area under a rig that stands still.
    if (!enablePositionLimit || (h == 0 && v == 0 && !linkPanLimitToZoom)) return;
    float extX = 0, extZ = 0;
    if (linkPanLimitToZoom) {
        float range = maxZoomDistance - minZoomDistance;
        // Takes the camera's actual distance and not currentZoom, so the limits change along with
        // the glide.
        float dist = camT ? std::abs(camT->localPosition().z) : minZoomDistance;
        // With zoom limits 8 and 30, a distance of 19 gives t = 11 / 22 = 0.5. An extension of 10
        // then adds 5 on each side, so x may run from -15 to 15 instead of -10 to 10.
        float t = range > 0 ? (dist - minZoomDistance) / range : 0; // one zoom distance: the closest
        extX = limitExtX_ZOut * (1 - t);
        extZ = limitExtZ_ZOut * (1 - t);
    }
    glm::vec3 p = transform().position();
    p.x = Clamp(p.x, minPosX - extX, maxPosX + extX);
    p.z = Clamp(p.z, minPosZ - extZ, maxPosZ + extZ);
    transform().SetPosition(p);
}

void CameraControl::Turn(float pitchDelta, float yawDelta) {
    glm::vec3 e = transform().eulerAngles(); // each in [0, 360)
    // Only the pitch is limited: 80 plus 15 stops at 89. Yaw turns freely, and the roll is set to
    // 0 at each turn.
    float pitch = Clamp(e.x + pitchDelta, minRotateAngle, maxRotateAngle);
    transform().SetEulerAngles(glm::vec3(pitch, e.y + yawDelta, 0));
}

void CameraControl::Zoom(float delta) {
    // Zoom positions are negative, hence the swapped limits: 8 and 30 allow -30 to -8. A positive
    // delta moves closer, as from -20 by 5 to -15.
    currentZoom = Clamp(currentZoom + delta, -maxZoomDistance, -minZoomDistance);
}

// Scaled time: the camera does not glide while the game is paused.
void CameraControl::ZoomStep() {
    if (!camT) return;
    glm::vec3 local = camT->localPosition();
    float dt = engine::Time::deltaTime;
    if (avoidClipping) {
        glm::vec3 from = transform().position();
        // Tests the way to the wanted position, not to where the camera is now. currentZoom is
        // left alone by an obstacle, so the camera returns to the chosen distance once the way is
        // clear.
        glm::vec3 to = transform().TransformPoint(glm::vec3(0, 0, currentZoom));
        float dist = glm::length(to - from);
        engine::RaycastHit hit;
        // The length check comes first, as a ray of no length has no direction.
        hasObstacle = dist > 0 && engine::Physics::Raycast(engine::Ray(from, to - from), hit, dist);
        if (hasObstacle) {
            // Stops short of the obstacle at 85% of its distance: a hit 10 units from the rig puts
            // the camera at z = -8.5.
            float target = -0.85f * glm::length(hit.point - from);
            // The factor 50 makes this quick: a frame of 0.02 s covers the whole way, where the
            // normal glide below covers 8%. The clamp keeps a long frame from overshooting.
            local.z += (target - local.z) * Clamp(50 * dt, 0, 1);
            camT->SetLocalPosition(local);
            return;
        }
    }
    // Clamped here as well as in Zoom, because Start takes the authored distance without checking
    // it.
    currentZoom = Clamp(currentZoom, -maxZoomDistance, -minZoomDistance);
    local.z += (currentZoom - local.z) * Clamp(4 * dt, 0, 1);
    camT->SetLocalPosition(local);
}

// ---- mouse --------------------------------------------------------------------------------------

void CameraControl::MouseRotate() {
    using engine::Input;
    // Only the press is tested against the interface; a turn that has begun goes on when the
    // pointer crosses it.
    if (Input::GetMouseButtonDown(1) && !IsCursorOnUI(engine::ui::EventSystem::MousePointer)) {
        dragRotating = true;
        lastMousePos = Input::mousePosition();
    }
    if (!(dragRotating && Input::GetMouseButton(1))) {
        dragRotating = false;
        return;
    }
    glm::vec3 d = DragDelta(Input::mousePosition());
    // At rotateSpeed 1, a motion of 10 pixels along positive y lowers the pitch by 10 degrees. On
    // the frame of the press the motion is 0.
    if (d.x != 0 || d.y != 0) Turn(-rotateSpeed * d.y, rotateSpeed * d.x);
}

void CameraControl::MouseScheme() {
    using engine::Input;
    if (enableRotate) MouseRotate();

    bool dragPan = scrollCursorDrag && !tempDisableScrollCursorDrag;
    if (!dragPan) dragScrolling = false; // a pan resumed later starts afresh, without a jump
    if (scrollSpeed != 0 && (scrollKey || dragPan || scrollCursorOnEdge)) {
        // The three inputs are not added up. A drag overwrites what the keys gave, and a screen
        // edge then overwrites the axis it concerns.
        float h = 0, v = 0;
        if (scrollKey) {
            h = Input::GetAxis("Horizontal");
            v = Input::GetAxis("Vertical");
        }
        if (dragPan) {
            if (Input::GetMouseButtonDown(0) && !IsCursorOnUI(engine::ui::EventSystem::MousePointer)) {
                dragScrolling = true;
                lastMousePos = Input::mousePosition();
            }
            if (dragScrolling && Input::GetMouseButton(0)) {
                glm::vec3 d = DragDelta(Input::mousePosition());
                // Negated so that the rig moves against the pointer, as if the ground were being
                // pulled along: 10 pixels to the right give h = -1.
                h = -0.1f * d.x;
                v = -0.1f * d.y;
            } else {
                dragScrolling = false;
            }
        }
        if (scrollCursorOnEdge) {
            glm::vec3 p = Input::mousePosition();
            // On a screen 1920 wide with a threshold of 10, x from 1910 upwards pans right and x
            // up to 10 pans left.
            if (p.x >= engine::Screen::width - scrollCursorOnEdgeTH)
                h = 1;
            else if (p.x <= scrollCursorOnEdgeTH)
                h = -1;
            if (p.y >= engine::Screen::height - scrollCursorOnEdgeTH)
                v = 1;
            else if (p.y <= scrollCursorOnEdgeTH)
                v = -1;
        }
        Pan(h, v);
        ApplyHorizontalLimit(h, v);
    }

    if (enableZoom) {
        float w = Input::GetAxis("Mouse ScrollWheel");
        if (w != 0) Zoom(w * zoomSpeed);
        // Runs without wheel motion too, to finish a glide begun earlier.
        ZoomStep();
    }
}

// ---- touch --------------------------------------------------------------------------------------

void CameraControl::TouchScheme() {
    using engine::Input;
    int count = Input::touchCount();

    if (!(scrollCursorDrag && !tempDisableScrollCursorDrag && scrollSpeed != 0)) {
        dragScrolling = false;
    } else {
        float h = 0, v = 0;
        if (count == 1) {
            engine::Touch t = Input::GetTouch(0);
            glm::vec3 pos(t.position, 0.0f);
            if (t.phase == engine::TouchPhase::Began && !IsCursorOnUI(t.fingerId)) {
                dragScrolling = true;
                lastMousePos = pos;
            }
            // On the frame a finger lands the delta is 0, since lastMousePos was just set. A
            // finger that landed on the interface never sets dragScrolling, so its later motion
            // pans nothing.
            if (dragScrolling && !Ends(t.phase)) {
                glm::vec3 d = DragDelta(pos);
                h = -0.1f * d.x;
                v = -0.1f * d.y;
                Pan(h, v);
            } else {
                dragScrolling = false;
            }
        } else {
            dragScrolling = false;
        }
        // Called with zeros as well, so that zoom-linked limits keep holding while two fingers
        // pinch.
        ApplyHorizontalLimit(h, v);
    }

    if (count == 2) {
        engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
        glm::vec2 d0 = t0.deltaPosition, d1 = t1.deltaPosition;
        bool bothMove = glm::length(d0) > 0 && glm::length(d1) > 0;
        if (enableZoom && bothMove) {
            // Taking each finger's motion off its position gives their previous distance: fingers
            // now at 100 and 300 that moved by -10 and 10 were 180 apart and are 200 apart.
            float before = glm::length((t0.position - d0) - (t1.position - d1));
            float after = glm::length(t0.position - t1.position);
            if (before != after) Zoom((before - after) * zoomSpeed * 0.1f);
        }
        if (enableRotate) {
            // Only the directions count, not the speed. Two fingers moving the same way along x
            // turn the yaw by 0.5 * 2 * rotateSpeed, while opposite motions cancel out, so a
            // straight pinch does not turn the rig.
            glm::vec2 a = UnitOrZero(d0), b = UnitOrZero(d1);
            Turn(-0.5f * (a.y + b.y) * rotateSpeed, 0.5f * (a.x + b.x) * rotateSpeed);
        }
    }
    if (enableZoom) ZoomStep();
}

void CameraControl::ResetForTests() {
    instance.Reset();
    mainCam.Reset();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kCameraControlRegistration{
    engine::ComponentRegistry::Register<Zelvorn::CameraControl>};
static const Zelvorn::StaticReset kCameraControlReset{Zelvorn::CameraControl::ResetForTests};
