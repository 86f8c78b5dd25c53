/*
 * Lets the player pick interface size, palette and damage numbers from rows of buttons, and set
 * two volumes with sliders. Each row's click writes to PlayerSettings by button position and then
 * calls Refresh, which reads the stored values back and marks the chosen button. Start records the
 * plain captions that Refresh builds on, so it has to run before the first Show. The screen takes
 * no freeze of its own.
 */
#include "game/ui/UISettingsScreen.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

namespace {

// The size buttons must follow the order of kInterfaceSizes and not outnumber it, as the position
// is used as the index without a check here.
void ChooseInterfaceSize(int i) {
    PlayerSettings::SetInterfaceSize(PlayerSettings::kInterfaceSizes[static_cast<std::size_t>(i)]);
}
// The second palette button turns the colour-safe palette on, whereas for damage numbers the first
// button means on. Refresh applies the same mapping in reverse.
void ChoosePalette(int i) { PlayerSettings::SetColourSafe(i == 1); }
void ChooseDamageNumbers(int i) { PlayerSettings::SetDamageNumbers(i == 0); }

int ChosenInterfaceSize() {
    const auto& sizes = PlayerSettings::kInterfaceSizes;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == PlayerSettings::InterfaceSize()) return static_cast<int>(i);
    // A stored size that equals none of the listed ones is shown as the first.
    return 0;
}

} // namespace

void UISettingsScreen::Awake() {
    UIScreen::Awake();
    ClaimInstance(instance, *this, IfTaken::Replace);
}

std::vector<UISettingsScreen::Choice> UISettingsScreen::WireChoices(
    const std::vector<engine::Ref<engine::GameObject>>& objs, const char* what, void (*choose)(int)) {
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        const int idx = static_cast<int>(i);
        // The index is captured by value, so each button keeps its own after the loop moves on.
        UIButton b = Wire(objs[i].get(), what, [this, choose, idx] {
            choose(idx);
            Refresh();
        });
        // The caption is saved before any tick is added; Refresh starts from this copy each time,
        // so ticks never pile up.
        const std::string caption = b.label ? b.label->text : std::string();
        // A missing button object still gets an entry, which keeps positions in step with the
        // option indices.
        choices.push_back({b, caption});
    }
    return choices;
}

void UISettingsScreen::Start() {
    // The returned wrappers can be dropped, since the click action is attached inside Wire.
    for (const auto& obj : openButtons) Wire(obj.get(), "open", [] { Show(); });
    sizeChoices_ = WireChoices(sizeButtons, "interface size", &ChooseInterfaceSize);
    paletteChoices_ = WireChoices(paletteButtons, "palette", &ChoosePalette);
    damageNumberChoices_ = WireChoices(damageNumberButtons, "damage numbers", &ChooseDamageNumbers);
    UI::LinkVolumeSlider(sliderVolumeSFX.get(), AudioManager::GetVolumeSFX(), &AudioManager::ApplyVolumeSFX,
                         &AudioManager::SetVolumeSFX);
    UI::LinkVolumeSlider(sliderVolumeUI.get(), AudioManager::GetVolumeUI(), &AudioManager::ApplyVolumeUI,
                         &AudioManager::SetVolumeUI);
    Wire(buttonCloseObj.get(), "close", [] { Hide(); });
    gameObject().SetActive(false);
}

void UISettingsScreen::OnDestroy() {
    UIScreen::OnDestroy();
    ReleaseInstance(instance, *this);
}

void UISettingsScreen::Refresh() {
    // Redraws the whole row, which also clears the previous choice: with the colour-safe palette
    // on, chosen is 1, so button 1 gets the highlight and tick and button 0 its bare caption.
    auto mark = [](std::vector<Choice>& choices, int chosen) {
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const bool on = static_cast<int>(i) == chosen;
            choices[i].button.SetHighlight(on);
            choices[i].button.SetLabel(on ? "\u2713 " + choices[i].caption : choices[i].caption);
        }
    };
    mark(sizeChoices_, ChosenInterfaceSize());
    mark(paletteChoices_, PlayerSettings::ColourSafe() ? 1 : 0);
    mark(damageNumberChoices_, PlayerSettings::DamageNumbers() ? 0 : 1);
    // The pause screen has sliders for the same volumes, so the positions are read again here,
    // without notifying the linked volume functions.
    if (sliderVolumeSFX) sliderVolumeSFX->SetValueWithoutNotify(AudioManager::GetVolumeSFX());
    if (sliderVolumeUI) sliderVolumeUI->SetValueWithoutNotify(AudioManager::GetVolumeUI());
}

void UISettingsScreen::_Show(float) {
    Refresh();
    UIScreen::_Show(false, kFade);
    transform().SetAsLastSibling(); // over the pause screen it opened from
}

void UISettingsScreen::Show() {
    if (UISettingsScreen* s = instance.get())
        s->_Show(kFade);
    else
        WarnNoScreen("UISettingsScreen");
}

void UISettingsScreen::Hide() {
    if (UISettingsScreen* s = instance.get()) s->_Hide(kFade);
}

// Reports true until the fade out has finished, not just until Hide is called.
bool UISettingsScreen::IsActive() {
    UISettingsScreen* s = instance.get();
    return s && s->gameObject().activeSelf();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUISettingsScreenRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UISettingsScreen>};
static const Zelvorn::StaticReset kUISettingsScreenReset{Zelvorn::UISettingsScreen::ResetForTests};
