/*
 * Wraps a GameObject in a handle that looks up its parts in Init and then works through the cached
 * references. The setters pass over a part the item lacks, so one handle type serves items of
 * differing make-up. Hover, press and sound settings go through Callbacks, which finds or adds the
 * UIItemCallback on first need. UIButton adds engine button clicks and the children that show its
 * state.
 */
#include "game/ui/UIObject.hpp"

#include "engine/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UI.hpp"

namespace Zelvorn {

UIObject::UIObject(engine::GameObject* obj) : rootObj(obj) { Init(); }

void UIObject::Init() {
    engine::GameObject* root = rootObj.get();
    if (!root) {
        engine::Log::Warning("Unassgined rootObj");
        return;
    }
    rootT = &root->transform();
    rectT = root->GetComponent<engine::ui::RectTransform>();
    image = ChildComponent<engine::ui::Image>(*root, "Image");
    label = ChildComponent<engine::ui::Text>(*root, "Text");
}

UIObject UIObject::Clone(const engine::GameObject& srcObj, const std::string& name,
                         const glm::vec3& posOffset) {
    return UIObject(UI::Clone(srcObj, name, posOffset));
}

// Precondition: rootObj is set; the callers check it first. A component already on the object is
// reused, so the callbacks and sounds of one item share a single UIItemCallback.
UIItemCallback& UIObject::Callbacks() {
    if (!itemCallback) {
        UIItemCallback* cb = rootObj->GetComponent<UIItemCallback>();
        itemCallback = cb ? cb : rootObj->AddComponent<UIItemCallback>();
    }
    return *itemCallback;
}

void UIObject::SetCallback(Callback enter, Callback exit) {
    if (!rootObj) return;
    Callbacks().SetEnterCallback(std::move(enter));
    Callbacks().SetExitCallback(std::move(exit));
}

void UIObject::SetActive(bool flag) {
    if (rootObj) rootObj->SetActive(flag);
}

void UIObject::SetImage(const std::string& sprite) {
    if (image) image->sprite = sprite;
}

void UIObject::SetLabel(const std::string& text) {
    if (label) label->text = text;
}

void UIObject::SetSound(const std::string& enterClip, const std::string& downClip) {
    if (rootObj) Callbacks().SetSound(enterClip, downClip);
}

void UIObject::DisableSound(bool hover, bool press) {
    if (rootObj) Callbacks().DisableSound(hover, press);
}

// Does not go through UIObject(obj): a virtual call made in a base constructor runs the base's own
// Init, which would leave the button's parts unset.
UIButton::UIButton(engine::GameObject* obj) {
    rootObj = obj;
    Init();
}

void UIButton::Init() {
    UIObject::Init();
    engine::GameObject* root = rootObj.get();
    // The base Init has already warned about the missing root.
    if (!root) return;
    button = root->GetComponent<engine::ui::Button>();
    canvasG = root->GetComponent<engine::ui::CanvasGroup>();
    label2 = ChildComponent<engine::ui::Text>(*root, "TextAlt");
    lable3 = ChildComponent<engine::ui::Text>(*root, "TextAlt2");
    image2 = ChildComponent<engine::ui::Image>(*root, "ImageAlt");
    hovered = ChildComponent<engine::ui::Image>(*root, "Hovered");
    disabled = ChildComponent<engine::ui::Image>(*root, "Disabled");
    highlight = ChildComponent<engine::ui::Image>(*root, "Highlight");
}

UIButton UIButton::Clone(const engine::GameObject& srcObj, const std::string& name,
                         const glm::vec3& posOffset) {
    return UIButton(UI::Clone(srcObj, name, posOffset));
}

void UIButton::SetClickCallback(Callback down, Callback up) {
    if (!rootObj) return;
    Callbacks().SetDownCallback(std::move(down));
    Callbacks().SetUpCallback(std::move(up));
}

void UIButton::SetHighlight(bool flag) {
    if (highlight) highlight->gameObject().SetActive(flag);
}

// Adds a listener and leaves earlier ones in place, so setting up the same button twice adds the
// action twice.
bool UIButton::OnClick(std::function<void()> action) const {
    engine::ui::Button* b = button.get();
    if (!b) return false;
    b->onClick.AddListener(std::move(action));
    return true;
}

void UIButton::SetInteractable(bool flag) const {
    if (button) button->interactable = flag;
    if (disabled) disabled->gameObject().SetActive(!flag);
}

// Reads the button's own flag only. Press asks the engine button's IsInteractable and needs the
// root active in the hierarchy too, so this can be true while Press returns false.
bool UIButton::IsInteractable() const { return button && button->interactable; }

// The root's own flag, which stays true under an inactive parent.
bool UIButton::IsActive() const { return rootObj && rootObj->activeSelf(); }

bool UIButton::Press() const {
    if (!rootObj || !rootObj->activeInHierarchy() || !button || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
}

// The child's active flag is the only record of the highlight, so an item without that child reads
// false even after SetHighlight(true).
bool UIButton::IsHighlighted() const { return highlight && highlight->gameObject().activeSelf(); }

} // namespace Zelvorn
