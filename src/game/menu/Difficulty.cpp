/*
 * Turns pointer input on a menu button into a level load. Update reads the pointer and passes
 * press, leave and release to the handlers; OnRelease stores the choice and either loads at once
 * or hands over to TutorialRoutine, and both ways end in LoadSelectedLevel. Awake records the
 * colour and scale that ResetLook puts back. The static tutorial flag is shared by all buttons and
 * blocks their presses while one tutorial runs.
 */
#include "game/menu/Difficulty.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameSettings.hpp"
#include "game/menu/MenuLevels.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Zelvorn {

void Difficulty::Awake() {
    // The flag is static and outlives the scene, so a menu opened again has to clear it.
    isAnyTutorialActive = false;
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (spriteRenderer) originalColor = spriteRenderer->color;
    originalScale = transform().localScale();
    menuLevels = engine::FindObjectOfType<MenuLevels>(true);

    const std::string name = "'" + gameObject().name + "'";
    if (!menuLevels)
        engine::Log::Error("Difficulty script could not find the MenuLevels script in the scene!");
    if (!spriteRenderer) engine::Log::Error("Difficulty: button " + name + " has no sprite renderer.");
    if (!tutorialObject)
        engine::Log::Error("Difficulty: button " + name + " has no tutorial object assigned.");
}

void Difficulty::Start() {
    if (tutorialObject) tutorialObject->SetActive(false);
}

void Difficulty::Update() {
    const MenuPointer pointer = MenuPointer::Read();
    const bool over = PointerOver(pointer.position);
    if (pointer.down && over) OnPress();
    // Leaving restores the look but keeps pressed_, so a press that slides off and back still
    // counts on release; a release anywhere ends it.
    if (pointerOver_ && !over) OnLeave();
    pointerOver_ = over;
    if (pointer.up) {
        if (pressed_ && over) OnRelease();
        pressed_ = false;
    }
    // canClickToLoad is set only on the button that ran the tutorial, and the press may land
    // anywhere, not just on it.
    if (canClickToLoad && pointer.down) LoadSelectedLevel();
}

bool Difficulty::PointerOver(glm::vec2 screenPoint) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec3(screenPoint, 0.0f)), hit)) return false;
    return hit.transform && hit.transform->IsChildOf(transform());
}

void Difficulty::OnPress() {
    pressed_ = true;
    if (isAnyTutorialActive) return;
    transform().SetLocalScale(originalScale * pressScale);
    if (spriteRenderer) spriteRenderer->color = pressColor;
}

void Difficulty::OnLeave() { ResetLook(); }

void Difficulty::ResetLook() {
    transform().SetLocalScale(originalScale);
    if (spriteRenderer) spriteRenderer->color = originalColor;
}

void Difficulty::OnRelease() {
    if (isAnyTutorialActive) return;
    ResetLook();
    GameSettings::Choice choice;
    if (!GameSettings::ChoiceForName(gameObject().name, choice)) {
        engine::Log::Error("Difficulty: button '" + gameObject().name +
                           "' names no difficulty (Easy, Medium or Hard); the press is ignored.");
        return;
    }
    if (menuLevels && menuLevels->GetCurrentLevelIndex() == 0) {
        StartRoutine(TutorialRoutine(choice.multiplier, choice.difficulty));
        return;
    }
    GameSettings::Difficulty = choice.difficulty;
    GameSettings::DifficultyMultiplier = choice.multiplier;
    LoadSelectedLevel();
}

void Difficulty::LoadSelectedLevel() {
    if (!menuLevels) {
        engine::Log::Error("Cannot load level because the MenuLevels reference is not set!");
        return;
    }
    engine::SceneManager::LoadScene(menuLevels->GetSceneName(menuLevels->GetCurrentLevelIndex()));
}

engine::Routine Difficulty::TutorialRoutine(float multiplier, int difficulty) {
    isAnyTutorialActive = true;
    GameSettings::DifficultyMultiplier = multiplier;
    GameSettings::Difficulty = difficulty;
    // LoadSelectedLevel works out the level from the strip's position at load time, so the strip
    // is switched off until then.
    if (menuLevels) menuLevels->SetEnabled(false);

    if (tutorialObject) {
        tutorialObject->SetActive(true);
        engine::Transform& t = tutorialObject->transform();
        const glm::vec3 start = t.position();
        const glm::vec3 end(0.0f);
        const float journey = glm::distance(start, end);
        const float startTime = engine::Time::time;
        // The object may be destroyed while the routine waits for a frame, so the reference is
        // tested on each pass. An object already within 0.01 of the end skips the loop, which also
        // keeps a journey of 0 out of the division.
        while (tutorialObject && glm::distance(tutorialObject->transform().position(), end) > 0.01f) {
            // Share of the way done: 1 second at speed 5 over a journey of 10 gives 0.5.
            // slideSpeed must be above 0 for the loop to reach its end.
            const float covered = (engine::Time::time - startTime) * slideSpeed / journey;
            tutorialObject->transform().SetPosition(glm::mix(start, end, std::clamp(covered, 0.0f, 1.0f)));
            co_await engine::NextFrame{};
        }
        if (tutorialObject) tutorialObject->transform().SetPosition(end);
    }
    // Set before the wait, so the player may load early; with no press the level loads after 3
    // seconds.
    canClickToLoad = true;
    co_await engine::Seconds{3};
    LoadSelectedLevel();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kDifficultyRegistration{
    engine::ComponentRegistry::Register<Zelvorn::Difficulty>};
static const Zelvorn::StaticReset kDifficultyReset{Zelvorn::Difficulty::ResetForTests};
