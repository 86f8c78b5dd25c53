// UIDnDStatusOverlay: what the player sees while dragging a tower in drag-and-drop building - an
// "Invalid Pos" label above the tower where it cannot go, the range indicator turned red there, the
// creeps' path indicators and the placement stripes. Outside drag-and-drop building it switches
// itself off.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

class UIDnDStatusOverlay : public engine::Component {
    ENGINE_COMPONENT(UIDnDStatusOverlay)
public:
    static constexpr float kLabelRise = 50; // screen pixels above the tower, before scaling
    static constexpr const char* kInvalidText = "Invalid Pos";

    engine::Ref<engine::ui::Text> dndLabel;
    engine::Ref<engine::GameObject> dndLabelObj;
    engine::Ref<engine::ui::RectTransform> dndLabelRectT;
    engine::Ref<engine::LineRenderer> rangeIndicator;
    glm::vec4 defaultEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<engine::Ref<engine::SpriteRenderer>> gizmosSprites;
    std::vector<engine::Ref<engine::LineRenderer>> pathIndicators;

    template <class Ar> void Fields(Ar& ar) { ar("dndLabel", dndLabel); }

    void Start() override;
    void Update() override;

private:
    engine::Routine CollectStripes();
    void SetPathIndicators(bool shown);
    void SetStripes(bool shown);
    void RestoreEmission();
};

} // namespace Zelvorn
