/*
 * Scrolls the level strip and answers which level is centred and which scene it opens. Start
 * builds one table entry per child for position, frame and unlock, all under the child's index. In
 * each update ReadInput turns a press into a drag and a release into a snap, then Move shifts
 * targetPosition and glides the strip towards it. GetCurrentLevelIndex goes by where the strip
 * really is, not by its target.
 */
#include "game/menu/MenuLevels.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Screen.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/menu/Difficulty.hpp"
#include "game/menu/MenuLevelScene.hpp"
#include "game/menu/UnlockStarsNeeded.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

MenuPointer MenuPointer::Read() {
    MenuPointer p;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        p.down = t.phase == engine::TouchPhase::Began;
        // A cancelled touch counts as a release, or a drag would stay open after it.
        p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        p.position = t.position;
        return p;
    }
    p.down = engine::Input::GetMouseButtonDown(0);
    p.up = engine::Input::GetMouseButtonUp(0);
    p.position = glm::vec2(engine::Input::mousePosition());
    return p;
}

void MenuLevels::Start() {
    engine::Time::timeScale = 1;

    mainCamera = engine::Camera::main();
    // Returning here, or below for a strip without children, leaves levelPositionsX empty, so
    // Ready stays false and Update does nothing.
    if (!mainCamera) {
        engine::Log::Error("MenuLevels: no main camera found in the scene; the level strip stays still.");
        return;
    }

    if (Difficulty* button = engine::FindObjectOfType<Difficulty>()) {
        if (engine::Transform* parent = button->transform().parent()) difficultyPanel = &parent->gameObject();
    }
    if (!difficultyPanel)
        engine::Log::Warning("MenuLevels could not find a difficulty button to locate the panel.");

    const int count = transform().childCount();
    if (count == 0) {
        engine::Log::Warning("MenuLevels: the strip has no level objects to scroll.");
        return;
    }

    // levelFrames is filled with nulls first and levelUnlocks gains its entry before the continue
    // below, so a level without a "Frame" keeps all three tables in step.
    levelPositionsX.assign(static_cast<std::size_t>(count), 0.0f);
    levelFrames.assign(static_cast<std::size_t>(count), nullptr);
    levelUnlocks.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& level = transform().GetChild(i)->gameObject();
        // The strip's x that centres child i: with a spacing of 6, child 2 is centred at -12.
        levelPositionsX[static_cast<std::size_t>(i)] = -static_cast<float>(i) * levelSpacing;
        levelUnlocks.emplace_back(level.GetComponentInChildren<UnlockStarsNeeded>(true));
        engine::Transform* frame = level.transform().Find("Frame");
        if (!frame) {
            engine::Log::Warning("Could not find a child object named 'frame' on Level " + std::to_string(i) +
                                 ".");
            continue;
        }
        levelFrames[static_cast<std::size_t>(i)] = frame->gameObject().GetComponent<engine::SpriteRenderer>();
        if (!levelFrames[static_cast<std::size_t>(i)])
            engine::Log::Warning("The 'Frame' object of Level " + std::to_string(i) +
                                 " has no sprite renderer.");
    }

    // Five levels at spacing 6 give a range of -24 to 0.
    minX = -static_cast<float>(count - 1) * levelSpacing;
    maxX = 0;
    // The target starts at the present position, so nothing moves before input; Move also takes y
    // and z from it and so holds them.
    targetPosition = transform().position();
    ApplyGlow(0);
}

void MenuLevels::Update() {
    if (!Ready()) return;
    ReadInput();
    Move();
}

glm::vec3 MenuLevels::WorldPoint(glm::vec2 screenPoint) const {
    // ScreenToWorldPoint needs a depth; the distance to the strip along z puts the point on the
    // strip's plane.
    const float depth = std::abs(mainCamera->transform().position().z - transform().position().z);
    return mainCamera->ScreenToWorldPoint(glm::vec3(screenPoint, depth));
}

void MenuLevels::ReadInput() {
    const MenuPointer pointer = MenuPointer::Read();
    if (pointer.down) {
        const glm::vec3 world = WorldPoint(pointer.position);
        if (world.y > worldLowY && world.y < worldHighY) {
            isDragging = true;
            lastMousePosition = glm::vec3(pointer.position, 0.0f);
            pressPosition_ = pointer.position;
            // The panel is hidden for the length of the drag; the snap on release calls ApplyGlow,
            // which decides whether it returns.
            if (difficultyPanel) difficultyPanel->SetActive(false);
        }
    }
    if (pointer.up && isDragging) {
        isDragging = false;
        // On a screen 1920 pixels wide a tap may move up to 19.2 pixels.
        const float slop = kTapSlop * static_cast<float>(std::max(1, engine::Screen::width));
        const int tapped =
            glm::distance(pointer.position, pressPosition_) <= slop ? CardAt(pointer.position) : -1;
        if (tapped >= 0)
            SnapTo(tapped);
        else
            Snap();
    }
}

// The level whose card lies under a screen point: the child nearest to it along the strip (the lower
// one on a tie), within half a spacing; -1 for none.
int MenuLevels::CardAt(glm::vec2 screenPoint) const {
    const float x = WorldPoint(screenPoint).x;
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        // Live positions are compared, since the strip may still be gliding when the tap ends.
        const float d = std::abs(transform().GetChild(i)->position().x - x);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best >= 0 && bestDistance <= levelSpacing * 0.5f ? best : -1;
}

void MenuLevels::Move() {
    if (isDragging) {
        const glm::vec2 pointer = MenuPointer::Read().position;
        const float width = static_cast<float>(std::max(1, engine::Screen::width));
        // Moves by the pointer's travel since the last update: 960 of 1920 pixels at sensitivity
        // 1.2 and spacing 6 gives 3.6 units.
        targetPosition.x += dragSensitivity * levelSpacing * (pointer.x - lastMousePosition.x) / width;
        lastMousePosition = glm::vec3(pointer, 0.0f);
    }
    targetPosition.x = std::clamp(targetPosition.x, minX, maxX);
    const glm::vec3 pos = transform().position();
    // Fraction of the gap closed this frame: 0.02 seconds at snapSpeed 10 closes 0.2 of it. The
    // upper bound keeps a long frame from overshooting.
    const float t = std::clamp(engine::Time::deltaTime * snapSpeed, 0.0f, 1.0f);
    transform().SetPosition(pos + (targetPosition - pos) * t);
}

void MenuLevels::Snap() { SnapTo(GetCurrentLevelIndex()); }

void MenuLevels::SnapTo(int index) {
    // The index is not checked here and must lie within levelPositionsX.
    targetPosition.x = levelPositionsX[static_cast<std::size_t>(index)];
    ApplyGlow(index);
}

int MenuLevels::GetCurrentLevelIndex() const {
    const float x = transform().position().x;
    int best = 0;
    for (int i = 1; i < static_cast<int>(levelPositionsX.size()); ++i) {
        // At x -7 with spacing 6, the distances are 7 for index 0 and 1 for index 1, so 1 is taken
        // over 0.
        if (std::abs(levelPositionsX[static_cast<std::size_t>(i)] - x) <
            std::abs(levelPositionsX[static_cast<std::size_t>(best)] - x))
            best = i;
    }
    return best;
}

std::string MenuLevels::GetSceneName(int index) const {
    if (index >= 0 && index < transform().childCount()) {
        const auto* named = transform().GetChild(index)->gameObject().GetComponent<MenuLevelScene>();
        if (named && !named->sceneName.empty()) return named->sceneName;
    }
    // An index outside the strip still gets a name: 5 gives "level_6".
    return "level_" + std::to_string(index + 1);
}

void MenuLevels::ApplyGlow(int index) {
    for (std::size_t i = 0; i < levelFrames.size(); ++i) {
        if (levelFrames[i]) levelFrames[i]->color = static_cast<int>(i) == index ? glowColor : defaultColor;
    }
    if (!difficultyPanel) return;
    // A level without an UnlockStarsNeeded counts as locked and keeps the panel hidden.
    const bool unlocked = index >= 0 && static_cast<std::size_t>(index) < levelUnlocks.size() &&
                          levelUnlocks[static_cast<std::size_t>(index)] &&
                          levelUnlocks[static_cast<std::size_t>(index)]->IsUnlocked();
    difficultyPanel->SetActive(unlocked);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kMenuLevelsRegistration{
    engine::ComponentRegistry::Register<Zelvorn::MenuLevels>};
