// TowerBuffSpot: a marker on the level where a tower that is registered gets permanent effects
// (effect ids of the effect database). A spot matches a tower whose centre is less than a quarter
// of the tower manager's grid size from it on both x and z; the height is ignored and the first
// spot started wins. Each spot hears of new towers through the event hub and leaves the list when
// it goes (with the level's scene).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/vec3.hpp>
#include <vector>

namespace Zelvorn {

class Unit;
class UnitTower;

class TowerBuffSpot : public engine::Component {
    ENGINE_COMPONENT(TowerBuffSpot)
public:
    std::vector<int> buffEffectPIDList;

    static inline std::vector<engine::Ref<TowerBuffSpot>> allBuffSpot; // in start order

    template <class Ar> void Fields(Ar& ar) { ar("buffEffectPIDList", buffEffectPIDList); }

    void Awake() override;
    void OnDestroy() override;

    // The first started spot that matches `position`; none when none does.
    static const TowerBuffSpot* FirstSpotAt(const glm::vec3& position);
    // A copy of the first matching spot's list; empty when none matches.
    static std::vector<int> GetBuffPIDList(const glm::vec3& position);
    // Gives `tower` a plain copy (no perk changes) of every effect its spot lists, lasting forever.
    static void ApplyBuffs(Unit& tower);
    static void ClearList();

    static void ResetForTests() { ClearList(); }

private:
    void OnNewTower(UnitTower* tower); // none when a tower is removed
};

} // namespace Zelvorn
