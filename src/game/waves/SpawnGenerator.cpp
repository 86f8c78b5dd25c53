/*
 * Turns a wave index into a finished Wave by evaluating the generator's curves and drawing creep
 * types and paths at random. Generate drives it: the first call runs Init, then CollectEligible
 * gathers the weighted candidates, ChooseOption picks a creep type and often a path for a
 * sub-wave, and FillSubWave copies the item's values into it. Creep counts of differing sub-waves
 * are shared out last, when all the picked weights are known. The result hangs on the random state
 * and the order of draws, so adding, dropping or moving a draw changes what a recorded state
 * reproduces.
 */
#include "game/waves/SpawnGenerator.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/Path.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Zelvorn {

namespace {

std::string WaveText(int waveIdx) { return "Error generating wave-" + std::to_string(waveIdx) + ", "; }

// Goes through a stream because std::to_string would print 0.5 as 0.500000.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A field that is not a finite number would carry infinity or NaN into every value of the curve.
void RepairField(float& field, float sound, const std::string& where, const char* name) {
    if (std::isfinite(field)) return;
    std::string what = where.empty() ? std::string(name) : where + " " + name;
    engine::Log::Warning("SpawnGenerator: " + what + " is not a finite number (" + Number(field) +
                         "); set to " + Number(sound));
    field = sound;
}

// Lines and deviation fall back to 0, but the limits to -1: a limit of 0 is a real one and would
// pin the curve there.
void RepairAttribute(GenAttribute& att, const std::string& where) {
    RepairField(att.startValue, 0, where, "startValue");
    RepairField(att.incrementRate, 0, where, "incrementRate");
    RepairField(att.deviation, 0, where, "deviation");
    RepairField(att.limitMin, -1, where, "limitMin");
    RepairField(att.limitMax, -1, where, "limitMax");
}

// An HP, shield or speed value of a sub-wave; below 0 (or not finite) it keeps the template's.
float StatValue(bool enabled, const GenAttribute& att, int waveIdx, const std::string& where) {
    // A disabled override returns before GetValue and so makes no draw; switching one on or off
    // shifts the draws that follow it.
    if (!enabled) return -1;
    float v = att.GetValue(waveIdx);
    if (std::isfinite(v) && v >= 0) return v;
    engine::Log::Warning(WaveText(waveIdx) + where + " gives " + Number(v) +
                         "; the template's value is kept");
    return -1;
}

} // namespace

void SpawnGenerator::Init() {
    init = true;
    int n = std::max(0, RscManager::GetResourceCount());
    // Padding comes before the repairs below, so that the loops over the resource lists run over
    // their final lengths. Added entries are disabled and pay 0.
    attRscGainOnCleared.resize(static_cast<std::size_t>(n), GenAttribute(true));
    for (GenItem& item : genItemList) item.VerifyRsc(n);

    RepairAttribute(attSubWaveCount, "attSubWaveCount");
    RepairAttribute(attTotalUnitCount, "attTotalUnitCount");
    RepairAttribute(attLifeGainOnCleared, "attLifeGainOnCleared");
    for (std::size_t i = 0; i < attRscGainOnCleared.size(); ++i)
        RepairAttribute(attRscGainOnCleared[i], "attRscGainOnCleared[" + std::to_string(i) + "]");
    RepairAttribute(attPerkRscGainOnCleared, "attPerkRscGainOnCleared");
    RepairAttribute(attAbilityRscGainOnCleared, "attAbilityRscGainOnCleared");
    // The interval bounds belong to the generator itself, hence the empty prefix; a bad bound
    // returns to 5 or 10 seconds, not to 0.
    RepairField(waveIntervalMin, 5, "", "waveIntervalMin");
    RepairField(waveIntervalMax, 10, "", "waveIntervalMax");
    for (std::size_t i = 0; i < genItemList.size(); ++i) {
        GenItem& item = genItemList[i];
        std::string where = "genItemList[" + item.Label(static_cast<int>(i)) + "] ";
        RepairAttribute(item.attOdds, where + "attOdds");
        RepairAttribute(item.attInterval, where + "attInterval");
        RepairAttribute(item.attHP, where + "attHP");
        RepairAttribute(item.attSH, where + "attSH");
        RepairAttribute(item.attSpeed, where + "attSpeed");
        for (std::size_t r = 0; r < item.attRscGain.size(); ++r)
            RepairAttribute(item.attRscGain[r], where + "attRscGain[" + std::to_string(r) + "]");
    }
}

int SpawnGenerator::ChooseOption(const std::vector<float>& odds) {
    if (odds.empty()) return -1;
    // Running sums turn the draw into an index. Odds {1, 0, 3} give sums {1, 1, 4}: a draw of 0.5
    // picks 0 and a draw of 2 picks 2. Index 1 cannot win, because its sum equals the one before
    // it and a draw below that sum has already stopped at index 0.
    std::vector<float> sums(odds.size());
    float total = 0;
    int firstPositive = -1;
    for (std::size_t i = 0; i < odds.size(); ++i) {
        float w = odds[i];
        if (std::isfinite(w) && w > 0) {
            total += w;
            if (firstPositive < 0) firstPositive = static_cast<int>(i);
        }
        sums[i] = total;
    }
    if (!(total > 0)) return -1;
    float r = engine::Random::Range(0.0f, total);
    for (std::size_t i = 0; i < sums.size(); ++i)
        if (sums[i] > r) return static_cast<int>(i);
    return firstPositive; // the draw hit the total itself
}

void SpawnGenerator::CollectEligible(int waveIdx, std::vector<int>& items,
                                     std::vector<float>& weights) const {
    // Entries are appended in step: weights[k] is the weight of genItemList[items[k]]. A pick from
    // the weights is therefore a position in `items`, not in genItemList.
    for (std::size_t i = 0; i < genItemList.size(); ++i) {
        const GenItem& item = genItemList[i];
        if (!item.IsOpen(waveIdx)) continue;
        // One draw decides both: an eligible item never weighs 0 or less.
        float odds = item.GetOdds(waveIdx);
        if (std::isfinite(odds) && odds > 0) {
            items.push_back(static_cast<int>(i));
            weights.push_back(odds);
        } else if (!(odds == 0)) {
            engine::Log::Warning(WaveText(waveIdx) + "genItemList[" + item.Label(static_cast<int>(i)) +
                                 "] has odds " + Number(odds) + "; left out");
        }
    }
}

void SpawnGenerator::FillSubWave(SubWave& sub, const GenItem& item, int itemIdx, int waveIdx) const {
    std::string where = "genItemList[" + item.Label(itemIdx) + "] ";
    sub.prefab = item.prefab;
    float spacing = item.GetInterval(waveIdx);
    // The negated comparison catches NaN as well. A spacing of -2 becomes 0, so the creeps come
    // without a gap, while NaN or infinity becomes 1 second.
    if (!(spacing >= 0) || !std::isfinite(spacing)) {
        float sound = std::isfinite(spacing) ? 0.0f : 1.0f;
        engine::Log::Warning(WaveText(waveIdx) + where + "attInterval gives " + Number(spacing) + "; " +
                             Number(sound) + " s used");
        spacing = sound;
    }
    sub.spacing = spacing;
    sub.HP = StatValue(item.enableHPOverride, item.attHP, waveIdx, where + "attHP");
    sub.SH = StatValue(item.enableSHOverride, item.attSH, waveIdx, where + "attSH");
    sub.speed = StatValue(item.enableSpeedOverride, item.attSpeed, waveIdx, where + "attSpeed");
    sub.overrideRscGain = item.enableRscOverride;
    if (sub.overrideRscGain) sub.rscGain = item.GetRscGain(waveIdx);
}

Wave SpawnGenerator::Generate(int waveIdx) {
    if (!init) Init();
    Wave wave(waveIdx);
    // Taken ahead of the draws below; a draw placed above this line would not be repeated when the
    // wave is made again.
    wave.generatedFrom = engine::Random::GetState(); // a resume makes the wave again from here
    if (genItemList.empty()) {
        engine::Log::Warning(WaveText(waveIdx) + "there's no unit information");
        return wave;
    }

    // The int conversion saturates, so a steep curve can reach the largest int here; the cap turns
    // 12000 into 10000, and a curve at or below 0 still yields one creep.
    int total = attTotalUnitCount.GetValueInt(waveIdx);
    if (total > kMaxUnitCount) {
        engine::Log::Warning(WaveText(waveIdx) + "attTotalUnitCount gives " + std::to_string(total) +
                             " creeps; " + std::to_string(kMaxUnitCount) + " used");
        total = kMaxUnitCount;
    }
    total = std::max(total, 1);
    // With no more sub-waves than creeps, the division for similar sub-waves gives each at least
    // one creep.
    int subCount = std::min(total, attSubWaveCount.GetValueInt(waveIdx));

    std::vector<int> items;
    std::vector<float> weights;
    CollectEligible(waveIdx, items, weights);
    if (items.empty()) {
        engine::Log::Warning(WaveText(waveIdx) + "no unit is eligible");
        return wave;
    }

    wave.timeToNextWave = engine::Random::Range(waveIntervalMin, waveIntervalMax);
    wave.lifeGainOnCleared = attLifeGainOnCleared.GetValueInt(waveIdx);
    wave.rscGainOnCleared.clear();
    for (const GenAttribute& att : attRscGainOnCleared)
        wave.rscGainOnCleared.push_back(static_cast<float>(att.GetValueInt(waveIdx)));
    wave.perkRscGainOnCleared = attPerkRscGainOnCleared.GetValueInt(waveIdx);
    wave.abilityRscGainOnCleared = attAbilityRscGainOnCleared.GetValueInt(waveIdx);

    wave.subWaveList.clear();
    // Each starting path once: a start that forks begins several route chains but is one path.
    std::vector<Path*> paths;
    for (Path* p : Path::GetAllStartingPath())
        if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    int pathCount = static_cast<int>(paths.size());
    // A random starting point for useAllPath, drawn whether or not that setting is on. With 3
    // paths and turn 2 the sub-waves take paths 0, 1, 2, 0 and so on.
    int turn = engine::Random::Range(0, pathCount);
    std::vector<float> pathWeights(paths.size(), 1.0f);
    // With no starting path this limit brings the count to 0, which the warning below reports.
    if (limitSubWaveCountToPath) subCount = std::min(subCount, pathCount);
    if (subCount <= 0)
        engine::Log::Warning(WaveText(waveIdx) + "it has " + std::to_string(subCount) +
                             " sub-waves and no creeps");

    std::vector<float> chosenWeights;
    float chosenSum = 0;
    for (int i = 0; i < subCount; ++i) {
        SubWave sub;
        // Everything but the path is copied; the path is still chosen for each sub-wave further
        // down. The first sub-wave's delay is 0, so similar sub-waves all begin together.
        if (i > 0 && similarSubWave) {
            const SubWave& first = wave.subWaveList[0];
            sub.prefab = first.prefab;
            sub.delay = first.delay;
            sub.spacing = first.spacing;
            sub.spawnCount = first.spawnCount;
            sub.HP = first.HP;
            sub.SH = first.SH;
            sub.speed = first.speed;
            sub.overrideRscGain = first.overrideRscGain;
            sub.rscGain = first.rscGain;
        } else {
            int k = ChooseOption(weights);
            sub.delay = i == 0 ? 0 : engine::Random::Range(0.0f, 5.0f);
            if (k >= 0) {
                FillSubWave(sub, genItemList[items[k]], items[k], waveIdx);
            } else {
                // Not an index: the sub-wave stays without a creep and the spawn manager skips it.
                engine::Log::Warning(WaveText(waveIdx) + "sub-wave " + std::to_string(i) +
                                     " found no creep to use; it has none");
            }
            if (subCount == 1)
                sub.spawnCount = total;
            else if (similarSubWave)
                sub.spawnCount = total / subCount;
            else {
                float w = k >= 0 ? weights[k] : 0;
                // Gets one entry per sub-wave in this mode, so its index matches subWaveList when
                // the shares are worked out after the loop.
                chosenWeights.push_back(w);
                chosenSum += w;
            }
        }

        // Taking turns needs at least as many sub-waves as paths, so that each path is used; with
        // fewer, the weighted pick below applies even when useAllPath is set.
        if (useAllPath && pathCount > 0 && subCount >= pathCount) {
            turn = (turn + 1) % pathCount;
            sub.path = paths[turn];
        } else {
            // No weight left (no path, or weights worn down to 0): the spawn manager picks the path.
            int p = ChooseOption(pathWeights);
            if (p >= 0) {
                sub.path = paths[p];
                pathWeights[p] *= 0.25f; // a used path is four times less likely to come again
            }
        }
        wave.subWaveList.push_back(std::move(sub));
    }

    if (subCount > 1 && !similarSubWave) {
        for (int i = 0; i < subCount; ++i) {
            // Heavier picks get more creeps: weights 1 and 3 with a total of 20 give 5 and 15.
            // Rounding and the minimum of 1 let the sum differ a little from the total.
            float share = chosenSum > 0 ? chosenWeights[i] / chosenSum : 0;
            wave.subWaveList[i].spawnCount =
                std::max(1, engine::Math::RoundToInt(share * static_cast<float>(total)));
        }
    }
    return wave;
}

void SpawnGenerator::UpdateUnitList() {
    // The new list is built beside the old one, which must stay whole while it is searched. Items
    // whose creep has left the database are not carried over.
    std::vector<GenItem> list;
    for (const engine::Ref<UnitCreep>& ref : Creep_DB::GetList()) {
        UnitCreep* creep = ref.get();
        if (!creep) continue;
        auto found = std::find_if(genItemList.begin(), genItemList.end(),
                                  [&](const GenItem& item) { return item.unitPrefabID == creep->prefabID; });
        if (found != genItemList.end()) {
            list.push_back(*found);
            continue;
        }
        GenItem item(creep);
        item.SetAllOverride(true);
        list.push_back(std::move(item));
    }
    genItemList = std::move(list);
}

} // namespace Zelvorn
