/*
 * Holds a level's resource amounts in rscList and announces each change through the event hub.
 * Awake claims the shared instance, then settles the amounts in order: scene values, difficulty
 * start, carried amounts. Static operations reach the manager through Live, and the private
 * members do the work. A gain or a spend fires its own event first and OnRscChanged after it, once
 * the new amounts are in place. CachedRsc must run while the level's manager still exists, because
 * the next Awake reads cachedList.
 */
#include "game/core/RscManager.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SaturatingInt.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

namespace {

// The length comes from the database, not from a manager, so this works in a scene without one.
// With 3 types and fill 0, {5} becomes {5, 0, 0}.
template <class T> std::vector<T>& Match(std::vector<T>& list, T fill) {
    list.resize(static_cast<std::size_t>(Rsc_DB::GetCount()), fill); // pads with fill or trims the end
    return list;
}

// The number of entries two lists share.
template <class A, class B> std::size_t Common(const std::vector<A>& a, const std::vector<B>& b) {
    return std::min(a.size(), b.size());
}

} // namespace

// ---- start-up and regeneration ------------------------------------------------------------------

void RscManager::Awake() {
    // A manager that cannot claim the slot stops here, before it overwrites the shared
    // rscItemList.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    // This is a copy, so later changes to the database list are not seen until another Awake.
    // Carries reads it below, so it must be filled before the carry-over step.
    rscItemList = Rsc_DB::GetList();
    if (const auto* start = GameSettings::ForDifficulty(rscListByDifficulty); start && !start->empty())
        rscList = *start;
    // Runs after the difficulty list is chosen, since that may have another length, and before the
    // carry-over compares sizes. With 3 types, a start of {200} becomes {200, 0, 0}.
    MatchListsToTypes(static_cast<int>(rscItemList.size()));
    // Carried amounts are used only when their count equals the current one; otherwise positions
    // could mean other types and the whole list is ignored. With a start of {50, 50}, a cached
    // {120, -1} and only type 0 carrying, the result is {120, 50}.
    if (carryOver && cachedList.size() == rscList.size()) {
        for (std::size_t i = 0; i < rscList.size(); ++i)
            if (Carries(static_cast<int>(i))) rscList[i] = cachedList[i];
    }
}

// The next scene's manager must not find this one in its place.
void RscManager::OnDestroy() { ReleaseInstance(instance, *this); }

// Every list is matched even when the amounts already fit, so that each has one entry per type
// whatever the scene set; the fractions a scene saved are kept, missing ones start at 0.
void RscManager::MatchListsToTypes(int count) {
    auto n = static_cast<std::size_t>(count);
    rscList.resize(n, 0);
    regenModList.resize(n, 0.0f);
    // A missing multiplier starts at 1, since 0 would stop that type's regeneration.
    regenMulList.resize(n, 1.0f);
    regenCachedList.resize(n, 0.0f);
}

// Fractions build up in regenCachedList until they pass 1; then the whole part is granted and the
// rest kept. At 3 per second and a step of 0.02, each step adds 0.06, so the 17th reaches about
// 1.02, grants 1 and keeps about 0.02.
void RscManager::FixedUpdate() {
    if (instance.get() != this || !regenerateRsc) return;
    std::vector<int> gained; // sized on the first whole amount: most steps grant nothing
    for (std::size_t i = 0; i < rscList.size() && i < regenCachedList.size(); ++i) {
        float& cached = regenCachedList[i];
        cached += GetRegenRate(static_cast<int>(i)) * engine::Time::fixedDeltaTime;
        // A negative rate only pushes the fraction below zero; it never takes from rscList.
        if (!(cached > 1)) continue; // exactly 1 waits for the next step; NaN never grants
        float whole = std::floor(cached);
        if (gained.empty()) gained.assign(rscList.size(), 0);
        gained[i] = SaturatingInt::Floor(whole);
        rscList[i] = SaturatingInt::Add(rscList[i], gained[i]);
        cached = std::isfinite(whole) ? cached - whole : 0; // inf - inf would be NaN
    }
    if (gained.empty()) return;
    // Regenerated amounts do not pass through ApplyGainFilter, unlike those granted by _GainRsc.
    Zelvorn::OnRscGained(gained);
    Zelvorn::OnRscChanged(rscList);
}

// ---- instance and queries -----------------------------------------------------------------------

bool RscManager::Init() {
    if (FindInstance(instance)) return true;
    engine::Log::Warning("No RscManager in scene!");
    return false;
}

// Callers test the result for null. Without a manager, each call logs the warning again.
RscManager* RscManager::Live() { return Init() ? instance.get() : nullptr; }

// Reads the slot directly instead of through Live, so asking without a manager gives the database
// count and no warning.
int RscManager::GetResourceCount() {
    if (instance) return static_cast<int>(instance->rscList.size());
    return Rsc_DB::GetCount();
}

// Returns the manager's own list, not a copy: it follows later changes and must not be kept beyond
// the manager's life.
const std::vector<int>& RscManager::GetResourceList() {
    static const std::vector<int> none;
    if (RscManager* m = Live()) return m->rscList;
    return none;
}

float RscManager::GetSellMultiplier() {
    RscManager* m = Live();
    return m ? m->sellValueMultiplier : 1.0f;
}

// rscItemList is filled by Awake and not cleared in OnDestroy, so lookups keep working between
// scenes; before the first Awake the answer is "".
std::string RscManager::GetRscName(int idx) {
    if (idx < 0 || idx >= static_cast<int>(rscItemList.size())) return "";
    return rscItemList[idx].name;
}

std::string RscManager::GetRscIcon(int idx) {
    if (idx < 0 || idx >= static_cast<int>(rscItemList.size())) return "";
    return rscItemList[idx].icon;
}

// With a base of 2 raised by 1 and a multiplier of 1 raised by 0.5, the rate is 3 * 1.5 = 4.5 per
// second.
float RscManager::GetRegenRate(int idx) const {
    auto i = static_cast<std::size_t>(idx);
    if (idx < 0 || i >= regenModList.size() || i >= regenMulList.size()) return 0;
    return regenModList[i] * regenMulList[i];
}

bool RscManager::VerifyRscList(int count) {
    RscManager* m = Live();
    return m && static_cast<int>(m->rscList.size()) >= count;
}

bool RscManager::Carries(int idx) {
    return idx >= 0 && idx < static_cast<int>(rscItemList.size()) && rscItemList[idx].enableCarry;
}

// A perk list shorter than the manager's changes only the entries it has.
void RscManager::ModifyRegenModRate(const std::vector<float>& list) {
    if (RscManager* m = Live())
        for (std::size_t i = 0; i < Common(m->regenModList, list); ++i) m->regenModList[i] += list[i];
}

// Multiplier bonuses add up instead of compounding: two of 0.5 take 1 to 2, not to 2.25.
void RscManager::ModifyRegenMulRate(const std::vector<float>& list) {
    if (RscManager* m = Live())
        for (std::size_t i = 0; i < Common(m->regenMulList, list); ++i) m->regenMulList[i] += list[i];
}

// ---- gain, spend, affordability -----------------------------------------------------------------

void RscManager::GainRsc(const std::vector<int>& list, _GainType type) {
    // The gain filter changes its list in place, so the caller's whole amounts are copied first
    // and stay untouched.
    std::vector<float> copy = IntToFloatList(list);
    GainRsc(copy, type);
}

void RscManager::GainRsc(std::vector<float>& list, _GainType type) {
    if (RscManager* m = Live()) m->_GainRsc(list, type);
}

bool RscManager::SpendRsc(const std::vector<int>& list) {
    RscManager* m = Live();
    return m && m->_SpendRsc(list);
}

bool RscManager::SpendRsc(const std::vector<float>& list) {
    RscManager* m = Live();
    return m && m->_SpendRsc(list);
}

bool RscManager::HasSufficientRsc(const std::vector<int>& list) {
    RscManager* m = Live();
    return m && m->_HasSufficientRsc(list);
}

bool RscManager::HasSufficientRsc(const std::vector<float>& list) {
    RscManager* m = Live();
    return m && m->_HasSufficientRsc(list);
}

// The perk manager's gain modifiers for the type (flat additions, then multipliers, in place);
// without a perk manager a gain is granted as it is.
std::vector<float>& RscManager::ApplyGainFilter(std::vector<float>& list, _GainType type) {
    switch (type) {
    case _GainType::CreepKilled: return PerkManager::ApplyRscGainCreepKilled(list);
    case _GainType::WaveCleared: return PerkManager::ApplyRscGainWaveCleared(list);
    case _GainType::RscTower: return PerkManager::ApplyRscGainRscTower(list);
    default: return PerkManager::ApplyRscGain(list);
    }
}

void RscManager::_GainRsc(std::vector<float>& list, _GainType type) {
    // A list longer than the holdings is dropped whole, with no event; a shorter one changes only
    // its leading types.
    if (rscList.size() < list.size()) return;
    // The returned reference is not needed, as the filter works in place. A caller of the float
    // GainRsc therefore finds the modified amounts in its own list afterwards.
    ApplyGainFilter(list, type);
    std::vector<int> gained(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Handlers get the rounded amounts, not the fractions: 2.5 is booked as 2 and 3.5 as 4.
        gained[i] = engine::Math::RoundToInt(list[i]);
        rscList[i] = SaturatingInt::Add(rscList[i], gained[i]);
    }
    Zelvorn::OnRscGained(gained);
    Zelvorn::OnRscChanged(rscList);
}

void RscManager::SetResourceList(const std::vector<int>& list) {
    RscManager* rm = Live();
    if (!rm) return;
    const std::size_t n = std::min(list.size(), rm->rscList.size());
    // Given {-1, 40}, holdings of {100, 100, 100} become {0, 40, 100}.
    for (std::size_t i = 0; i < n; ++i) rm->rscList[i] = std::max(0, list[i]);
    Zelvorn::OnRscChanged(rm->rscList);
}

namespace {
int WholeAmount(int amount) { return amount; }
int WholeAmount(float amount) { return engine::Math::RoundToInt(amount); }
// As doubles, both sides are exact: a float cannot tell amounts above 2^24 apart.
bool Exceeds(int cost, int held) { return cost > held; }
// A cost of 16777220 against 16777219 held is refused here; as floats both would be 16777220 and
// the cost would seem to fit.
bool Exceeds(float cost, int held) { return static_cast<double>(cost) > static_cast<double>(held); }
} // namespace

// The whole list is checked before anything is taken, so a spend happens completely or not at all.
// The check uses the unrounded cost and the deduction the rounded one: 2.5 needs 3 held but takes
// 2. Holdings are whole, so a cost that fits still fits after rounding.
template <class T> bool RscManager::SpendAmounts(const std::vector<T>& list) {
    if (!HoldsAmounts(list)) return false;
    std::vector<int> spent(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        spent[i] = WholeAmount(list[i]);
        rscList[i] = SaturatingInt::Sub(rscList[i], spent[i]);
    }
    Zelvorn::OnRscSpent(spent);
    Zelvorn::OnRscChanged(rscList);
    return true;
}

// An empty list is always affordable here.
template <class T> bool RscManager::HoldsAmounts(const std::vector<T>& list) const {
    if (rscList.size() < list.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Exceeds(list[i], rscList[i])) return false;
    return true;
}

// These wrappers instantiate the templates for int and float; another amount type would also need
// its own WholeAmount and Exceeds.
bool RscManager::_SpendRsc(const std::vector<int>& list) { return SpendAmounts(list); }
bool RscManager::_SpendRsc(const std::vector<float>& list) { return SpendAmounts(list); }
bool RscManager::_HasSufficientRsc(const std::vector<int>& list) const { return HoldsAmounts(list); }
bool RscManager::_HasSufficientRsc(const std::vector<float>& list) const { return HoldsAmounts(list); }

// ---- carry-over ---------------------------------------------------------------------------------

void RscManager::CachedRsc() {
    RscManager* m = Live();
    // With carryOver off, an earlier cachedList stays as it was.
    if (!m || !m->carryOver) return;
    std::vector<int> carried;
    for (std::size_t i = 0; i < m->rscList.size(); ++i)
        carried.push_back(Carries(static_cast<int>(i)) ? m->rscList[i] : -1);
    // Types that do not carry still take a place, so positions remain type ids and the size check
    // in Awake can succeed. Holdings of {120, 30} with only type 0 carrying are stored as {120,
    // -1}.
    cachedList = std::move(carried);
}

// ---- list arithmetic ----------------------------------------------------------------------------

std::vector<float> RscManager::IntToFloatList(const std::vector<int>& list) {
    return std::vector<float>(list.begin(), list.end());
}

std::vector<int>& RscManager::MatchRscList(std::vector<int>& list, int fill) { return Match(list, fill); }

std::vector<float>& RscManager::MatchRscList(std::vector<float>& list, float fill) {
    return Match(list, fill);
}

// Each modifier is made whole before it is added, whereas the float form keeps its fraction.
std::vector<int>& RscManager::ApplyModifier(std::vector<int>& list, const std::vector<float>& mod) {
    if (list.size() != mod.size()) return list;
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = SaturatingInt::Add(list[i], engine::Math::Truncate(mod[i]));
    return list;
}

std::vector<float>& RscManager::ApplyModifier(std::vector<float>& list, const std::vector<float>& mod) {
    if (list.size() != mod.size()) return list;
    for (std::size_t i = 0; i < list.size(); ++i) list[i] += mod[i];
    return list;
}

std::vector<int>& RscManager::ApplyMultiplier(std::vector<int>& list, float mul) {
    for (int& v : list) v = engine::Math::RoundToInt(static_cast<float>(v) * mul);
    return list;
}

std::vector<float>& RscManager::ApplyMultiplier(std::vector<float>& list, const std::vector<float>& mul) {
    if (list.size() != mul.size()) return list;
    for (std::size_t i = 0; i < list.size(); ++i) list[i] *= mul[i];
    return list;
}

std::vector<float>& RscManager::ApplyMultiplier(std::vector<float>& list, float mul) {
    for (float& v : list) v *= mul;
    return list;
}

// ---- process state ------------------------------------------------------------------------------

void RscManager::ResetForTests() {
    cachedList.clear();
    rscItemList.clear();
    instance.Reset();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kRscManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::RscManager>};
// cachedList and rscItemList are process-wide and would otherwise leak from one test into the
// next.
static const Zelvorn::StaticReset kRscManagerReset{Zelvorn::RscManager::ResetForTests};
