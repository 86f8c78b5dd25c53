// UIWavePreview: the creeps of the next wave on the HUD, one slot per kind of creep with its icon,
// its count and marks for the flying, shielded, boss and spawner kinds; tapping a slot shows the
// creep's name, hit points, speed and armour. Slots are clones of the scene's template slot.
// Choices: creeps of one template with the same hit points, shield and speed share a slot, in the
// order their sub-waves are listed; a boss is a sub-wave of a single creep with at least three
// times the hit points of the wave's weakest creep; a spawner releases creeps while alive or on
// death. The row follows the spawn manager: it refills when the next wave changes.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Text.hpp"      // a field read from the scene
#include "game/ui/UIObject.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

class UnitCreep;
struct Wave;

struct WavePreviewEntry {
    const UnitCreep* prefab = nullptr;
    std::string name;
    std::string icon;
    int count = 0;
    float hp = 0;
    float sh = 0;
    float speed = 0;
    int armorType = 0;
    bool flying = false;
    bool shielded = false;
    bool boss = false;
    bool spawner = false;
};

class UIWavePreview : public engine::Component {
    ENGINE_COMPONENT(UIWavePreview)
public:
    engine::Ref<engine::GameObject> slotObj; // the template slot: "Image", "Text" (count), "TextAlt" (marks)
    engine::Ref<engine::ui::Text> lbInfo;    // the tapped creep's numbers

    template <class Ar> void Fields(Ar& ar) {
        ar("slotObj", slotObj);
        ar("lbInfo", lbInfo);
    }

    void Start() override;
    void Update() override;

    // The next wave's creeps as they will spawn (sub-wave overrides and the run's hit-point
    // multiplier applied); `multiplier` is the spawn manager's override type.
    static std::vector<WavePreviewEntry> Entries(const Wave& wave, bool multiplier);
    static std::string MarkText(const WavePreviewEntry& entry);
    static std::string InfoText(const WavePreviewEntry& entry);

    const std::vector<WavePreviewEntry>& Shown() const { return entries_; }
    void OnSlot(int idx);

private:
    void Refill();

    std::vector<UIButton> slots_;
    std::vector<WavePreviewEntry> entries_;
    const Wave* shownWave_ = nullptr;
    int shownWaveIdx_ = -2;
    int selected_ = -1;
};

} // namespace Zelvorn
