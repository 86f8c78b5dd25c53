// Ability: a player power of the ability database (cost, cooldown, use limit, targeting rules and
// the stats of its attack). Here with its data only; activation and the ability queries belong to
// the ability issue, and the visuals and sound join with visual objects and audio.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/units/Stats.hpp"
#include "game/units/TDItem.hpp"

namespace Zelvorn {

struct Ability : TDItem {
    enum class _TargetType { Hostile = 0, Friendly = 1, All = 2 };
    enum class _EffectType { Default = 0, Custom = 1 };
    enum class _Status { Ready = 0, OnCooldown = 1, InsufficientRsc = 2, UseLimitReached = 3 };

    bool requireTargetSelection = true;
    bool requireUnitAsTarget = false;
    _TargetType targetType = _TargetType::Hostile;

    int useLimit = -1; // below 1: unlimited
    int useCount = 0;
    float currentCD = 0;
    float cost = 10; // in ability resource

    _EffectType effectType = _EffectType::Default;
    float effectDelay = 0;
    Stats stats;

    engine::Ref<engine::GameObject> tgtSelectIndicator;
    float effectOnActivateYOffset = 0;
    bool hideInInspector = false; // left out of levels

    template <class Ar> void Fields(Ar& ar) {
        TDItem::Fields(ar);
        ar("requireTargetSelection", requireTargetSelection);
        ar("requireUnitAsTarget", requireUnitAsTarget);
        ar("targetType", targetType);
        ar("useLimit", useLimit);
        ar("useCount", useCount);
        ar("currentCD", currentCD);
        ar("cost", cost);
        ar("effectType", effectType);
        ar("effectDelay", effectDelay);
        ar("stats", stats);
        ar("tgtSelectIndicator", tgtSelectIndicator);
        ar("effectOnActivateYOffset", effectOnActivateYOffset);
        ar("hideInInspector", hideInInspector);
    }
};

} // namespace Zelvorn
