#include "game/ui/UIScreen.hpp"

#include "engine/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/util/GameStatics.hpp"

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
    StopFade();
    gameObject().SetActive(true);
    if (instant || !(duration > 0)) {
        group->alpha = 1;
        return;
    }
    fade_ = StartRoutine(FadeTo(1, duration));
    if (!fade_) group->alpha = 1; // no routine on a panel under a switched-off parent
}

void UIScreen::_Hide(bool instant, float duration) {
    engine::ui::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    StopFade();
    // a panel on its way out takes no more presses
    group->interactable = false;
    if (instant || !(duration > 0) || !gameObject().activeInHierarchy()) {
        group->alpha = 0;
        gameObject().SetActive(false);
        return;
    }
    fade_ = StartRoutine(FadeTo(0, duration));
    if (!fade_) {
        group->alpha = 0;
        gameObject().SetActive(false);
    }
}

void UIScreen::StopFade() {
    if (fade_) StopRoutine(fade_);
    fade_ = 0;
}

// From the current alpha towards `target` at the rate of a full fade in `duration`, on real time so
// it runs while the game is frozen; the first step is the next frame's. Fading out ends with the
// panel switched off.
engine::Routine UIScreen::FadeTo(float target, float duration) {
    const float rate = 1.0f / duration;
    while (true) {
        co_await engine::NextFrame{};
        engine::ui::CanvasGroup* g = canvasGroup.get();
        if (!g) co_return;
        const float step = engine::Time::unscaledDeltaTime * rate;
        g->alpha = target > g->alpha ? std::min(target, g->alpha + step) : std::max(target, g->alpha - step);
        if (g->alpha == target) break;
    }
    fade_ = 0;
    if (target <= 0) gameObject().SetActive(false);
}

UIButton UIScreen::Wire(engine::GameObject* obj, const char* name, std::function<void()> action) const {
    if (!obj) {
        engine::Log::Warning(std::string(typeName()) + ": no " + name + " button");
        return UIButton();
    }
    UIButton b(obj);
    if (!b.OnClick(std::move(action)))
        engine::Log::Warning(std::string(typeName()) + ": " + name + " button " + obj->name +
                             " has no Button");
    return b;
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

float UIScreen::GetGameSpeed() { return IsFrozen() ? scaleBeforeFreeze : engine::Time::timeScale; }

void UIScreen::SetGameSpeed(float scale) {
    if (IsFrozen())
        scaleBeforeFreeze = scale;
    else
        engine::Time::timeScale = scale;
}

void UIScreen::WarnNoScreen(const char* typeName) {
    if (std::ranges::find(warnedNoScreen, typeName) != warnedNoScreen.end()) return;
    warnedNoScreen.emplace_back(typeName);
    engine::Log::Warning(std::string(typeName) + ": the scene has no such screen; nothing to show");
}

void UIScreen::ResetForTests() {
    warnedNoScreen.clear();
    freezeHolders.clear();
    scaleBeforeFreeze = 1;
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kUIScreenReset{Zelvorn::UIScreen::ResetForTests};
