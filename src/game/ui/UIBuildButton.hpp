// UIBuildButton: the tower build buttons, one cloned from the scene's template per buildable tower.
// Point-and-build: the panel opens for a tapped build point and offers the towers buildable there,
// in a row or as a pie around the point. Drag-and-drop: the bar is always shown and a press starts
// a tower drag.
//
// Choices: in drag-and-drop mode the drag starts on the press with the mouse as with a finger, so
// press, drag and release builds. A press is ignored in the frame the panel was shown by frame count,
// not game time, so it holds while the game is paused; a greyed-out tower is refused by the press
// itself as well as by its button's state, since a drag-and-drop press acts on pointer-down where
// the engine button's state is not consulted. An unaffordable tower's cost is dimmed and its lock
// (greyed out) shown, so neither is told by colour alone.
// Keys: 1 to 9 press the first nine buttons shown (as a tap on the button does), while the bar is
// shown and no screen holds the game frozen.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/ui/UIObject.hpp"
#include "game/ui/UIScreen.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zelvorn {

class UnitTower;
struct SelectInfo;

class UIBuildButton : public UIScreen {
    ENGINE_COMPONENT(UIBuildButton)
public:
    static constexpr float kFadeDuration = 0.25f;
    static constexpr float kDimmedCostAlpha = 0.45f;

    engine::Ref<engine::ui::HorizontalLayoutGroup> buttonLayoutGroup;
    std::vector<UIButton> buildButtons;
    std::vector<engine::Ref<engine::ui::Image>> lockImages;
    engine::Ref<engine::GameObject> buttonPrefab; // the template button, kept hidden
    std::vector<engine::Ref<UnitTower>> buildableList;
    std::shared_ptr<SelectInfo> sInfo; // the build point served (point-and-build)
    static inline engine::Ref<UIBuildButton> instance;
    int touchModeButtonIdx = -1;
    std::int64_t showFrame = -1; // the frame the panel was last shown

    template <class Ar> void Fields(Ar& ar) {
        ar("buttonLayoutGroup", buttonLayoutGroup);
        ar("buttonPrefab", buttonPrefab);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void NewBuildable(UnitTower& tower);
    static void ReplaceBuildable(int idx, UnitTower& tower);
    static void Show(const SelectInfo& info, bool instant = false);
    static void Hide(bool instant = false);
    static bool IsActive();

    void OnBuildButton(int idx);
    void OnHoverBuildButton(engine::GameObject* butObj);
    void OnExitBuildButton(engine::GameObject* butObj);

    // The tower button `idx` stands for now: the build point's list in point-and-build, else the
    // level's buildable list. None past the end.
    UnitTower* TowerAt(int idx) const;
    void UpdateBuildButtonStatus();

    static void ResetForTests() { instance.Reset(); }

private:
    void ReadNumberKeys();
    bool started_ = false;
    void AddButton(int idx, UnitTower* tower);
    void SetButtonTower(int idx, UnitTower* tower);
    void ClearTouchSelection();
    void PlacePieButtons();
    void OnRscChanged(const std::vector<int>& list);
    void OnNewTower(UnitTower* tower);
};

} // namespace Zelvorn
