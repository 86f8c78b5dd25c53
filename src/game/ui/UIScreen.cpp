#include "game/ui/UIScreen.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/UI.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

void UIScreen::Awake() {
    thisObj = &gameObject();
    rectT = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::CanvasGroup* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::ui::CanvasGroup>();
    canvasGroup = group;
    group->alpha = 0;
    if (rectT) rectT->anchoredPosition = {0, 0};
}

void UIScreen::OnDestroy() {
    // A screen that goes with its scene drops its hold without touching the time scale: the scene
    // change has already set it.
    std::erase(freezeHolders, this);
}

void UIScreen::_Show(bool instant, float duration) {
    engine::ui::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    group->interactable = true;
    group->blocksRaycasts = true;
    if (instant) {
        group->alpha = 1;
        gameObject().SetActive(true);
    } else {
        UI::FadeIn(*group, duration, &gameObject());
    }
}

void UIScreen::_Hide(bool instant, float duration) {
    engine::ui::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    if (instant) {
        group->alpha = 0;
        gameObject().SetActive(false);
    } else {
        UI::FadeOut(*group, duration, &gameObject());
    }
}

void UIScreen::Wire(engine::ui::Button* button, const char* name, std::function<void()> action) const {
    if (!button) {
        engine::Log::Warning(std::string(typeName()) + ": no " + name + " button");
        return;
    }
    button->onClick.AddListener(std::move(action));
}

void UIScreen::Freeze(const UIScreen& holder) {
    if (std::ranges::find(freezeHolders, &holder) != freezeHolders.end()) return;
    if (freezeHolders.empty()) scaleBeforeFreeze = engine::Time::timeScale;
    freezeHolders.push_back(&holder);
    engine::Time::timeScale = 0;
}

void UIScreen::Unfreeze(const UIScreen& holder) {
    auto it = std::ranges::find(freezeHolders, &holder);
    if (it == freezeHolders.end()) return;
    freezeHolders.erase(it);
    if (freezeHolders.empty()) engine::Time::timeScale = scaleBeforeFreeze;
}

void UIScreen::ResetForTests() {
    freezeHolders.clear();
    scaleBeforeFreeze = 1;
}

} // namespace Zelvorn
