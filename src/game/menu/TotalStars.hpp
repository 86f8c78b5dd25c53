// TotalStars: the menu's star counter, the sum of every level's stars shown as a whole number; the
// star locks read it back from the text. Computed once, on the first frame.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace engine::ui {
class Text;
}

namespace Zelvorn {

class MenuLevels;
class TowerSaveManager;

class TotalStars : public engine::Component {
    ENGINE_COMPONENT(TotalStars)
public:
    engine::Ref<TowerSaveManager> towerSaveManager;
    engine::Ref<engine::ui::Text> textMesh; // on the same object
    engine::Ref<MenuLevels> menuLevels;     // its number of children is the number of levels

    template <class Ar> void Fields(Ar&) {}

    void Awake() override;
    void Start() override;
    void UpdateTotalStars();

    // The same question as Stars::IsDifficultyCompleted.
    static bool IsDifficultyCompleted(int levelNumber, int waveNumber, int difficulty);
};

} // namespace Zelvorn
