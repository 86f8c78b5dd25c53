// Difficulty: one difficulty button of the menu, named "Easy", "Medium" or "Hard". A press on its
// collider dims and shrinks it; a release over it stores the difficulty in GameSettings and loads the
// centred level, after the tutorial picture on the first level. A button of another name ignores the
// release with an error naming it, so no run starts at difficulty 0 with creeps of no hit points.
// Pointer hits are rays from the main camera against the button's collider.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace Zelvorn {

class MenuLevels;

class Difficulty : public engine::Component {
    ENGINE_COMPONENT(Difficulty)
public:
    glm::vec4 pressColor{0.8f, 0.8f, 0.8f, 1.0f};
    float pressScale = 0.95f;
    engine::Ref<engine::GameObject> tutorialObject;
    float slideSpeed = 5; // world units per second

    engine::Ref<MenuLevels> menuLevels;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    glm::vec4 originalColor{1.0f};
    glm::vec3 originalScale{1.0f};
    bool canClickToLoad = false;

    // A tutorial is running: every button ignores presses until the next menu start-up.
    static inline bool isAnyTutorialActive = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("pressColor", pressColor);
        ar("pressScale", pressScale);
        ar("tutorialObject", tutorialObject);
        ar("slideSpeed", slideSpeed);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Loads the scene of the centred level.
    void LoadSelectedLevel();

    static void ResetForTests() { isAnyTutorialActive = false; }

private:
    bool PointerOver(glm::vec2 screenPoint) const;
    void OnPress();
    void OnLeave();
    void OnRelease();
    void ResetLook();
    engine::Routine TutorialRoutine(float multiplier, int difficulty);

    bool pointerOver_ = false; // the pointer was over the collider last frame
    bool pressed_ = false;     // the current press went down on this button
};

} // namespace Zelvorn
