// UISettingsScreen: the player's settings - interface size (1x, 1.25x, 1.5x), the colour-safe
// palette, floating damage numbers on or off, and the two volumes - opened from the menu and from
// the pause screen by the buttons it lists in `openButtons`, and kept in the preference store
// (PlayerSettings, AudioManager). Each choice is a row of buttons; the chosen one shows its frame
// ("Highlight") and a tick, not colour alone. It does not stop the game itself: it opens over the
// menu or over the pause screen, which already has.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Slider.hpp"
#include "game/ui/UIScreen.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

class UISettingsScreen : public UIScreen {
    ENGINE_COMPONENT(UISettingsScreen)
public:
    std::vector<engine::Ref<engine::GameObject>> openButtons;         // elsewhere: they open this screen
    std::vector<engine::Ref<engine::GameObject>> sizeButtons;         // one per offered interface size
    std::vector<engine::Ref<engine::GameObject>> paletteButtons;      // standard, colour-safe
    std::vector<engine::Ref<engine::GameObject>> damageNumberButtons; // on, off
    engine::Ref<engine::ui::Slider> sliderVolumeSFX;
    engine::Ref<engine::ui::Slider> sliderVolumeUI;
    engine::Ref<engine::GameObject> buttonCloseObj;

    static inline engine::Ref<UISettingsScreen> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("openButtons", openButtons);
        ar("sizeButtons", sizeButtons);
        ar("paletteButtons", paletteButtons);
        ar("damageNumberButtons", damageNumberButtons);
        ar("sliderVolumeSFX", sliderVolumeSFX);
        ar("sliderVolumeUI", sliderVolumeUI);
        ar("buttonClose", buttonCloseObj);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void _Show(float duration) override;

    static void Show();
    static void Hide();
    static bool IsActive();

    static void ResetForTests() { instance.Reset(); }

private:
    struct Choice {
        UIButton button;
        std::string caption;
    };
    std::vector<Choice> sizeChoices_, paletteChoices_, damageNumberChoices_;

    std::vector<Choice> WireChoices(const std::vector<engine::Ref<engine::GameObject>>& objs,
                                    const char* what, void (*choose)(int));
    void Refresh();
};

} // namespace Zelvorn
