// Stars: the star pictures of the menu levels. Child i of its object is level i + 1 and holds the
// sprites "star 1", "star 2" and "star 3"; on the first frame each level shows one star per difficulty
// completed, a higher difficulty counting for the lower ones too. Nothing is stored: the rating is read
// from the wave save files each time the menu starts.
// Choice: a difficulty counts as completed only when the level was won there: the save written after
// its last wave T (the file for wave T + 1) exists, which the save-file manager writes only once
// every wave is cleared with life left. Reaching the last wave, or losing in it, earns nothing.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace Zelvorn {

class TowerSaveManager;

class Stars : public engine::Component {
    ENGINE_COMPONENT(Stars)
public:
    static constexpr int kDefaultWaveTotal = 30; // when no difficulty has a save for the level

    engine::Ref<TowerSaveManager> towerSaveManager;

    template <class Ar> void Fields(Ar&) {}

    void Start() override;
    void UpdateStars();

    // Whether the save list of `levelNumber` on `difficulty` holds `waveNumber`. GameSettings::Difficulty
    // is that difficulty only for the listing and is put back after it.
    static bool IsDifficultyCompleted(int levelNumber, int waveNumber, int difficulty);
    // 0 to 3: the highest difficulty completed on the level.
    static int GetStarsForLevel(int levelNumber);
};

} // namespace Zelvorn
