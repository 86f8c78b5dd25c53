/*
 * Shows short texts at world positions on pooled items that are free while inactive. Texts come in
 * by two ways: onTextOverlayE, where OnTextOverlay parses numbers and may add them to an item
 * already showing, and the static Show, which takes a colour and does not merge. Both end in
 * ShowItem, which runs Setup if Start has not yet done so. Update then lifts, fades and finally
 * deactivates each item, which returns it to the pool.
 */
#include "game/ui/UIOverlayText.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/OverlayItems.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <charconv>
#include <cmath>

namespace Zelvorn {

namespace {

// The amount of a hit text ("12", "7.5", "+5"); false for words such as "missed".
bool ParseHitText(const std::string& msg, bool& healing, float& amount) {
    // The plus sign is skipped by hand because from_chars does not accept one.
    healing = !msg.empty() && msg[0] == '+';
    const char* first = msg.data() + (healing ? 1 : 0);
    const char* last = msg.data() + msg.size();
    const auto r = std::from_chars(first, last, amount);
    // The whole text must be a number: "12 hp" stops short of last and "+" alone has no digits, so
    // both fail. from_chars also reads "inf" and "nan", which isfinite turns away before they
    // could spoil a sum.
    return r.ec == std::errc() && r.ptr == last && first != last && std::isfinite(amount);
}

std::string HitText(bool healing, float amount) {
    char buf[32];
    // Without a precision, to_chars writes the shortest form that reads back as the same float, so
    // 7.5 gives "7.5" and 12 gives "12". It adds no terminating null; the length comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, amount);
    return (healing ? "+" : "") + std::string(buf, r.ptr);
}

} // namespace

void PlaceAtWorldPos(engine::ui::RectTransform& rectT, const glm::vec3& worldPos,
                     const glm::vec2& pixelOffset) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return; // nothing to project through; the item keeps its place
    const glm::vec3 screen = cam->WorldToScreenPoint(worldPos);
    // The offset is added in pixels before scaling. With a scale factor of 0.5, a point at (400,
    // 300) and an offset of (0, -20) give (200, 140).
    rectT.anchoredPosition = (glm::vec2(screen) + pixelOffset) * UI::GetScaleFactor();
}

UITextOverlayItem::UITextOverlayItem(engine::GameObject* obj) : thisObj(obj) {
    rectT = obj->GetComponent<engine::ui::RectTransform>();
    canvasG = obj->GetComponent<engine::ui::CanvasGroup>();
    if (!canvasG) canvasG = obj->AddComponent<engine::ui::CanvasGroup>();
    label = obj->GetComponent<engine::ui::Text>();
    if (!label) label = obj->GetComponentInChildren<engine::ui::Text>(true);
}

void UIOverlayText::Awake() { ClaimInstance(instance, *this, IfTaken::Replace); }

void UIOverlayText::Start() { Setup(); }

void UIOverlayText::Setup() {
    if (started_) return;
    started_ = true;
    // Without an input control there is no switch to turn the texts on.
    if (!UIControl::instance || !UIControl::ShowTextOverlay()) {
        // ShowItem tests this object's active flag, so switching it off also stops texts sent
        // through Show.
        gameObject().SetActive(false);
        return;
    }
    if (!rootOverlayItem) {
        engine::Log::Warning("UIOverlayText: no overlay item, floating texts are not shown");
        return;
    }
    // The scene's own item becomes the first of the pool, and is hidden below so that it counts as
    // free.
    overlayItemList.emplace_back(rootOverlayItem.get());
    UITextOverlayItem& first = overlayItemList.front();
    // Read before any text is shown, since ShowItem overwrites the label's colour.
    if (first.label && !defaultColorSet) {
        defaultColor = first.label->color;
        defaultColorSet = true;
    }
    rootOverlayItem->SetActive(false);
}

void UIOverlayText::OnEnable() { Zelvorn::onTextOverlayE.Add(this, &UIOverlayText::OnTextOverlay); }

void UIOverlayText::OnDisable() { Zelvorn::onTextOverlayE.Remove(this, &UIOverlayText::OnTextOverlay); }

void UIOverlayText::OnDestroy() { ReleaseInstance(instance, *this); }

void UIOverlayText::ResetForTests() { instance.Reset(); }

void UIOverlayText::OnTextOverlay(const std::string& msg, const glm::vec3& pos) {
    if (!PlayerSettings::DamageNumbers()) return;
    bool healing = false;
    float amount = 0;
    if (!ParseHitText(msg, healing, amount)) {
        ShowItem(msg, pos, defaultColor);
        return;
    }
    const float now = engine::Time::unscaledTime;
    UITextOverlayItem* item = ItemToMergeInto(healing, pos);
    if (item) {
        // A "12" followed by a "7.5" becomes "19.5" on the same item, which moves to the new hit
        // and starts its full time again.
        item->amount += amount;
        item->label->text = HitText(healing, item->amount);
        item->targetPos = pos;
        item->duration = kDuration;
        item->canvasG->alpha = 1;
        Place(*item);
    } else {
        item = ShowItem(msg, pos, defaultColor);
        if (!item) return;
        // Set only after ShowItem, which clears the flag.
        item->merges = true;
        item->healing = healing;
        item->amount = amount;
    }
    // The window and radius are measured from the latest hit, so a steady run of hits can keep
    // adding to one item. The position is kept apart from targetPos because that one rises.
    item->lastHitRealTime = now;
    item->lastHitPos = pos;
}

UITextOverlayItem* UIOverlayText::ItemToMergeInto(bool healing, const glm::vec3& pos) {
    const float now = engine::Time::unscaledTime;
    for (UITextOverlayItem& item : overlayItemList)
        if (item.IsActive() && item.merges && item.label && item.healing == healing &&
            now - item.lastHitRealTime <= kMergeWindow && glm::distance(item.lastHitPos, pos) <= kMergeRadius)
            return &item;
    return nullptr;
}

void UIOverlayText::Place(UITextOverlayItem& item) {
    if (!item.rectT) return;
    PlaceAtWorldPos(*item.rectT, item.targetPos);
    UI::KeepOnScreen(*item.rectT);
}

void UIOverlayText::Show(const std::string& msg, const glm::vec3& pos, const glm::vec4& color) {
    UIOverlayText* o = instance.get();
    if (!o) return;
    // The damage-number setting is not asked here; it governs only the texts of the event.
    o->ShowItem(msg, pos, color.a <= 0 ? o->defaultColor : color);
}

// Precondition: rootOverlayItem is set, which ShowItem checks.
UITextOverlayItem& UIOverlayText::FreeItem() {
    return FreeOrNewItem(overlayItemList, *rootOverlayItem,
                         [](const UITextOverlayItem& item) { return item.thisObj && !item.IsActive(); });
}

UITextOverlayItem* UIOverlayText::ShowItem(const std::string& msg, const glm::vec3& pos,
                                           const glm::vec4& color) {
    Setup();
    // a text nobody sees is not shown at all, so it leaves the interface tree as it is
    if (!rootOverlayItem || !gameObject().activeSelf() || !engine::ui::Canvas::Drawn()) return nullptr;
    UITextOverlayItem& item = FreeItem();
    // A reused item may still carry the flag from an earlier number, and a later hit would then be
    // added to this text.
    item.merges = false;
    item.targetPos = pos + glm::vec3(0, 0.5f, 0) * engine::Time::deltaTime;
    item.duration = kDuration;
    if (item.label) {
        item.label->text = msg;
        item.label->color = color;
    }
    // The last fade left the alpha at zero or below. It and the position are set before
    // activation, so the item does not appear with its old state.
    item.canvasG->alpha = 1;
    Place(item);
    item.thisObj->SetActive(true);
    return &item;
}

void UIOverlayText::Update() {
    const float dt = engine::Time::deltaTime;
    for (UITextOverlayItem& item : overlayItemList) {
        if (!item.IsActive()) continue;
        item.targetPos.y += kRiseSpeed * dt;
        // Projected again each frame, so the text keeps to its world point when the camera moves.
        Place(item);
        item.duration -= dt;
        // Both branches meet at 1 when 0.25 s is left; at 0.1 s the alpha is 0.4. Once the time
        // runs out the value is zero or negative, and the item is hidden in the same pass.
        const float alpha = item.duration > 0.25f ? 1.0f : item.duration * 4;
        item.canvasG->alpha = alpha;
        if (alpha <= 0) item.thisObj->SetActive(false);
    }
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIOverlayTextRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIOverlayText>};
static const Zelvorn::StaticReset kUIOverlayTextReset{Zelvorn::UIOverlayText::ResetForTests};
