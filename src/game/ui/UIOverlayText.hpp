// UIOverlayText: short texts floating up from world positions. An item shows for 0.5 s, opaque for
// the first half and fading over the second, rising with scaled time. Items are pooled and reused,
// and kept whole on the screen. Numbers of the hit event merge: a number landing within
// kMergeRadius of the last one an item shows, at most kMergeWindow seconds of real time later and
// of the same sign (damage or healing), adds to that item, which starts its time again there.
// Choice: the event names no target, so "one target" is told by place; creeps that close would
// overlap anyway. The player's damage-number setting turns the event's texts off, and while the
// canvases are not drawn no text is shown at all.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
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

struct UITextOverlayItem {
    glm::vec3 targetPos{0.0f};
    float duration = 0;
    // the number the item shows when it came from the hit event, for merging later hits into it
    bool merges = false;
    bool healing = false;
    float amount = 0;
    float lastHitRealTime = 0;
    glm::vec3 lastHitPos{0.0f};
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::ui::RectTransform> rectT;
    engine::Ref<engine::ui::CanvasGroup> canvasG;

    explicit UITextOverlayItem(engine::GameObject* obj);
    bool IsActive() const { return thisObj && thisObj->activeSelf(); }
};

class UIOverlayText : public engine::Component {
    ENGINE_COMPONENT(UIOverlayText)
public:
    static constexpr float kDuration = 0.5f;
    static constexpr float kRiseSpeed = 0.4f;   // world units per second
    static constexpr float kMergeWindow = 0.3f; // seconds of real time
    static constexpr float kMergeRadius = 0.6f; // world units

    engine::Ref<engine::GameObject> rootOverlayItem;
    std::vector<UITextOverlayItem> overlayItemList;
    static inline engine::Ref<UIOverlayText> instance;
    glm::vec4 defaultColor{1.0f};
    bool defaultColorSet = false;

    template <class Ar> void Fields(Ar& ar) { ar("rootOverlayItem", rootOverlayItem); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // A colour with alpha 0 stands for the default colour.
    static void Show(const std::string& msg, const glm::vec3& pos, const glm::vec4& color = glm::vec4(0.0f));
    static float GetDuration() { return kDuration; }

    static void ResetForTests();

private:
    bool started_ = false;
    void Setup();
    void OnTextOverlay(const std::string& msg, const glm::vec3& pos);
    // The item now showing `msg`; null when the overlay shows nothing.
    UITextOverlayItem* ShowItem(const std::string& msg, const glm::vec3& pos, const glm::vec4& color);
    UITextOverlayItem& FreeItem();
    UITextOverlayItem* ItemToMergeInto(bool healing, const glm::vec3& pos);
    void Place(UITextOverlayItem& item);
};

// Places an interface item at the screen projection of a world point, in canvas units.
void PlaceAtWorldPos(engine::ui::RectTransform& rectT, const glm::vec3& worldPos,
                     const glm::vec2& pixelOffset = glm::vec2(0.0f));

} // namespace Zelvorn
