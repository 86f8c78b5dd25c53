// Effect: a status effect of the effect database, a Stats block with a duration that is added to
// (modifier) or multiplied into (multiplier) a unit's stats, plus a stun flag, its source and its
// visuals. Here with its data and Reset (which the databases use to give authored effects neutral
// stats); units apply and fold it (Unit.cpp).
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/units/Stats.hpp"
#include "game/units/TDItem.hpp"
#include "game/units/VisualObject.hpp"

namespace Zelvorn {

struct Effect : TDItem {
    enum class _SrcType { Tower = 0, Ability = 1, Creep = 2, Perk = 3, None = 4 };
    enum class _EffType { Modifier = 0, Multiplier = 1 };

    // source
    int ID = 0; // level of the applying unit, or the id an ability gives
    _SrcType srcType = _SrcType::None;
    int srcPrefabID = 0;
    bool fromSupport = false;
    int stack = 1; // support towers keeping this effect alive

    bool ignoreSource = false;
    bool stackable = false;
    float duration = 1;
    float durationRemain = 1;
    _EffType effType = _EffType::Multiplier;
    bool stun = false;
    Stats stats; // hpRate and shRate carry damage or healing over time

    VisualObject hitVisualEffect;                      // at the target point on every application
    engine::Ref<engine::Transform> activeVisualEffect; // kept on the unit while the effect lasts

    bool IsMultiplier() const { return effType == _EffType::Multiplier; }
    // Clears stun and makes stats neutral for the type (all 1 or all 0); a perk's effect also gets
    // the neutral duration (1 or 0).
    void Reset(bool isPerkEffect) {
        stun = false;
        stats.Reset(IsMultiplier());
        if (isPerkEffect) duration = IsMultiplier() ? 1.0f : 0.0f;
    }

    template <class Ar> void Fields(Ar& ar) {
        TDItem::Fields(ar);
        ar("ID", ID);
        ar("srcType", srcType);
        ar("srcPrefabID", srcPrefabID);
        ar("fromSupport", fromSupport);
        ar("stack", stack);
        ar("ignoreSource", ignoreSource);
        ar("stackable", stackable);
        ar("duration", duration);
        ar("durationRemain", durationRemain);
        ar("effType", effType);
        ar("stun", stun);
        ar("stats", stats);
        ar("hitVisualEffect", hitVisualEffect);
        ar("activeVisualEffect", activeVisualEffect);
    }
};

} // namespace Zelvorn
