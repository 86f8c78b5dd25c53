/*
 * Multiplies local scales up a transform's parent chain, and empties the hub's process-wide
 * handler lists on reset.
 */
#include "game/core/Zelvorn.hpp"

#include "engine/core/Transform.hpp"
#include "game/util/GameStatics.hpp"

namespace Zelvorn {

glm::vec3 Zelvorn::GetWorldScale(const engine::Transform& transform) {
    glm::vec3 scale = transform.localScale();
    // Starts at the parent, as the transform's own scale is already counted. A local 2 under a
    // parent of 3 gives 6 on that axis.
    for (const engine::Transform* t = transform.parent(); t; t = t->parent()) scale *= t->localScale();
    return scale;
}

void Zelvorn::ResetForTests() {
    // An event list added to the hub needs its line here too, or its handlers survive the reset.
    onPopupMessageE.Clear();
    onTextOverlayE.Clear();
    onGameOverE.Clear();
    onRscChangedE.Clear();
    onLifeChangedE.Clear();
    onAbilityRscChangedE.Clear();
    onPerkRscChangedE.Clear();
    onEnableSpawnE.Clear();
    onNewWaveE.Clear();
    onSpawnCountDownE.Clear();
    onNewUnitE.Clear();
    onTowerConstructingE.Clear();
    onNewTowerE.Clear();
    onNewBuildableE.Clear();
    onReplaceBuildableE.Clear();
    onNewAbilityE.Clear();
    onActivateAbilityE.Clear();
    onUnitDamagedE.Clear();
    onUnitKilledE.Clear();
    onRscGainedE.Clear();
    onRscSpentE.Clear();
    onPerkPurchasedE.Clear();
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kEventHubReset{Zelvorn::Zelvorn::ResetForTests};
