// UIScreen: the base of the interface's full panels. It owns the panel's rectangle and canvas group
// and shows or hides the panel with a real-time fade. A panel runs one fade at a time: showing it
// while it fades out (or hiding it while it fades in) takes over from the current alpha, so an
// earlier fade never ends by switching off a panel that is wanted again.
//
// Screens that stop the game share one freeze: the first screen to open takes it and records the
// time scale in force, the last to close releases it and restores that scale. Opening screens over
// each other and closing them in any order therefore never leaves the game frozen with nothing open.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/ui/UIObject.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

namespace Zelvorn {

class UIScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::ui::RectTransform> rectT;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // Seconds a screen takes to fade in or out.
    static constexpr float kFade = 0.25f;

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
    // The speed the game runs at: the time scale, or while a screen holds the freeze the scale the
    // last screen to close gives back. Setting it during a freeze changes only that scale, so a
    // speed control never unfreezes the game behind a screen.
    static float GetGameSpeed();
    static void SetGameSpeed(float scale);

    static void ResetForTests();

    // A caller asked a screen the scene does not carry to show: one warning per kind of screen.
    static void WarnNoScreen(const char* typeName);

protected:
    // The wrapper of the scene's button object `obj` with `action` on its click; a missing object,
    // or one without a button, gets one warning naming it.
    UIButton Wire(engine::GameObject* obj, const char* name, std::function<void()> action) const;

private:
    engine::Routine FadeTo(float target, float duration);
    void StopFade();
    engine::RoutineId fade_ = 0;

    static inline std::vector<const UIScreen*> freezeHolders;
    static inline float scaleBeforeFreeze = 1;
    static inline std::vector<std::string> warnedNoScreen;
};

} // namespace Zelvorn
