// UIObject and UIButton: the handles through which the interface parts drive one item - its root
// object, rectangle, image, label and, for buttons, the alternative labels and images, highlight
// and engine button. Children are found by name among the root's direct children.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/ui/UIItemCallback.hpp"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Transform;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace Zelvorn {

class UIObject {
public:
    engine::Ref<engine::GameObject> rootObj;
    engine::Transform* rootT = nullptr;
    engine::Ref<engine::ui::RectTransform> rectT;
    engine::Ref<engine::ui::CanvasGroup> canvasG;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<UIItemCallback> itemCallback;

    UIObject() = default;
    explicit UIObject(engine::GameObject* obj);
    virtual ~UIObject() = default;

    virtual void Init();
    static UIObject Clone(const engine::GameObject& srcObj, const std::string& name = "",
                          const glm::vec3& posOffset = glm::vec3(0.0f));

    virtual void SetCallback(Callback enter, Callback exit);
    virtual void SetActive(bool flag);
    void SetImage(const std::string& sprite);
    void SetLabel(const std::string& text);
    void SetSound(const std::string& enterClip, const std::string& downClip);
    void DisableSound(bool hover, bool press);

protected:
    UIItemCallback& Callbacks();
};

class UIButton : public UIObject {
public:
    engine::Ref<engine::ui::Text> label2;
    engine::Ref<engine::ui::Text> lable3;
    engine::Ref<engine::ui::Image> image2;
    engine::Ref<engine::ui::Image> hovered;
    engine::Ref<engine::ui::Image> disabled;
    engine::Ref<engine::ui::Image> highlight;
    engine::Ref<engine::ui::Button> button;

    UIButton() = default;
    explicit UIButton(engine::GameObject* obj);

    void Init() override;
    static UIButton Clone(const engine::GameObject& srcObj, const std::string& name = "",
                          const glm::vec3& posOffset = glm::vec3(0.0f));

    void SetClickCallback(Callback down, Callback up);
    void SetHighlight(bool flag);

    // The engine button's click; false when the item has no button to click.
    bool OnClick(std::function<void()> action) const;
    // A button that cannot be used also shows its "Disabled" child (a lock or a cross), so the
    // state is never told by colour alone.
    void SetInteractable(bool flag) const;
    bool IsInteractable() const;
    bool IsActive() const;
    bool IsHighlighted() const;
    // Clicks the button as a tap would, when a tap could: it is shown and interactable with every
    // group above it. A key bound to a button goes this way. False when it could not be clicked.
    bool Press() const;
};

} // namespace Zelvorn
