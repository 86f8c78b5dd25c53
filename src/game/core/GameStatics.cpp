#include "game/core/GameStatics.hpp"

#include "game/core/Ability_DB.hpp"
#include "game/core/Creep_DB.hpp"
#include "game/core/DamageTable_DB.hpp"
#include "game/core/Effect_DB.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Perk_DB.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/core/Tower_DB.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/frontend/HitPointManager.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/Unit.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

void ResetGameStatics() {
    Zelvorn::ResetForTests();
    GameControl::ResetStatics();
    RscManager::ResetStatics();
    Tower_DB::ResetStatics();
    Creep_DB::ResetStatics();
    Ability_DB::ResetStatics();
    Perk_DB::ResetStatics();
    Effect_DB::ResetStatics();
    DamageTable_DB::ResetStatics();
    Rsc_DB::ResetStatics();
    DamageTable::ResetStatics();
    ObjectPoolManager::ResetStatics();
    HitPointManager::ResetForTests();
    SpawnManager::ResetForTests();
    UnitGrid::ResetForTests();
    Unit::damagePerShootPoint = false;
}

} // namespace Zelvorn
