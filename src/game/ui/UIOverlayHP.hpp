// UIOverlayHP: a hit-point and shield bar following each unit on screen. Bars are pooled (30
// prepared at start) and a bar stays invisible while its unit is untouched, unless the input
// control asks for bars on every unit. While the canvases are not drawn a bar only notes its unit:
// it stays hidden, and nothing is projected or painted.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <vector>

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
} // namespace engine::ui

namespace Zelvorn {

class Unit;

struct UIHPOverlayItem {
    engine::Ref<Unit> unit;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::ui::RectTransform> rectT;
    engine::Ref<engine::ui::CanvasGroup> canvasG;
    engine::Ref<engine::ui::Slider> sliderSH;
    engine::Ref<engine::ui::Image> fill, fillSH; // the sliders' filled parts, painted in the palette

    explicit UIHPOverlayItem(engine::GameObject* obj);
    void SetUnit(Unit* u);
    void Update(bool alwaysShow);
};

class UIOverlayHP : public engine::Component {
    ENGINE_COMPONENT(UIOverlayHP)
public:
    static constexpr int kPreparedItems = 30;
    static constexpr float kHeightOffset = 0.5f; // world units above the unit

    engine::Ref<engine::GameObject> rootOverlayItem;
    std::vector<UIHPOverlayItem> overlayItemList;

    template <class Ar> void Fields(Ar& ar) { ar("rootOverlayItem", rootOverlayItem); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnNewUnit(Unit& unit);
};

} // namespace Zelvorn
