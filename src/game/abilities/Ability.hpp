// Ability: a player power of the ability database (cost, cooldown, use limit, targeting rules and
// the stats of its attack). The manager keeps working copies; `instanceID` is the copy's index in
// the manager's list. Stat queries combine the authored values with the bought perks; prices and
// the use limit never go below 0. The activation sound waits for the audio manager.
#pragma once

#include "engine/Math.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/units/Effect.hpp"
#include "game/units/Stats.hpp"
#include "game/units/TDItem.hpp"
#include "game/units/VisualObject.hpp"

#include <string>
#include <vector>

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
    VisualObject effectOnActivate; // at the target point on activation
    float effectOnActivateYOffset = 0;
    engine::AudioClipPtr soundOnActivate; // shared by working copies
    VisualObject effectOnTarget;          // on every unit hit
    bool hideInInspector = false;         // left out of levels

    // A working copy: authored fields, own stats and visuals, the same indicator.
    Ability Clone() const;

    // Level start of the copy at `idx`: unused, on its full cooldown, hit chance repaired; its own
    // indicator (if any) replaced by a hidden live copy under `parent`.
    void Init(int idx, engine::GameObject* parent);
    // Counts the use, restarts the cooldown, pays, shows the visual and, for the default effect,
    // starts the hits on the manager.
    void Activate(const glm::vec3& pos);

    _Status IsReady() const;
    // The message a refused activation shows; empty for Ready.
    static const char* RefusalText(_Status status);
    bool OnCooldown() const { return currentCD > 0; }
    bool UseLimitReached() const;
    float GetCDRatio() const; // 0 just used .. 1 ready; 1 for a zero cooldown
    int GetUseLimit() const;
    std::string GetUseLimitText() const; // "3/4" (left/limit), empty when unlimited

    bool CanTargetAll() const { return targetType == _TargetType::All; }
    bool MustTargetHostile() const { return targetType == _TargetType::Hostile; }
    bool MustTargetFriendly() const { return targetType == _TargetType::Friendly; }

    // The on-hit effects of this ability's attack, each marked as coming from it.
    std::vector<Effect> GetEffectOnHit() const;

    int GetCost() const;
    std::vector<float> GetCostRsc() const;
    float GetCooldown() const;
    float GetDamageMin() const;
    float GetDamageMax() const;
    float GetAOERange() const;
    float GetHit() const;
    float GetCrit() const;
    float GetCritMultiplier() const;
    float GetEffectOnHitChance() const;
    int GetDamageType() const { return stats.damageType; }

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
        ar("effectOnActivate", effectOnActivate);
        ar("effectOnActivateYOffset", effectOnActivateYOffset);
        ar("soundOnActivate", soundOnActivate);
        ar("effectOnTarget", effectOnTarget);
        ar("hideInInspector", hideInInspector);
    }
};

} // namespace Zelvorn
