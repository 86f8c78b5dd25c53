// UITooltip: the one tooltip of the level, for towers (build, sale, upgrade) and abilities. It
// hides by going transparent, never inactive, so showing it again costs nothing. An ability paid
// from the ability pool shows its cost on the first item with the pool's icon and hides the others.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Text.hpp"      // a field read from the scene
#include "game/ui/UIObject.hpp"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;
struct Ability;

class UITooltip : public engine::Component {
    ENGINE_COMPONENT(UITooltip)
public:
    static constexpr float kDefaultMinHeight = 120;
    static constexpr float kLabelGap = 43;                      // between the name and the description
    static constexpr const char* kAbilityRscIcon = "icon_bolt"; // the ability pool's points

    engine::Ref<engine::ui::Text> labelName;
    engine::Ref<engine::ui::Text> labelDesp;
    engine::Ref<engine::ui::RectTransform> rectName;
    engine::Ref<engine::ui::RectTransform> rectDesp;
    float minHeight = kDefaultMinHeight;
    engine::Ref<engine::GameObject> rscObj; // the first resource item
    std::vector<UIObject> rscItemList;
    static inline engine::Ref<UITooltip> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("labelName", labelName);
        ar("labelDesp", labelDesp);
        ar("rscItem", rscObj);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    static void Show(const UnitTower& tower, const glm::vec3& pos, int pivotCorner, const glm::vec3& offset);
    // At the tooltip's own place (the pie-menu build buttons).
    static void Show(const UnitTower& tower);
    static void Show(const Ability& ability, const glm::vec3& pos, int pivotCorner, const glm::vec3& offset);
    static bool IsShowing();
    static void ShowSell(const UnitTower& tower, const glm::vec3& pos, int pivotCorner,
                         const glm::vec3& offset);
    static void ShowUpgrade(const UnitTower& tower, int upgradeIdx, const glm::vec3& pos, int pivotCorner,
                            const glm::vec3& offset);
    static void Hide();

    static void ResetForTests();

private:
    bool started_ = false;
    void Setup();
    void SetAmounts(const std::vector<float>& amounts);
    void Open(const glm::vec3& pos, int pivotCorner, const glm::vec3& offset);
    static UITooltip* Ready();
};

} // namespace Zelvorn
