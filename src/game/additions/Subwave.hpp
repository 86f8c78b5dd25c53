// Subwave: the "Subwave: n" counter of the running wave, on a text object of the level. It counts
// sub-waves by the running sum of their delays (sub-wave i is counted from delay 0 + ... + delay i)
// and empties once the wave has spawned and its creeps are gone. A listed wave and sub-wave pair is
// shown in the highlight colour.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/glm.hpp>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Zelvorn {

struct Wave;

struct HighlightCondition {
    int waveNumber = 0;    // 1-based
    int subwaveNumber = 0; // 1-based

    template <class Ar> void Fields(Ar& ar) {
        ar("waveNumber", waveNumber);
        ar("subwaveNumber", subwaveNumber);
    }
};

class Subwave : public engine::Component {
    ENGINE_COMPONENT(Subwave)
public:
    engine::Ref<engine::ui::Text> textMesh; // empty: the text on this object
    std::vector<HighlightCondition> highlightConditions;
    glm::vec4 highlightColor{1, 0, 0, 1};
    glm::vec4 defaultColor{1.0f}; // the text's colour at the first frame

    template <class Ar> void Fields(Ar& ar) {
        ar("textMesh", textMesh);
        ar("highlightConditions", highlightConditions);
        ar("highlightColor", highlightColor);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The counter's number at `waveTime` seconds into `wave`: 1 + the last sub-wave whose running
    // delay sum is at most waveTime, 0 before the first (or without sub-waves).
    static int SubwaveAt(const Wave& wave, float waveTime);

private:
    void OnNewWave(int waveNumber);
    engine::Routine Display(int waveNumber);
    void Clear();
    bool IsHighlighted(int waveNumber, int subwaveNumber) const;
};

} // namespace Zelvorn
