// UI: the interface parts' shared routines - the pointer-over-interface test, the scale factor
// against the reference width, cloning interface items, rectangle pivots and corners, number and
// colour formatting, and fades and waits on real time. Waiting routines run on a utility component
// on the object "UI_Utility", made on first need; it goes with its scene (its destroy hook clears
// `instance`, so the next scene makes its own).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Slider;
} // namespace engine::ui

namespace Zelvorn {

// The component T on the direct child of `root` named `name`, or null.
template <class T> T* ChildComponent(const engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children())
        if (child->gameObject().name == name) return child->gameObject().GetComponent<T>();
    return nullptr;
}

class UI : public engine::Component {
    ENGINE_COMPONENT(UI)
public:
    static inline engine::Ref<UI> instance;

    template <class Ar> void Fields(Ar&) {}
    void OnDestroy() override;

    static UI* Init();

    // inputID < 0: the first touch when one is down, else the mouse.
    static bool IsCursorOnUI(int inputID = -1);
    // Whether an interface element that takes the pointer lies at `screenPoint` now, after this
    // frame's pointer events have been dispatched. A lift is judged by it: unlike IsCursorOnUI it
    // does not count where the press began.
    static bool IsUIAt(glm::vec2 screenPoint);
    static float GetScaleFactor();

    static engine::GameObject* Clone(const engine::GameObject& srcObj, const std::string& name = "",
                                     const glm::vec3& posOffset = glm::vec3(0.0f));
    static glm::vec3 GetCorner(const engine::ui::RectTransform& rectT, int corner);
    static void SetPivot(int pivotCorner, engine::ui::RectTransform& rect);
    // Moves an item in just far enough to lie whole on the screen (one larger than the screen keeps
    // its start in view): a tooltip anchored near an edge, a floating text above the top.
    static void KeepOnScreen(engine::ui::RectTransform& rect);
    // Warns once, naming `obj` and `owner`, when `obj` has none of some of the direct children
    // `names` a part finds by name; answers whether all are there.
    static bool WarnMissingChildren(const engine::GameObject& obj, std::initializer_list<const char*> names,
                                    const std::string& owner);

    // 0 to 8 for the number key 1 to 9 pressed this frame (the lowest when several), -1 for none.
    static int NumberKeyDown();
    // Shows `stored` on a volume slider; a drag applies each step and stores the value once, when it
    // is released (each store syncs the preference file to disk); a change made in code stores at once.
    static void LinkVolumeSlider(engine::ui::Slider* slider, float stored, void (*apply)(float),
                                 void (*store)(float));
    static std::string IntToString(long long val); // thousands grouped with ','
    // Every amount the interface shows (costs, refunds, resources, points): rounded to the nearest
    // whole number with halves to the even neighbour, thousands grouped; not a number reads "0".
    static std::string AmountText(double val);
    // A figure with a fraction (a rate, a range, a speed): at most two decimals, no trailing zeros.
    static std::string FigureText(double val);
    static std::string Color(const std::string& txt);

    // Ends once `time` seconds of real time have passed since its first step.
    static engine::Routine WaitForRealSeconds(float time);

    // Fades on unscaled time, so they run while the game is paused. A duration <= 0 fades at once.
    static void FadeIn(engine::ui::CanvasGroup& canvasGroup, float duration = 0.25f,
                       engine::GameObject* obj = nullptr);
    static void FadeOut(engine::ui::CanvasGroup& canvasGroup, float duration = 0.25f,
                        engine::GameObject* obj = nullptr);
    static void Fade(engine::ui::CanvasGroup& canvasGroup, float duration, float startValue, float endValue);

    static void ResetForTests();

private:
    static void StartFade(engine::ui::CanvasGroup& group, float duration, float startValue, float endValue,
                          engine::GameObject* obj);
    static engine::Routine FadeRoutine(engine::Ref<engine::ui::CanvasGroup> group, float timeMul,
                                       float startValue, float endValue, engine::Ref<engine::GameObject> obj);
};

} // namespace Zelvorn
