// UIHUD: the level's displays of life, wave, resources, ability points and perk points. Groups the
// scene does not use (no level, no manager) are hidden with their spacers; each display refreshes
// on its event, and formats its text only when the numbers it shows change (resource and ability
// point events come with every kill and every regenerated point).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Image.hpp"     // a field read from the scene
#include "engine/ui/Slider.hpp"    // a field read from the scene
#include "engine/ui/Text.hpp"      // a field read from the scene
#include "game/ui/UIObject.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

class UIHUD : public engine::Component {
    ENGINE_COMPONENT(UIHUD)
public:
    // scene objects of the items
    engine::Ref<engine::GameObject> waveObj;
    engine::Ref<engine::GameObject> lifeObj;
    engine::Ref<engine::GameObject> rscObj;
    engine::Ref<engine::GameObject> perkRscObj;

    UIObject waveItem;
    engine::Ref<engine::GameObject> spaceObjWave;
    UIObject lifeItem;
    engine::Ref<engine::GameObject> spaceObjLife;
    std::vector<UIObject> rscItemList;
    engine::Ref<engine::GameObject> spaceObjRsc;
    engine::Ref<engine::ui::Slider> sliderAbilityRsc;
    engine::Ref<engine::ui::Text> lbAbilityRsc;
    engine::Ref<engine::ui::Image> imgAbilityRsc;
    engine::Ref<engine::GameObject> spaceObjAbility;
    UIObject perkRscItem;

    template <class Ar> void Fields(Ar& ar) {
        ar("waveItem", waveObj);
        ar("spaceObjWave", spaceObjWave);
        ar("lifeItem", lifeObj);
        ar("spaceObjLife", spaceObjLife);
        ar("rscItem", rscObj);
        ar("spaceObjRsc", spaceObjRsc);
        ar("sliderAbilityRsc", sliderAbilityRsc);
        ar("lbAbilityRsc", lbAbilityRsc);
        ar("imgAbilityRsc", imgAbilityRsc);
        ar("spaceObjAbility", spaceObjAbility);
        ar("perkRscItem", perkRscObj);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateLifeDisplay(int life);
    void UpdateResourceDisplay(const std::vector<int>& list);
    void UpdateAbilityRscDisplay(int value);
    void UpdatePerkRscDisplay(int value);
    void UpdateWaveDisplay(int wave);

    static std::string LifeText(int life, bool capped, int cap);
    static std::string WaveText(int wave, bool endless, int waveCount);

    // The numbers one label shows.
    struct ShownNumbers {
        bool set = false;
        int value = 0, limit = 0;
    };

private:
    bool started_ = false;
    ShownNumbers shownLife_, shownWave_, shownAbilityRsc_, shownPerkRsc_;
    std::vector<ShownNumbers> shownRsc_;
};

} // namespace Zelvorn
