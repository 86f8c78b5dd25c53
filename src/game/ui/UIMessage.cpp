/*
 * Shows popup texts, each on a pooled item that is claimed by activating it and animated by its
 * own routine. onPopupMessageE, or the static DisplayMessageStack through the shared instance,
 * leads to DisplayMessage, which prepares the pool if needed, picks an inactive item, sets its
 * text and starts Display. Without a message object the component warns once and drops its
 * messages.
 */
#include "game/ui/UIMessage.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/OverlayItems.hpp"
#include "game/ui/UI.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>

namespace Zelvorn {

namespace {

engine::ui::CanvasGroup& PassiveGroup(engine::GameObject& obj) {
    auto* g = obj.GetComponent<engine::ui::CanvasGroup>();
    if (!g) g = obj.AddComponent<engine::ui::CanvasGroup>();
    g->interactable = false;
    g->blocksRaycasts = false;
    return *g;
}

} // namespace

UIMessage::UIMsgItem::UIMsgItem(engine::GameObject* obj) : rootObj(obj) {
    canvasG = &PassiveGroup(*obj);
    rectT = obj->GetComponent<engine::ui::RectTransform>();
    label = obj->GetComponent<engine::ui::Text>();
    if (!label) label = obj->GetComponentInChildren<engine::ui::Text>(true);
}

void UIMessage::Awake() {
    engine::ui::CanvasGroup& g = PassiveGroup(gameObject());
    g.alpha = 1;
    ClaimInstance(instance, *this, IfTaken::Replace);
    gameObject().SetActive(true);
}

void UIMessage::Start() { Prepare(); }

void UIMessage::Prepare() {
    if (prepared_) return;
    // Set before the check below, so later calls from Start or DisplayMessage return at once and
    // the warning is not repeated.
    prepared_ = true;
    if (!messageObj) {
        engine::Log::Warning("UIMessage: no message object, popup messages are not shown");
        return;
    }
    PrepareItems(msgList, *messageObj, kPreparedItems,
                 [](int i) { return "TextMessage" + std::to_string(i); });
}

void UIMessage::OnEnable() { Zelvorn::onPopupMessageE.Add(this, &UIMessage::DisplayMessage); }

void UIMessage::OnDisable() { Zelvorn::onPopupMessageE.Remove(this, &UIMessage::DisplayMessage); }

void UIMessage::OnDestroy() { ReleaseInstance(instance, *this); }

void UIMessage::ResetForTests() { instance.Reset(); }

void UIMessage::DisplayMessageStack(const std::string& msg) {
    if (UIMessage* m = instance.get()) m->DisplayMessage(msg);
}

// Precondition: messageObj is set, which DisplayMessage checks. An item is free while its object
// is inactive. With five items in the list, the name passed for a new one is "TextMessage5".
UIMessage::UIMsgItem& UIMessage::FreeItem() {
    return FreeOrNewItem(
        msgList, *messageObj,
        [](const UIMsgItem& item) { return item.rootObj && !item.rootObj->activeSelf(); },
        "TextMessage" + std::to_string(msgList.size()));
}

void UIMessage::DisplayMessage(const std::string& msg) {
    Prepare(); // a message may come before the first frame
    if (!messageObj) return;
    UIMsgItem& item = FreeItem();
    if (item.label) item.label->text = msg;
    item.rootObj->SetActive(true); // taken at once, so the next message picks another item
    StartRoutine(Display(item));
}

// Takes the item by value: the routine outlives the call, and msgList may reallocate when a later
// message adds an item, which would leave a reference dangling.
engine::Routine UIMessage::Display(UIMsgItem item) {
    const glm::vec3 zoomed = scale * scaleZoomed;
    auto setScale = [&item](const glm::vec3& s) {
        // The object may be destroyed while the routine is suspended, so it is checked at each
        // step.
        if (item.rootObj) item.rootObj->transform().SetLocalScale(s);
    };
    item.rootObj->transform().SetAsLastSibling();
    UI::FadeIn(*item.canvasG, kZoomTime, item.rootObj.get());

    float start = engine::Time::realtimeSinceStartup;
    for (float t = 0; t < kZoomTime; t = engine::Time::realtimeSinceStartup - start) {
        // With scale 1 and scaleZoomed 1.15, the scale is 1.075 at 0.05 s.
        setScale(scale + (zoomed - scale) * (t / kZoomTime));
        co_await engine::NextFrame{};
    }
    // The scale settles back during the hold.
    start = engine::Time::realtimeSinceStartup;
    for (float t = 0; t < kHoldTime; t = engine::Time::realtimeSinceStartup - start) {
        // The min ends the change after kSettleTime: with the same values the scale is 1.075 at
        // 0.125 s and stays 1 from 0.25 s to the end of the hold.
        setScale(zoomed + (scale - zoomed) * std::min(t / kSettleTime, 1.0f));
        co_await engine::NextFrame{};
    }
    setScale(scale);
    if (item.canvasG && item.rootObj) UI::FadeOut(*item.canvasG, kFadeOutTime, item.rootObj.get());
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIMessageRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIMessage>};
static const Zelvorn::StaticReset kUIMessageReset{Zelvorn::UIMessage::ResetForTests};
