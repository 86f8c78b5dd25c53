/*
 * Counts down on fixed steps and, when the time is up, tries one build: the cheapest affordable
 * fighting tower is chosen first, then platforms are tried from nextPlatform_ on until a tile
 * takes it. A success moves the starting point past that platform, while a failed try leaves it
 * alone and waits a full interval again.
 */
#include "app/WeakPlayer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>
#include <vector>

namespace app {

using Zelvorn::BuildPlatform;
using Zelvorn::RscManager;
using Zelvorn::SelectInfo;
using Zelvorn::TowerManager;
using Zelvorn::UnitTower;

namespace {

// The total price of a tower, every resource counted alike.
int WeakPlayerPrice(UnitTower& t) {
    int sum = 0;
    for (int v : t.GetCost(-1)) sum += v;
    return sum;
}

UnitTower* WeakPlayerCheapestAffordable() {
    auto* buildable = TowerManager::GetBuildableList();
    if (!buildable) return nullptr;
    UnitTower* best = nullptr;
    for (const auto& ref : *buildable) {
        UnitTower* t = ref.get();
        if (!t || !(t->isTurret || t->isAOE) || TowerManager::IsTowerGreyedOut(t->prefabID)) continue;
        if (!t->CurStats().effectOnHitIDList.empty()) continue; // a slowing tower is no defence alone
        if (!TowerManager::CheckTowerCounterLimit(t->GetTypeID(), t->limitInScene)) continue;
        if (!RscManager::HasSufficientRsc(t->GetCost(-1))) continue;
        // Strictly less, so among equal prices the tower listed first wins and the choice is
        // repeatable.
        if (!best || WeakPlayerPrice(*t) < WeakPlayerPrice(*best)) best = t;
    }
    return best;
}

} // namespace

void WeakPlayer::FixedUpdate() {
    if (Zelvorn::GameControl::IsGameOver()) return;
    untilNext_ -= engine::Time::fixedDeltaTime;
    if (untilNext_ > 0) return;
    // Restarted before the try, whatever its outcome. As untilNext_ begins at 0, the first try
    // comes on the first step.
    untilNext_ = buildInterval;
    BuildCheapest();
}

bool WeakPlayer::BuildCheapest() {
    UnitTower* tmpl = WeakPlayerCheapestAffordable();
    if (!tmpl) return false;
    std::vector<BuildPlatform*> platforms = engine::FindObjectsOfType<BuildPlatform>();
    // The stable form keeps scene order within both groups, which the turn-taking by index relies
    // on.
    std::stable_partition(platforms.begin(), platforms.end(), [](BuildPlatform* p) { return !p->walkable; });
    const int n = static_cast<int>(platforms.size());
    for (int k = 0; k < n; ++k) {
        // Wraps round once: with 4 platforms and nextPlatform_ 3 the order is 3, 0, 1, 2, and a
        // build on 0 (k = 1) leaves nextPlatform_ at 1. With no platforms the loop never runs, so
        // nothing is divided by zero.
        BuildPlatform* platform = platforms[static_cast<std::size_t>((nextPlatform_ + k) % n)];
        const int count = static_cast<int>(platform->GetNodeGraph().size());
        for (int id = 0; id < count; ++id) {
            SelectInfo info(platform, id);
            if (!info.AvailableForBuild() || !info.CanBuildTower(tmpl->prefabID)) continue;
            if (!TowerManager::BuildTower(*tmpl, platform, id, true)) continue;
            nextPlatform_ = (nextPlatform_ + k + 1) % n;
            ++builtCount;
            return true;
        }
    }
    return false;
}

} // namespace app
