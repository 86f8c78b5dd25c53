// UIOverlayConstruct: a progress bar under each tower being built, upgraded or sold. Bars are
// pooled (two prepared at start) and released when the work ends.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <vector>

namespace engine::ui {
class RectTransform;
class Slider;
} // namespace engine::ui

namespace Zelvorn {

class UnitTower;

struct UIConstructOverlayItem {
    engine::Ref<UnitTower> tower;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::ui::RectTransform> rectT;

    explicit UIConstructOverlayItem(engine::GameObject* obj);
    void Update();
};

class UIOverlayConstruct : public engine::Component {
    ENGINE_COMPONENT(UIOverlayConstruct)
public:
    static constexpr int kPreparedItems = 2;
    static constexpr float kPixelsBelow = 20;

    engine::Ref<engine::GameObject> rootOverlayItem;
    std::vector<UIConstructOverlayItem> overlayItemList;

    template <class Ar> void Fields(Ar& ar) { ar("rootOverlayItem", rootOverlayItem); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTowerConstructing(UnitTower& tower);
};

} // namespace Zelvorn
