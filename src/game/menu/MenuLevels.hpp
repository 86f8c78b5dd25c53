// MenuLevels: the menu's level strip. Each child of its object is one level (child i is level i + 1);
// the player drags the strip sideways and on release it glides to the nearest level, whose "Frame"
// glows, and the difficulty panel shows while that level is unlocked by stars.
// Choices: a level child may carry a MenuLevelScene naming the scene it opens; without one it opens
// "level_{i+1}". The pointer is the mouse, or the first finger while a touch is down. A press and
// release that moves less than kTapSlop of the screen width is a tap: the strip glides to the card
// under it, so any card can be chosen without dragging.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace Zelvorn {

class UnlockStarsNeeded;

// The primary pointer of one frame: pressed, released, and where it is (screen pixels).
struct MenuPointer {
    bool down = false;
    bool up = false;
    glm::vec2 position{0.0f};

    static MenuPointer Read();
};

class MenuLevels : public engine::Component {
    ENGINE_COMPONENT(MenuLevels)
public:
    static constexpr float kTapSlop = 0.01f; // fraction of the screen width

    // layout and feel
    float levelSpacing = 6;
    float snapSpeed = 10; // fraction of the remaining distance per second
    float dragSensitivity = 1.2f;
    float worldHighY = 5; // presses strictly between worldLowY and worldHighY start a drag
    float worldLowY = -5;
    glm::vec4 glowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    glm::vec4 defaultColor{1.0f};

    // found or built at start
    engine::Ref<engine::GameObject> difficultyPanel;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 lastMousePosition{0.0f};
    bool isDragging = false;
    std::vector<float> levelPositionsX;
    float minX = 0;
    float maxX = 0;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::SpriteRenderer>> levelFrames;
    std::vector<engine::Ref<UnlockStarsNeeded>> levelUnlocks;

    template <class Ar> void Fields(Ar& ar) {
        ar("levelSpacing", levelSpacing);
        ar("snapSpeed", snapSpeed);
        ar("dragSensitivity", dragSensitivity);
        ar("worldHighY", worldHighY);
        ar("worldLowY", worldLowY);
        ar("glowColor", glowColor);
        ar("defaultColor", defaultColor);
    }

    void Start() override;
    void Update() override;

    // The level whose position is nearest to the strip's x; the lower index on a tie.
    int GetCurrentLevelIndex() const;
    // The scene the level at `index` opens: its MenuLevelScene's name, else "level_{index+1}".
    std::string GetSceneName(int index) const;

private:
    bool Ready() const { return mainCamera && !levelPositionsX.empty(); }
    void ReadInput();
    void Move();
    void Snap();
    void SnapTo(int index);
    glm::vec3 WorldPoint(glm::vec2 screenPoint) const;
    int CardAt(glm::vec2 screenPoint) const;
    void ApplyGlow(int index);

    glm::vec2 pressPosition_{0.0f};
};

} // namespace Zelvorn
