// UIScreen: the base of the interface's full panels. It owns the panel's rectangle and canvas group
// and shows or hides the panel with a real-time fade.
//
// Screens that stop the game share one freeze: the first screen to open takes it and records the
// time scale in force, the last to close releases it and restores that scale. Opening screens over
// each other and closing them in any order therefore never leaves the game frozen with nothing open.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include <functional>
#include <vector>

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

namespace Zelvorn {

class UIScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::ui::RectTransform> rectT;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Awake() override;
    void OnDestroy() override;

    virtual void _Show(float duration) { _Show(false, duration); }
    virtual void _Hide(float duration) { _Hide(false, duration); }
    void _Show(bool instant, float duration);
    void _Hide(bool instant, float duration);

    // Shared game-time freeze, held per screen; taking or releasing it twice changes nothing.
    static void Freeze(const UIScreen& holder);
    static void Unfreeze(const UIScreen& holder);
    static bool IsFrozen() { return !freezeHolders.empty(); }

    static void ResetForTests();

protected:
    // Adds `action` to the button's clicks; a missing button gets one warning naming it.
    void Wire(engine::ui::Button* button, const char* name, std::function<void()> action) const;

private:
    static inline std::vector<const UIScreen*> freezeHolders;
    static inline float scaleBeforeFreeze = 1;
};

} // namespace Zelvorn
