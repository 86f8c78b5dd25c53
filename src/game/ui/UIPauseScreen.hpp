// UIPauseScreen: the in-level pause menu - resume, restart, load a saved wave, main menu and the
// two volume sliders. Showing it freezes game time; hiding it gives the time back.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "game/ui/UIScreen.hpp"

namespace Zelvorn {

class UIPauseScreen : public UIScreen {
    ENGINE_COMPONENT(UIPauseScreen)
public:
    engine::Ref<engine::ui::Slider> sliderVolumeSFX; // optional
    engine::Ref<engine::ui::Slider> sliderVolumeUI;  // optional
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Button> buttonRestart;
    engine::Ref<engine::ui::Button> buttonLoad;
    engine::Ref<engine::ui::Button> buttonMainMenu;
    float cachedTimeScale = 1;

    static inline engine::Ref<UIPauseScreen> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("sliderVolumeSFX", sliderVolumeSFX);
        ar("sliderVolumeUI", sliderVolumeUI);
        ar("buttonClose", buttonClose);
        ar("buttonRestart", buttonRestart);
        ar("buttonLoad", buttonLoad);
        ar("buttonMainMenu", buttonMainMenu);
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
