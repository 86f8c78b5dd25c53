// UIPauseScreen: the in-level pause menu - resume, restart, load a saved wave, main menu, quit and the
// two volume sliders. Showing it freezes game time; hiding it gives the time back.
// Choice: Quit ends the game, as the menu's Quit does (Main Menu already leaves the level for the
// menu); the level is left unfinished, its saves of cleared waves kept.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Slider.hpp"
#include "game/ui/UIScreen.hpp"

namespace Zelvorn {

class UIPauseScreen : public UIScreen {
    ENGINE_COMPONENT(UIPauseScreen)
public:
    engine::Ref<engine::ui::Slider> sliderVolumeSFX; // optional
    engine::Ref<engine::ui::Slider> sliderVolumeUI;  // optional
    UIButton buttonClose;
    UIButton buttonRestart;
    UIButton buttonLoad;
    UIButton buttonMainMenu;
    UIButton buttonQuit;
    float cachedTimeScale = 1;

    // The buttons' objects as the scene names them.
    engine::Ref<engine::GameObject> buttonCloseObj;
    engine::Ref<engine::GameObject> buttonRestartObj;
    engine::Ref<engine::GameObject> buttonLoadObj;
    engine::Ref<engine::GameObject> buttonMainMenuObj;
    engine::Ref<engine::GameObject> buttonQuitObj;

    static inline engine::Ref<UIPauseScreen> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("sliderVolumeSFX", sliderVolumeSFX);
        ar("sliderVolumeUI", sliderVolumeUI);
        ar("buttonClose", buttonCloseObj);
        ar("buttonRestart", buttonRestartObj);
        ar("buttonLoad", buttonLoadObj);
        ar("buttonMainMenu", buttonMainMenuObj);
        ar("buttonQuit", buttonQuitObj);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void _Show(float duration) override;
    void _Hide(float duration) override;

    static void Show();
    static void Hide();
    static bool IsActive();

    static void ResetForTests() { instance.Reset(); }
};

} // namespace Zelvorn
