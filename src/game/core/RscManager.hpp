// RscManager: the player's amount of each resource type in a level, with gains, spending,
// regeneration and the carry-over to the next won level; also the resource-amount list arithmetic.
// Choices: without a manager the static operations answer neutrally (nothing granted, nothing
// affordable, an empty list) after Init's "No RscManager in scene!"; only the manager that holds
// `instance` regenerates, so a second one stays inert. A level may start each difficulty with its
// own amounts (rscListByDifficulty); amounts carried over from a won level still replace them.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor
#include "game/core/RscItem.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

class RscManager : public engine::Component {
    ENGINE_COMPONENT(RscManager)
public:
    enum class _GainType { Generic = 0, CreepKilled = 1, WaveCleared = 2, RscTower = 3 };

    bool carryOver = false;        // take the amounts carried from the previous won level
    float sellValueMultiplier = 1; // fraction of a tower's value refunded on sale
    bool regenerateRsc = false;
    std::vector<float> regenModList; // per second, per type
    std::vector<float> regenMulList;
    std::vector<float> regenCachedList; // fractions not yet granted
    std::vector<int> rscList{100};      // current amount of each type
    // starting amounts on Easy, Medium, Hard; an absent or empty entry keeps rscList
    std::vector<std::vector<int>> rscListByDifficulty;

    // process-wide
    static inline std::vector<int> cachedList; // carried amounts, -1 for a type that does not carry
    static inline std::vector<RscItem> rscItemList;
    static inline engine::Ref<RscManager> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("carryOver", carryOver);
        ar("sellValueMultiplier", sellValueMultiplier);
        ar("regenerateRsc", regenerateRsc);
        ar("regenModList", regenModList);
        ar("regenMulList", regenMulList);
        ar("regenCachedList", regenCachedList);
        ar("rscList", rscList);
        ar("rscListByDifficulty", rscListByDifficulty);
    }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Sets `instance` from the scene when none is set; false (with a warning) when there is none.
    static bool Init();

    // queries
    static int GetResourceCount();
    static const std::vector<int>& GetResourceList(); // empty without a manager
    static std::vector<int>& GetCachedList() { return cachedList; }
    static float GetSellMultiplier();
    static std::string GetRscName(int idx);
    static std::string GetRscIcon(int idx);
    float GetRegenRate(int idx) const;
    static bool VerifyRscList(int count);

    // perk modifications of regeneration, entry by entry
    static void ModifyRegenModRate(const std::vector<float>& list);
    static void ModifyRegenMulRate(const std::vector<float>& list);

    // gain, spend, affordability; float amounts become whole numbers halves-to-even, int amounts are
    // compared and spent as they are; holdings stop at the limits of int
    static void GainRsc(const std::vector<int>& list, _GainType type = _GainType::Generic);
    static void GainRsc(std::vector<float>& list, _GainType type = _GainType::Generic);
    static bool SpendRsc(const std::vector<int>& list);
    // Sets the amounts as they are (no gain filter), entry by entry for the types both lists have,
    // negative ones as 0, and announces the change once (a resumed save's amounts).
    static void SetResourceList(const std::vector<int>& list);
    static bool SpendRsc(const std::vector<float>& list);
    static bool HasSufficientRsc(const std::vector<int>& list);
    static bool HasSufficientRsc(const std::vector<float>& list);

    // Stores the amounts carried to the next level (at a win, after the win rewards).
    static void CachedRsc();

    // resource-amount list arithmetic, in place; the list forms need equal lengths, else no change
    static std::vector<float> IntToFloatList(const std::vector<int>& list);
    static std::vector<int>& MatchRscList(std::vector<int>& list, int fill);
    static std::vector<float>& MatchRscList(std::vector<float>& list, float fill);
    static std::vector<int>& ApplyModifier(std::vector<int>& list, const std::vector<float>& mod);
    static std::vector<float>& ApplyModifier(std::vector<float>& list, const std::vector<float>& mod);
    static std::vector<int>& ApplyMultiplier(std::vector<int>& list, float mul);
    static std::vector<float>& ApplyMultiplier(std::vector<float>& list, const std::vector<float>& mul);
    static std::vector<float>& ApplyMultiplier(std::vector<float>& list, float mul);

    // No manager, no carried amounts, no types: the start state of the process.
    static void ResetForTests();

private:
    static RscManager* Live();
    static std::vector<float>& ApplyGainFilter(std::vector<float>& list, _GainType type);
    static bool Carries(int idx);

    void _GainRsc(std::vector<float>& list, _GainType type);
    bool _SpendRsc(const std::vector<int>& list);
    bool _SpendRsc(const std::vector<float>& list);
    bool _HasSufficientRsc(const std::vector<int>& list) const;
    bool _HasSufficientRsc(const std::vector<float>& list) const;
    template <class T> bool SpendAmounts(const std::vector<T>& list);
    template <class T> bool HoldsAmounts(const std::vector<T>& list) const;
    void MatchListsToTypes(int count);
};

} // namespace Zelvorn
