#include "game/ui/UIOverlayText.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/OverlayItems.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void PlaceAtWorldPos(engine::ui::RectTransform& rectT, const glm::vec3& worldPos,
                     const glm::vec2& pixelOffset) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return; // nothing to project through; the item keeps its place
    const glm::vec3 screen = cam->WorldToScreenPoint(worldPos);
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
        gameObject().SetActive(false);
        return;
    }
    if (!rootOverlayItem) {
        engine::Log::Warning("UIOverlayText: no overlay item, floating texts are not shown");
        return;
    }
    overlayItemList.emplace_back(rootOverlayItem.get());
    UITextOverlayItem& first = overlayItemList.front();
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
    ShowItem(msg, pos, defaultColor);
}

void UIOverlayText::Show(const std::string& msg, const glm::vec3& pos, const glm::vec4& color) {
    UIOverlayText* o = instance.get();
    if (!o) return;
    o->ShowItem(msg, pos, color.a <= 0 ? o->defaultColor : color);
}

UITextOverlayItem& UIOverlayText::FreeItem() {
    return FreeOrNewItem(overlayItemList, *rootOverlayItem,
                         [](const UITextOverlayItem& item) { return item.thisObj && !item.IsActive(); });
}

void UIOverlayText::ShowItem(const std::string& msg, const glm::vec3& pos, const glm::vec4& color) {
    Setup();
    if (!rootOverlayItem || !gameObject().activeSelf()) return;
    UITextOverlayItem& item = FreeItem();
    item.targetPos = pos + glm::vec3(0, 0.5f, 0) * engine::Time::deltaTime;
    item.duration = kDuration;
    if (item.label) {
        item.label->text = msg;
        item.label->color = color;
    }
    item.canvasG->alpha = 1;
    if (item.rectT) PlaceAtWorldPos(*item.rectT, item.targetPos);
    item.thisObj->SetActive(true);
}

void UIOverlayText::Update() {
    const float dt = engine::Time::deltaTime;
    for (UITextOverlayItem& item : overlayItemList) {
        if (!item.IsActive()) continue;
        item.targetPos.y += kRiseSpeed * dt;
        if (item.rectT) PlaceAtWorldPos(*item.rectT, item.targetPos);
        item.duration -= dt;
        const float alpha = item.duration > 0.25f ? 1.0f : item.duration * 4;
        item.canvasG->alpha = alpha;
        if (alpha <= 0) item.thisObj->SetActive(false);
    }
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIOverlayTextRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIOverlayText>};
static const Zelvorn::StaticReset kUIOverlayTextReset{Zelvorn::UIOverlayText::ResetForTests};
