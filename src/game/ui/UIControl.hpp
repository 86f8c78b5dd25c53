// UIControl: decides which part gets each pointer event on the playing field (selection, build
// point, ability target) and holds the interface options the other interface parts ask about. One
// per scene, reached through static queries on `instance`.
//
// Choice: a release is judged by what lies under the point where the pointer lifts (as tower drags
// are), so a drag from an ability button onto the field places the ability; a tap on a button still
// never fires one, as its lift point is the button.
//
// The panels it drives (build buttons, tower panel, ability buttons, game-over screen) plug into
// `panels` when they start and unplug in their destroy hook; an unplugged slot does nothing, so the
// input control works in a scene without them.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <functional>
#include <glm/glm.hpp>

namespace Zelvorn {

struct Ability;
class UnitTower;
struct SelectInfo;

class UIControl : public engine::Component {
    ENGINE_COMPONENT(UIControl)
public:
    enum class _BuildMode { PointNBuild = 0, DragNDrop = 1 };
    enum class _TargetMode { DragNDrop = 0, SelectNDeploy = 1 };

    static constexpr float kDefaultReferenceWidth = 1366;

    bool isGameScene = true;
    bool touchMode = false;
    _BuildMode buildMode = _BuildMode::PointNBuild;
    bool disableCameraDragOnDragNDrop = true;
    glm::vec2 dragNDropOffset{0.0f}; // screen pixels
    bool usePieMenuForBuild = false;
    _TargetMode targetMode = _TargetMode::DragNDrop;
    bool alwaysShowHPOverlay = false;
    bool showTextOverlay = false;
    float scaleReferenceWidth = kDefaultReferenceWidth;

    static inline engine::Ref<UIControl> instance;
    static inline int pendingAbilityIdx = -1;

    // What the input control asks of the interface panels.
    struct Panels {
        std::function<void(const SelectInfo&)> showBuildButtons;
        std::function<void()> hideBuildButtons;
        std::function<bool()> buildButtonsActive;
        std::function<void(UnitTower&)> showTowerPanel;
        std::function<void()> hideTowerPanel;
        std::function<void()> clearAbilityButtons;
        std::function<void(UnitTower&)> newBuildable;
        std::function<void(int, UnitTower&)> replaceBuildable;
        std::function<void(Ability&)> newAbility;
        std::function<void(bool)> showGameOver;
    };
    static inline Panels panels;

    template <class Ar> void Fields(Ar& ar) {
        ar("isGameScene", isGameScene);
        ar("touchMode", touchMode);
        ar("buildMode", buildMode);
        ar("disableCameraDragOnDragNDrop", disableCameraDragOnDragNDrop);
        ar("dragNDropOffset", dragNDropOffset);
        ar("usePieMenuForBuild", usePieMenuForBuild);
        ar("targetMode", targetMode);
        ar("alwaysShowHPOverlay", alwaysShowHPOverlay);
        ar("showTextOverlay", showTextOverlay);
        ar("scaleReferenceWidth", scaleReferenceWidth);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // queries; the guarded ones answer false (or the default width) without an instance
    static bool IsGameScene();
    static bool InTouchMode();
    static float GetScaleReferenceWidth();
    static bool UsePointNBuildMode();
    static bool UseDragNDropMode();
    static bool DisableCameraDragOnDragNDrop();
    static bool UsePieMenuForBuild();
    static bool UseDragNDropTgtMode();
    static bool UseSelectNDeployTgtMode();
    static bool AlwaysShowHPOverlay();
    static bool ShowTextOverlay();
    static int GetPendingAbilityIdx() { return pendingAbilityIdx; }
    static bool InTargetSelectionMode();

    // ability hand-off from the ability buttons
    static void SelectAbility(int idx);
    static void ClearSelectedAbility();

    // hooks the load screen calls; nothing to do yet
    static void BlurFadeIn() {}
    static void BlurFadeOut() {}

    static void ResetForTests();

private:
    static UIControl* Live();
    static UIControl& Required();

    void OnCursorDown(const glm::vec3& pointer);
    static void OnCursorDownAbilityTargetMode(const glm::vec3& pointer, int idx);
    static void HideBuildButtons();
    static void HideTowerPanel();
    static void ClearAbilityButtons();
    void HoverBuildPoint(const glm::vec3& pointer);
    engine::Routine SelectAbilityAfterRelease(int idx);

    // event forwarding
    void OnNewBuildable(UnitTower& tower);
    void OnNewAbility(Ability& ability);
    void OnGameOver(bool playerWon);
    void OnReplaceBuildable(int idx, UnitTower& tower);
};

} // namespace Zelvorn
