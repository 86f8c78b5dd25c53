/*
 * Holds the level's working copies of the database perks, buys them and folds what the bought ones
 * change into the values the game asks for. Awake claims the instance, clears the shared state,
 * takes over cached progress and builds the copies; LevelStart applies restored perks one step
 * later. A purchase may enter the perk's ID in a registry for its kind or change the gain
 * modifiers, and the modifier queries walk those registries and combine the perks' answers.
 * Registries, gain modifiers and the cache are static and outlast a level, while points and copies
 * belong to the instance.
 */
#include "game/perks/PerkManager.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/core/TDSave.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkMath.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace Zelvorn {

namespace {

using perk_math::Lists;
using perk_math::TruncateOrZero;

std::size_t RscCount() { return static_cast<std::size_t>(Rsc_DB::GetCount()); }

Effect NeutralEffect(bool multiplier) {
    Effect e;
    e.effType = multiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.Reset(true);
    return e;
}

void AddEffect(Effect& into, const Effect& e) {
    into.duration += e.duration;
    into.stun = into.stun || e.stun;
    // hpRate is added by hand beside the loop, so it must not also be in kEffectStatList or it
    // would count twice. MultiplyEffect follows the same split.
    into.stats.hpRate += e.stats.hpRate;
    for (float Stats::*f : kEffectStatList) into.stats.*f += e.stats.*f;
}

void MultiplyEffect(Effect& into, const Effect& e) {
    into.duration *= e.duration;
    into.stats.hpRate *= e.stats.hpRate;
    for (float Stats::*f : kEffectStatList) into.stats.*f *= e.stats.*f;
}

void AddTruncated(std::vector<int>& into, const std::vector<float>& list) {
    // A list of another length is dropped whole. Perk lists fit because BuildPerkList and
    // ResetGainModifiers size both sides by RscCount. Values are converted one by one, so
    // fractions from two perks do not add up to a whole.
    if (into.size() != list.size()) return;
    for (std::size_t i = 0; i < list.size(); ++i) into[i] += TruncateOrZero(list[i]);
}

void MultiplyEach(std::vector<float>& into, const std::vector<float>& list) {
    if (into.size() != list.size()) return;
    for (std::size_t i = 0; i < list.size(); ++i) into[i] *= list[i];
}

float At(const std::vector<float>& list, std::size_t i, float neutral) {
    // The neutral value stands in past the end, which lets ApplyRscGain pass empty lists for
    // modifiers it does not have.
    return i < list.size() ? list[i] : neutral;
}
int At(const std::vector<int>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

// Global additions first, then factors; a gain type's own modifiers stack on the global ones.
std::vector<float>& FilterGain(std::vector<float>& list, int mod, const std::vector<int>& modList, float mul,
                               const std::vector<float>& mulList) {
    using PM = PerkManager;
    // A gain of 10 with a global addition of 2, an own addition of 3 and factors of 1.5 and 2
    // becomes (10 + 2 + 3) * 1.5 * 2 = 45. An entry of 0 takes the additions too.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] += static_cast<float>(PM::rscGainMod + At(PM::rscGainModList, i) + mod + At(modList, i));
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] *= PM::rscGainMul * At(PM::rscGainMulList, i, 1) * mul * At(mulList, i, 1);
    return list;
}

// Every perk of `registry` (in purchase order) that still has a working copy.
template <class F> void ForEachPerk(const std::vector<int>& registry, F&& f) {
    for (int id : registry)
        if (const Perk* p = PerkManager::GetPerk(id)) f(*p);
}

template <class F> std::vector<float> AddLists(const std::vector<int>& registry, F&& answer) {
    // Starts from one 0 per resource type, so the answer has full length even when no perk
    // matches. Perks that answer nullptr are passed over.
    std::vector<float> list = PerkManager::defaultRsclistMod;
    ForEachPerk(registry, [&](const Perk& p) {
        if (const std::vector<float>* a = answer(p)) RscManager::ApplyModifier(list, *a);
    });
    return list;
}

template <class F> std::vector<float> MultiplyLists(const std::vector<int>& registry, F&& answer) {
    std::vector<float> list = PerkManager::defaultRsclistMul;
    ForEachPerk(registry, [&](const Perk& p) {
        if (const std::vector<float>* a = answer(p)) RscManager::ApplyMultiplier(list, *a);
    });
    return list;
}

} // namespace

// ---- start-up and caching -----------------------------------------------------------------------

PerkManager* PerkManager::Live() { return instance.get(); }

void PerkManager::Awake() {
    // A manager that does not get the instance stops here, before it could clear the static state
    // the first one is using.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    // Before anything of the level can buy a perk: a perk bought on the first step keeps its gains.
    ResetGainModifiers();
    // The registries are static and may still hold the last level's purchases. LevelStart
    // registers restored perks anew, so leftovers would make them count twice.
    uPIDList.clear();
    aPIDList.clear();
    ePIDList.clear();
    tuPIDList.clear();
    pPIDList.clear();
    unitPerksByPrefab_.clear();
    // A copy: perks bought here reach the cache only where progress is cached, so a restart does
    // not keep a purchase whose points come back.
    if (loadFromCache && cached) {
        rsc = cachedRsc;
        // These IDs count as bought from here on, for prerequisites and the perk count, while
        // their effects wait for LevelStart.
        purchasedPrefabIDList = cachedPurchasedIDList;
    }
    BuildPerkList();
}

void PerkManager::Start() {
    if (instance.get() == this) StartRoutine(LevelStart());
}

void PerkManager::OnDestroy() {
    if (instance.get() != this) return;
    // Has to come before the instance is reset, because CachedProgress finds its manager through
    // Live. Outside a level progress is kept in any case, in a level just when cacheOnRestart is
    // set.
    if (!inGameScene || cacheOnRestart) CachedProgress();
    instance.Reset();
}

// Working copies of the database perks, repaired where the content cannot be used as it is.
void PerkManager::BuildPerkList() {
    perkList.clear();
    // The folds hold pointers into perkList, which the rebuild makes invalid.
    unitPerksByPrefab_.clear();
    const std::size_t count = RscCount();
    for (const Perk& item : Perk_DB::GetList()) {
        if (Lists(unavailablePrefabIDList, item.prefabID)) continue;
        if (GetPerk(item.prefabID)) {
            engine::Log::Warning("PerkManager: perk '" + item.name + "' repeats the prefabID " +
                                 std::to_string(item.prefabID) + " of an earlier perk; it is left out");
            continue;
        }
        Perk p = item.Clone();
        std::erase_if(p.prereq, [&](int id) {
            // Tested against the database, not the working list: a prerequisite that exists but is
            // unavailable here stays, and keeps the perk locked unless it was bought before.
            if (Perk_DB::GetPrefab(id)) return false;
            engine::Log::Warning("PerkManager: perk '" + p.name + "' requires perk " + std::to_string(id) +
                                 ", which the perk database lacks; the prerequisite is dropped");
            return true;
        });
        // Both length warnings need the authored sizes, so they come before the resize that hides
        // the difference.
        if (!p.costRsc.empty() && p.costRsc.size() < count)
            engine::Log::Warning("PerkManager: perk '" + p.name +
                                 "' prices fewer resources than there are types; "
                                 "the missing ones cost 0");
        if (!p.gainList.empty() && p.gainList.size() < count)
            engine::Log::Warning("PerkManager: perk '" + p.name +
                                 "' lists fewer gains than there are resource "
                                 "types; the missing ones change nothing");
        // Padding has to be neutral for gain factors: with three resource types a list {1.5}
        // becomes {1.5, 1, 1}, because a 0 would wipe out the other two gains.
        const bool gainFactors =
            p.effType == Perk::_EffType::Multiplier &&
            (p.type == _PerkType::RscGain || p.type == _PerkType::RscGainCreepKilled ||
             p.type == _PerkType::RscGainWaveCleared || p.type == _PerkType::RscGainResourceTower);
        p.costRsc.resize(count, 0.0f);
        p.gainList.resize(count, gainFactors ? 1.0f : 0.0f);
        perkList.push_back(std::move(p));
    }
    MarkPrereqCycles();
}

// A perk whose prerequisites lead back to itself can never be bought; it is marked so its status
// says so, found by a depth-first walk that visits each perk once.
void PerkManager::MarkPrereqCycles() {
    std::unordered_map<int, std::size_t> index;
    for (std::size_t i = 0; i < perkList.size(); ++i) index.emplace(perkList[i].prefabID, i);
    // New is not visited yet, Open lies on the current path, Done has had all its prerequisites
    // followed.
    enum class Mark { New, Open, Done };
    std::vector<Mark> mark(perkList.size(), Mark::New);
    std::vector<std::size_t> path;
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        mark[i] = Mark::Open;
        path.push_back(i);
        for (int id : perkList[i].prereq) {
            auto it = index.find(id);
            if (it == index.end()) continue;
            // Meeting an Open perk closes a loop that runs from its place in path to the end. If A
            // requires B, B requires C and C requires B, the path is A, B, C when B is met again:
            // B and C are marked. A is not, though it stays locked through B.
            if (mark[it->second] == Mark::Open) {
                for (auto k = std::find(path.begin(), path.end(), it->second); k != path.end(); ++k)
                    perkList[*k].inPrereqCycle = true;
            } else if (mark[it->second] == Mark::New) {
                visit(it->second);
            }
        }
        path.pop_back();
        mark[i] = Mark::Done;
    };
    for (std::size_t i = 0; i < perkList.size(); ++i)
        if (mark[i] == Mark::New) visit(i);
    for (const Perk& p : perkList)
        if (p.inPrereqCycle)
            engine::Log::Warning("PerkManager: perk '" + p.name +
                                 "' is part of a prerequisite cycle; it cannot be bought");
}

engine::Routine PerkManager::LevelStart() {
    co_await engine::NextStep{};
    // Applies restored perks in list order and for free. Their copies were built as Ready, so
    // _PurchasePerk accepts them without entering the ID a second time. A perk already bought
    // during the first step is refused there and not applied twice.
    if (!purchasedPrefabIDList.empty())
        for (std::size_t i = 0; i < perkList.size(); ++i)
            if (Lists(purchasedPrefabIDList, perkList[i].prefabID)) _PurchasePerk(static_cast<int>(i), false);
    // Counts the first wave as reached: a perk with autoUnlockOnWave 1 passes 1 <= 0 + 1 and is
    // bought at the start.
    WaveCleared(0);
    co_await engine::NextStep{};
}

void PerkManager::ResetGainModifiers() {
    // Additions start at 0 and factors at 1, with one list entry per resource type. The Add
    // functions build on these values, so running this after a purchase would lose its gains.
    const std::size_t n = RscCount();
    defaultRsclistMod.assign(n, 0.0f);
    defaultRsclistMul.assign(n, 1.0f);
    for (auto* l :
         {&rscGainModList, &rscGainModCreepKilledList, &rscGainModWaveClearedList, &rscGainModRscTowerList})
        l->assign(n, 0);
    for (auto* l :
         {&rscGainMulList, &rscGainMulCreepKilledList, &rscGainMulWaveClearedList, &rscGainMulRscTowerList})
        l->assign(n, 1.0f);
    rscGainMod = rscGainModCreepKilled = rscGainModWaveCleared = rscGainModRscTower = 0;
    rscGainMul = rscGainMulCreepKilled = rscGainMulWaveCleared = rscGainMulRscTower = 1;
    lifeGainOnWaveClearedMod = abRscGainOnWaveClearedMod = 0;
    lifeGainOnWaveClearedMul = abRscGainOnWaveClearedMul = 1;
}

void PerkManager::CachedProgress() {
    PerkManager* m = Live();
    if (!m) return;
    // Points are replaced but IDs are merged, so a cached perk that this scene has no copy of
    // stays in the cache.
    cachedRsc = m->rsc;
    for (const Perk& p : m->perkList)
        if (p.IsPurchased() && !Lists(cachedPurchasedIDList, p.prefabID))
            cachedPurchasedIDList.push_back(p.prefabID);
    cached = true;
}

void PerkManager::SetCachedProgress(int points, std::vector<int> purchasedIDs) {
    cachedRsc = points;
    cachedPurchasedIDList = std::move(purchasedIDs);
    cached = true;
}

void PerkManager::Save2() { TDSave::SavePerkProgress(); }

void PerkManager::Load() {
    PerkManager* m = Live();
    // loaded is static, so a later manager does not have its points overwritten by a second load.
    // Without a live manager the flag stays unset, and a later call can still load.
    if (loaded || !m) return;
    loaded = true;
    m->rsc = TDSave::LoadPerkRsc();
    Zelvorn::OnPerkRscChanged(m->rsc);
}

// ---- accessors ----------------------------------------------------------------------------------

bool PerkManager::InGameScene() { return Live() && Live()->inGameScene; }
bool PerkManager::UseRscManagerForCost() { return Live() && Live()->useRscManagerForCost; }
int PerkManager::GetRsc() { return Live() ? Live()->rsc : 0; }

std::vector<int> PerkManager::GetPurchasedPrefabIDList() {
    return Live() ? Live()->purchasedPrefabIDList : std::vector<int>{};
}

int PerkManager::GetPurchasedPerkCount() {
    // Counts IDs, not applied perks, so restored ones are included before LevelStart has run.
    return Live() ? static_cast<int>(Live()->purchasedPrefabIDList.size()) : 0;
}

std::vector<Perk>* PerkManager::GetPerkList() { return Live() ? &Live()->perkList : nullptr; }

Perk* PerkManager::GetPerkFromList(int idx) {
    PerkManager* m = Live();
    if (!m || idx < 0 || idx >= static_cast<int>(m->perkList.size())) return nullptr;
    return &m->perkList[static_cast<std::size_t>(idx)];
}

Perk* PerkManager::GetPerk(int prefabID) {
    PerkManager* m = Live();
    if (!m) return nullptr;
    for (Perk& p : m->perkList)
        if (p.prefabID == prefabID) return &p;
    return nullptr;
}

// ---- perk points --------------------------------------------------------------------------------

void PerkManager::GainRsc(int value) {
    PerkManager* m = Live();
    if (!m) return;
    // Spending passes a negative value and nothing stops the total at 0, so HasSufficientRsc has
    // to be asked before.
    m->rsc += value;
    if (value != 0) Zelvorn::OnPerkRscChanged(m->rsc);
}

void PerkManager::SpendRsc(int value) { GainRsc(-value); }

bool PerkManager::HasSufficientRsc(float value) { return Live() && value <= static_cast<float>(Live()->rsc); }

// ---- purchase -----------------------------------------------------------------------------------

bool PerkManager::_PurchasePerk(int idx, bool useRsc) {
    // Level, wave and prerequisites are not tested here, so a caller that wants them to hold must
    // ask IsAvailable first. The free purchases of LevelStart and WaveCleared go through without
    // them.
    Perk* p = GetPerkFromList(idx);
    // A perk is bought once: buying it again would pay twice and apply it twice.
    if (!p || p->IsPurchased()) return false;
    if (useRsc && !p->HasSufficientRsc()) {
        GameControl::InvalidAction("Insufficient Resource");
        return false;
    }
    p->Purchase(useRsc);
    // SetupCallback changes what a perk answers after AddUnitPerkID has emptied the folds, so they
    // are emptied again once the purchase is complete.
    ForgetUnitPerks();
    // Restored perks already have their ID here. A second entry would raise the purchased count
    // that minPerkCount is tested against.
    if (!Lists(purchasedPrefabIDList, p->prefabID)) purchasedPrefabIDList.push_back(p->prefabID);
    engine::Log::Info("_PurchasePerk   " + p->name + "    " + std::to_string(p->prefabID));
    if (useRsc) AudioManager::OnPerkPurchased();
    Zelvorn::OnPerkPurchased(*p, useRsc);
    return true;
}

void PerkManager::WaveCleared(int waveIdx) {
    PerkManager* m = Live();
    if (!m) return;
    for (std::size_t i = 0; i < m->perkList.size(); ++i) {
        const Perk& p = m->perkList[i];
        // waveIdx counts from 0: a perk with autoUnlockOnWave 3 is bought when index 2 comes in,
        // or at a later index if that one was missed. Price and prerequisites play no part.
        if (!p.IsPurchased() && p.autoUnlockOnWave > 0 && p.autoUnlockOnWave <= waveIdx + 1)
            m->_PurchasePerk(static_cast<int>(i), false);
    }
}

std::vector<int>& PerkManager::VerifyPerkPrereq(std::vector<int>& prereq) {
    // Erases in the caller's own list and returns that same list, so with a live manager an empty
    // result means all prerequisites are met.
    if (PerkManager* m = Live())
        std::erase_if(prereq, [m](int id) { return Lists(m->purchasedPrefabIDList, id); });
    return prereq;
}

// ---- gain modifiers -----------------------------------------------------------------------------

void PerkManager::AddRscGainMod(int value) {
    rscGainMod += value;
    engine::Log::Info("rscGainMod: " + std::to_string(rscGainMod));
}
void PerkManager::AddRscGainModList(const std::vector<float>& l) { AddTruncated(rscGainModList, l); }
// Factors multiply up where additions sum: two perks of 1.5 make 2.25, not 2.
void PerkManager::AddRscGainMul(float value) { rscGainMul *= value; }
void PerkManager::AddRscGainMulList(const std::vector<float>& l) { MultiplyEach(rscGainMulList, l); }
void PerkManager::AddRscGainModCreepKilled(int value) { rscGainModCreepKilled += value; }
void PerkManager::AddRscGainModCreepKilledList(const std::vector<float>& l) {
    AddTruncated(rscGainModCreepKilledList, l);
}
void PerkManager::AddRscGainMulCreepKilled(float value) { rscGainMulCreepKilled *= value; }
void PerkManager::AddRscGainMulCreepKilledList(const std::vector<float>& l) {
    MultiplyEach(rscGainMulCreepKilledList, l);
}
void PerkManager::AddRscGainModWaveCleared(int value) { rscGainModWaveCleared += value; }
void PerkManager::AddRscGainModWaveClearedList(const std::vector<float>& l) {
    AddTruncated(rscGainModWaveClearedList, l);
}
void PerkManager::AddRscGainMulWaveCleared(float value) { rscGainMulWaveCleared *= value; }
void PerkManager::AddRscGainMulWaveClearedList(const std::vector<float>& l) {
    MultiplyEach(rscGainMulWaveClearedList, l);
}
void PerkManager::AddRscGainModRscTower(int value) { rscGainModRscTower += value; }
void PerkManager::AddRscGainModRscTowerList(const std::vector<float>& l) {
    AddTruncated(rscGainModRscTowerList, l);
}
void PerkManager::AddRscGainMulRscTower(float value) { rscGainMulRscTower *= value; }
void PerkManager::AddRscGainMulRscTowerList(const std::vector<float>& l) {
    MultiplyEach(rscGainMulRscTowerList, l);
}

// ---- gain filters and wave-cleared conversions ----------------------------------------------------

std::vector<float>& PerkManager::ApplyRscGain(std::vector<float>& list) {
    return Live() ? FilterGain(list, 0, {}, 1, {}) : list;
}
std::vector<float>& PerkManager::ApplyRscGainCreepKilled(std::vector<float>& list) {
    // Passes the modifiers of this gain type; FilterGain brings in the global ones itself. A list
    // sent through ApplyRscGain as well would take the global ones twice.
    return Live() ? FilterGain(list, rscGainModCreepKilled, rscGainModCreepKilledList, rscGainMulCreepKilled,
                               rscGainMulCreepKilledList)
                  : list;
}
std::vector<float>& PerkManager::ApplyRscGainWaveCleared(std::vector<float>& list) {
    return Live() ? FilterGain(list, rscGainModWaveCleared, rscGainModWaveClearedList, rscGainMulWaveCleared,
                               rscGainMulWaveClearedList)
                  : list;
}
std::vector<float>& PerkManager::ApplyRscGainRscTower(std::vector<float>& list) {
    return Live() ? FilterGain(list, rscGainModRscTower, rscGainModRscTowerList, rscGainMulRscTower,
                               rscGainMulRscTowerList)
                  : list;
}

int PerkManager::GetLifeGainOnWaveCleared(int gain) {
    if (!Live()) return gain;
    // Unlike in FilterGain, the factor works on the gain alone and the addition comes after: a
    // gain of 4 with 2 added and a factor of 1.5 gives 2 + 6 = 8, not 9.
    return lifeGainOnWaveClearedMod +
           engine::Math::RoundToInt(lifeGainOnWaveClearedMul * static_cast<float>(gain));
}

int PerkManager::GetAbRscGainOnWaveCleared(int gain) {
    if (!Live()) return gain;
    return abRscGainOnWaveClearedMod +
           engine::Math::RoundToInt(abRscGainOnWaveClearedMul * static_cast<float>(gain));
}

// ---- modifier queries ---------------------------------------------------------------------------

void PerkManager::AddUnitPerkID(int prefabID) {
    uPIDList.push_back(prefabID);
    ForgetUnitPerks();
}

void PerkManager::ForgetUnitPerks() {
    if (PerkManager* m = Live()) m->unitPerksByPrefab_.clear();
}

PerkManager::UnitPerkFold& PerkManager::UnitPerkFoldFor(int prefabID) {
    // Uses Live without a test, so callers check it first. The matching perks are gathered once
    // per prefabID, in registry order, and the entry stays until ForgetUnitPerks.
    auto& byPrefab = Live()->unitPerksByPrefab_;
    auto [it, added] = byPrefab.try_emplace(prefabID);
    if (added)
        ForEachPerk(uPIDList, [&](const Perk& p) {
            if (p.CheckID(prefabID)) it->second.perks.push_back(&p);
        });
    return it->second;
}

namespace {

// The float's place among the floats of Stats, for tables indexed by stat.
std::size_t PerkStatSlot(float Stats::*field) {
    // The probe gives real addresses to measure between: a float that starts 12 bytes into Stats
    // gets slot 3.
    static const Stats probe;
    const auto* base = reinterpret_cast<const char*>(&probe);
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) - base) / sizeof(float);
}

template <class FoldFn>
float PerkCachedFold(std::vector<float>& table, std::vector<std::uint8_t>& folded, std::uint8_t bit,
                     std::size_t slot, FoldFn fold) {
    // There is a slot for each float-sized piece of Stats, so the slot of any of its floats fits,
    // and other members leave gaps.
    const std::size_t slots = sizeof(Stats) / sizeof(float);
    if (table.size() < slots) table.resize(slots, 0);
    if (folded.size() < slots) folded.resize(slots, 0);
    // The bit tells sums from products, as GetModUnit and GetMulUnit share folded but keep
    // separate tables. A stored 0 can be a real result, so the value itself cannot show whether it
    // was folded.
    if (!(folded[slot] & bit)) {
        table[slot] = fold();
        folded[slot] |= bit;
    }
    return table[slot];
}

} // namespace

// The fold from the neutral start is kept (0, and only +0: -0 + 0 rounds to +0); any other start
// folds afresh.
float PerkManager::GetModUnit(float Stats::*field, int prefabID, float value) {
    if (!Live()) return value;
    UnitPerkFold& f = UnitPerkFoldFor(prefabID);
    const auto sum = [&](float v) {
        for (const Perk* p : f.perks) v += p->GetModStat(field, prefabID);
        return v;
    };
    // Adding value to the kept sum could round differently from adding the perks to it one by one,
    // so other starts take the full walk.
    if (std::bit_cast<std::uint32_t>(value) != 0) return sum(value);
    return PerkCachedFold(f.mod, f.folded, 1, PerkStatSlot(field), [&] { return sum(0.0f); });
}

float PerkManager::GetMulUnit(float Stats::*field, int prefabID, float value) {
    if (!Live()) return value;
    UnitPerkFold& f = UnitPerkFoldFor(prefabID);
    const auto product = [&](float v) {
        for (const Perk* p : f.perks) v *= p->GetMulStat(field, prefabID);
        return v;
    };
    if (value != 1.0f) return product(value);
    return PerkCachedFold(f.mul, f.folded, 2, PerkStatSlot(field), [&] { return product(1.0f); });
}

std::vector<float> PerkManager::GetModUnitCost(int pid) {
    if (!Live()) return {};
    // No fold is kept for lists, so each call walks the unit perks. Without a manager the answer
    // is empty, not a neutral list.
    return AddLists(uPIDList, [pid](const Perk& p) { return p.GetModCostRsc(pid); });
}
std::vector<float> PerkManager::GetMulUnitCost(int pid) {
    if (!Live()) return {};
    return MultiplyLists(uPIDList, [pid](const Perk& p) { return p.GetMulCostRsc(pid); });
}
std::vector<float> PerkManager::GetModUnitRscGain(int pid) {
    if (!Live()) return {};
    return AddLists(uPIDList, [pid](const Perk& p) { return p.GetModRscGain(pid); });
}
std::vector<float> PerkManager::GetMulUnitRscGain(int pid) {
    if (!Live()) return {};
    return MultiplyLists(uPIDList, [pid](const Perk& p) { return p.GetMulRscGain(pid); });
}

std::vector<int> PerkManager::OverrideOnHit(const std::vector<int>& registry, int prefabID,
                                            std::vector<int> list, Perk::_OnHitGroup group) {
    if (Live())
        ForEachPerk(registry, [&](const Perk& p) {
            // A later perk in the registry replaces the answer of an earlier one, so of several
            // overriding perks the last wins.
            if (const std::vector<int>* a = p.GetOverrideOnHitEff(prefabID, group)) list = *a;
        });
    return list;
}

std::vector<int> PerkManager::AppendOnHit(const std::vector<int>& registry, int prefabID,
                                          std::vector<int> list, Perk::_OnHitGroup group) {
    if (Live())
        ForEachPerk(registry, [&](const Perk& p) {
            if (const std::vector<int>* a = p.GetAppendOnHitEff(prefabID, group))
                list.insert(list.end(), a->begin(), a->end());
        });
    return list;
}

float PerkManager::GetModAbility(float Stats::*field, int prefabID, float value) {
    // Ability queries walk the registry anew each time, so unlike the unit folds there is nothing
    // to drop when a perk is bought.
    if (Live()) ForEachPerk(aPIDList, [&](const Perk& p) { value += p.GetModStat(field, prefabID); });
    return value;
}

float PerkManager::GetMulAbility(float Stats::*field, int prefabID, float value) {
    if (Live()) ForEachPerk(aPIDList, [&](const Perk& p) { value *= p.GetMulStat(field, prefabID); });
    return value;
}

float PerkManager::GetModAbilityCost(int prefabID, float value) {
    if (Live()) ForEachPerk(aPIDList, [&](const Perk& p) { value += p.GetModCost(prefabID); });
    return value;
}

float PerkManager::GetMulAbilityCost(int prefabID, float value) {
    if (Live()) ForEachPerk(aPIDList, [&](const Perk& p) { value *= p.GetMulCost(prefabID); });
    return value;
}

float PerkManager::GetModAbilityUseLimit(int prefabID, float value) {
    if (Live()) ForEachPerk(aPIDList, [&](const Perk& p) { value += p.GetModUseLimit(prefabID); });
    return value;
}

std::vector<float> PerkManager::GetModAbilityCostRsc(int pid) {
    if (!Live()) return {};
    return AddLists(aPIDList, [pid](const Perk& p) { return p.GetModCostRsc(pid); });
}
std::vector<float> PerkManager::GetMulAbilityCostRsc(int pid) {
    if (!Live()) return {};
    return MultiplyLists(aPIDList, [pid](const Perk& p) { return p.GetMulCostRsc(pid); });
}

// The perks' stun reaches the effect too: a stun perk that only reached the combined factor would
// be lost, since folding a factor leaves stun alone.
Effect& PerkManager::ModifyEffect(Effect& eff) {
    if (!Live()) return eff;
    // Two separate folds keep the order of purchase out of the result: a duration of 4 with 1
    // added and a factor of 1.5 becomes (4 + 1) * 1.5 = 7.5, whichever perk came first.
    Effect mod = NeutralEffect(false);
    Effect mul = NeutralEffect(true);
    ForEachPerk(ePIDList, [&](const Perk& p) {
        if (!p.CheckID(eff.prefabID)) return;
        mul.stun = mul.stun || p.effect.stun;
        if (p.effType == Perk::_EffType::Multiplier)
            MultiplyEffect(mul, p.effect);
        else
            AddEffect(mod, p.effect);
    });
    AddEffect(eff, mod);
    MultiplyEffect(eff, mul);
    eff.stun = eff.stun || mul.stun;
    return eff;
}

std::vector<int> PerkManager::GetTowerUpgradeUnlockedList(int pID, int count) {
    std::vector<int> list;
    if (!Live()) return list;
    for (int id : tuPIDList) {
        const Perk* p = GetPerk(id);
        if (!p || !p->CheckID(pID)) continue;
        // One perk that unlocks everything settles the answer: what was gathered so far is dropped
        // for the full run from 0 to count - 1.
        if (p->unlockAllUpgrade) {
            list.clear();
            for (int i = 0; i < count; ++i) list.push_back(i);
            return list;
        }
        for (int idx : p->towerUpgradeList) {
            if (static_cast<int>(list.size()) >= count) break;
            if (!Lists(list, idx)) list.push_back(idx);
        }
    }
    return list;
}

float PerkManager::GetPerkCostMul(int prefabID, float value) {
    if (Live()) ForEachPerk(pPIDList, [&](const Perk& p) { value *= p.GetCostMul(prefabID); });
    return value;
}

std::vector<float> PerkManager::GetPerkCost(int prefabID) {
    if (!Live()) return {};
    // Starts at a factor of 1 per resource type, so the price stands when no perk changes it.
    // GetPerkCostMul is the counterpart for prices in perk points.
    std::vector<float> list = defaultRsclistMul;
    ForEachPerk(pPIDList, [&](const Perk& p) { RscManager::ApplyMultiplier(list, p.GetCost(prefabID)); });
    return list;
}

// ---- process state ------------------------------------------------------------------------------

void PerkManager::ResetForTests() {
    instance.Reset();
    cached = false;
    cachedPurchasedIDList.clear();
    cachedRsc = 0;
    loaded = false;
    defaultRsclistMod.clear();
    defaultRsclistMul.clear();
    // Called for its single values; it also refills the lists, which is why they are emptied after
    // it.
    ResetGainModifiers();
    for (auto* l :
         {&rscGainModList, &rscGainModCreepKilledList, &rscGainModWaveClearedList, &rscGainModRscTowerList})
        l->clear();
    for (auto* l :
         {&rscGainMulList, &rscGainMulCreepKilledList, &rscGainMulWaveClearedList, &rscGainMulRscTowerList})
        l->clear();
    defaultRsclistMod.clear();
    defaultRsclistMul.clear();
    ForgetUnitPerks();
    for (auto* l : {&uPIDList, &aPIDList, &ePIDList, &tuPIDList, &pPIDList}) l->clear();
}

} // namespace Zelvorn

// Static objects, so both are constructed without a call from the game code: one hands over the
// component's registration, the other the function that resets its static state.
static const Zelvorn::GameRegistration kPerkManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::PerkManager>};
static const Zelvorn::StaticReset kPerkManagerReset{Zelvorn::PerkManager::ResetForTests};
