// UIMessage: popup messages stacked in arrival order. Each message zooms in, holds and fades out on
// real time, so messages keep running while the game is paused. Items are pooled: five prepared at
// the first frame, a new clone only when all are showing.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Zelvorn {

class UIMessage : public engine::Component {
    ENGINE_COMPONENT(UIMessage)
public:
    struct UIMsgItem {
        engine::Ref<engine::GameObject> rootObj;
        engine::Ref<engine::ui::RectTransform> rectT;
        engine::Ref<engine::ui::CanvasGroup> canvasG;
        engine::Ref<engine::ui::Text> label;
        explicit UIMsgItem(engine::GameObject* obj);
    };

    static constexpr int kPreparedItems = 5;
    static constexpr float kZoomTime = 0.1f;
    static constexpr float kSettleTime = 0.25f;
    static constexpr float kHoldTime = 2.25f;
    static constexpr float kFadeOutTime = 1.0f;

    glm::vec3 scale{1.0f};
    float scaleZoomed = 1.15f;
    engine::Ref<engine::GameObject> messageObj;
    std::vector<UIMsgItem> msgList;
    static inline engine::Ref<UIMessage> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("scale", scale);
        ar("scaleZoomed", scaleZoomed);
        ar("messageObj", messageObj);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void DisplayMessage(const std::string& msg);
    static void DisplayMessageStack(const std::string& msg);

    static void ResetForTests();

private:
    bool prepared_ = false;
    void Prepare();
    UIMsgItem& FreeItem();
    engine::Routine Display(UIMsgItem item);
};

} // namespace Zelvorn
