/*
 * Gives the interface parts their shared helpers for pointer tests, placing and cloning items,
 * number texts, volume sliders and fades. Most are static functions that keep no state; the fades
 * are the exception and need a component to run on, which Init makes when there is none. Each
 * public fade goes through StartFade, which turns the duration into a rate and starts FadeRoutine
 * on that component. The routine then sets the group's alpha frame by frame and switches the
 * optional object on or off around it.
 */
#include "game/ui/UI.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Screen.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/ui/UIControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Zelvorn {

void UI::OnDestroy() { ReleaseInstance(instance, *this); }

// Call this rather than reading `instance` when a routine has to be started, since `instance` is
// empty until the first call and again after the component is destroyed.
UI* UI::Init() {
    if (UI* ui = instance.get()) return ui;
    instance = engine::CreateObject("UI_Utility")->AddComponent<UI>();
    return instance.get();
}

void UI::ResetForTests() { instance.Reset(); }

bool UI::IsCursorOnUI(int inputID) {
    // Only a negative id is replaced; a caller that names a finger gets the answer for that
    // finger.
    if (inputID < 0 && engine::Input::touchCount() > 0) inputID = engine::Input::GetTouch(0).fingerId;
    return engine::ui::EventSystem::IsPointerOverUI(inputID);
}

bool UI::IsUIAt(glm::vec2 screenPoint) {
    engine::ui::EventSystem::ProcessFrame(); // a click on the lift frame has reached its button first
    return engine::ui::EventSystem::Raycast(screenPoint) != nullptr;
}

// With a reference width of 1920, a screen 960 wide and an interface scale of 1 the factor is 2;
// an interface scale of 2 brings it down to 1.
float UI::GetScaleFactor() {
    // A zero-width screen (no window yet) answers as the reference width.
    const float width = engine::Screen::width > 0 ? static_cast<float>(engine::Screen::width)
                                                  : UIControl::GetScaleReferenceWidth();
    // Canvas units per screen pixel: the player's interface size makes each unit larger.
    return UIControl::GetScaleReferenceWidth() / width / engine::ui::Canvas::InterfaceScale();
}

engine::GameObject* UI::Clone(const engine::GameObject& srcObj, const std::string& name,
                              const glm::vec3& posOffset) {
    // The copy becomes a sibling of the source, so the local position and scale copied below mean
    // the same for both.
    engine::Transform* parent = srcObj.transform().parent();
    engine::GameObject* copy = engine::Instantiate(srcObj, parent);
    copy->name = name.empty() ? srcObj.name : name;
    const engine::Transform& st = srcObj.transform();
    copy->transform().SetLocalPosition(st.localPosition() + posOffset);
    copy->transform().SetLocalScale(st.localScale());
    // Inside a canvas an item is placed by its rectangle, not by its transform's position.
    auto* srcRect = srcObj.GetComponent<engine::ui::RectTransform>();
    auto* rect = copy->GetComponent<engine::ui::RectTransform>();
    if (srcRect && rect) rect->anchoredPosition = srcRect->anchoredPosition + glm::vec2(posOffset);
    return copy;
}

glm::vec3 UI::GetCorner(const engine::ui::RectTransform& rectT, int corner) {
    return rectT.GetWorldCorners()[static_cast<std::size_t>(std::clamp(corner, 0, 3))];
}

// Corners are numbered as GetWorldCorners orders them: 0 bottom-left, 1 top-left, 2 top-right, 3
// bottom-right. Another number leaves the pivot as it was.
void UI::SetPivot(int pivotCorner, engine::ui::RectTransform& rect) {
    switch (pivotCorner) {
    case 0: rect.pivot = {0, 0}; break;
    case 1: rect.pivot = {0, 1}; break;
    case 2: rect.pivot = {1, 1}; break;
    case 3: rect.pivot = {1, 0}; break;
    default: break;
    }
}

void UI::KeepOnScreen(engine::ui::RectTransform& rect) {
    const auto c = rect.GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
    const glm::vec2 lo(c[0]), hi(c[2]);
    const glm::vec2 screen(static_cast<float>(engine::Screen::width),
                           static_cast<float>(engine::Screen::height));
    glm::vec2 shift(0.0f);
    for (int a = 0; a < 2; ++a) {
        // The right and top edges are handled first and the left and bottom ones last, so the
        // latter win when both cannot fit. On a screen 800 wide an item from 700 to 850 moves by
        // -50. One from 100 to 1100 would move by -300, which puts its left edge at -200, so it
        // moves by -100 and starts at 0.
        if (hi[a] > screen[a]) shift[a] = screen[a] - hi[a];
        if (lo[a] + shift[a] < 0) shift[a] = -lo[a];
    }
    if (shift != glm::vec2(0.0f)) rect.SetPosition(rect.position() + shift);
}

// Counts on the key codes of 1 to 9 being consecutive; key 3 answers 2, ready to use as a list
// index.
int UI::NumberKeyDown() {
    constexpr int first = static_cast<int>(engine::KeyCode::Alpha1);
    for (int k = 0; k < 9; ++k)
        if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>(first + k))) return k;
    return -1;
}

void UI::LinkVolumeSlider(engine::ui::Slider* slider, float stored, void (*apply)(float),
                          void (*store)(float)) {
    if (!slider) return;
    // Set without notifying, so showing the stored value does not write it back.
    slider->SetValueWithoutNotify(stored);
    slider->onValueChanged.AddListener(
        [slider, apply, store](float v) { slider->isPressed() ? apply(v) : store(v); });
    slider->onRelease.AddListener([store](float v) { store(v); });
}

std::string UI::IntToString(long long val) {
    // The sign is removed in unsigned arithmetic because the lowest long long has no positive
    // counterpart and negating it directly would overflow.
    std::string digits = std::to_string(val < 0 ? -static_cast<unsigned long long>(val)
                                                : static_cast<unsigned long long>(val));
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is before the 2 with six left and before the 5 with three left: "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return val < 0 ? "-" + out : out;
}

std::string UI::AmountText(double val) {
    if (!std::isfinite(val)) return "0";
    // Converting a double outside the range of long long is undefined, so the value is held below
    // about 9.22e18 first.
    constexpr double kLimit = 9e18; // within long long
    const double rounded = std::nearbyint(std::clamp(val, -kLimit, kLimit));
    return IntToString(static_cast<long long>(rounded));
}

std::string UI::FigureText(double val) {
    if (!std::isfinite(val)) return "0";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(val * 100) / 100);
    // There are always two decimals here, so stripping zeros stops at the point at the latest:
    // "3.50" becomes "3.5", and "100.00" becomes "100." and then "100".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative value such as -0.001 rounds to minus zero and would otherwise read "-0".
    return s == "-0" ? "0" : s;
}

std::string UI::Color(const std::string& txt) { return "<color=#ff9632ff>" + txt + "</color>"; }

bool UI::WarnMissingChildren(const engine::GameObject& obj, std::initializer_list<const char*> names,
                             const std::string& owner) {
    // Gathers every missing name first, so one warning lists them all. Only direct children are
    // looked at; a match deeper down does not count.
    std::string missing;
    for (const char* name : names) {
        bool found = false;
        for (engine::Transform* child : obj.transform().children())
            found = found || child->gameObject().name == name;
        if (!found) missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    if (missing.empty()) return true;
    engine::Log::Warning(owner + ": " + obj.name + " has no child " + missing);
    return false;
}

engine::Routine UI::WaitForRealSeconds(float time) {
    const float start = engine::Time::realtimeSinceStartup;
    while (engine::Time::realtimeSinceStartup - start < time) co_await engine::NextFrame{};
}

void UI::FadeIn(engine::ui::CanvasGroup& canvasGroup, float duration, engine::GameObject* obj) {
    StartFade(canvasGroup, duration, 0, 1, obj);
}

void UI::FadeOut(engine::ui::CanvasGroup& canvasGroup, float duration, engine::GameObject* obj) {
    StartFade(canvasGroup, duration, 1, 0, obj);
}

void UI::Fade(engine::ui::CanvasGroup& canvasGroup, float duration, float startValue, float endValue) {
    StartFade(canvasGroup, duration, startValue, endValue, nullptr);
}

void UI::StartFade(engine::ui::CanvasGroup& group, float duration, float startValue, float endValue,
                   engine::GameObject* obj) {
    // A zero duration would make the rate infinite; it fades in one step instead.
    const float timeMul = duration > 0 && std::isfinite(duration) ? 1.0f / duration : 0.0f;
    // The routine belongs to the utility component, not to the faded object. It receives the group
    // and the object as Refs, because either may be destroyed before the fade ends.
    Init()->StartRoutine(FadeRoutine(&group, timeMul, startValue, endValue, obj));
}

engine::Routine UI::FadeRoutine(engine::Ref<engine::ui::CanvasGroup> group, float timeMul, float startValue,
                                float endValue, engine::Ref<engine::GameObject> obj) {
    // Switched on before the first step so that the fade in can be seen.
    if (endValue > 0 && obj) obj->SetActive(true);
    // A rate of 0 stands for an immediate fade: progress starts at 1, the loop is skipped and only
    // the end value is set.
    float progress = timeMul > 0 ? 0.0f : 1.0f;
    while (progress < 1) {
        // Fetched anew each frame, since the group may have gone during the wait. Leaving here
        // also skips the final switching off of `obj`.
        engine::ui::CanvasGroup* g = group.get();
        if (!g) co_return; // the group went with its object
        g->alpha = startValue + std::clamp(progress, 0.0f, 1.0f) * (endValue - startValue);
        // A duration of 0.25 gives a rate of 4, so a frame of 0.05 seconds adds 0.2 and the fade
        // takes about five frames.
        progress += engine::Time::unscaledDeltaTime * timeMul;
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing the step that reached 1, so the exact end value is set here.
    if (engine::ui::CanvasGroup* g = group.get()) g->alpha = endValue;
    // Only a fade down to 0 switches the object off; one that ends at 0.3 leaves it active.
    if (endValue <= 0 && obj) obj->SetActive(false);
}

} // namespace Zelvorn

// Hands over the component's registration; the object below does the same for ResetForTests, which
// clears the static `instance`.
static const Zelvorn::GameRegistration kUIRegistration{engine::ComponentRegistry::Register<Zelvorn::UI>};
static const Zelvorn::StaticReset kUIReset{Zelvorn::UI::ResetForTests};
