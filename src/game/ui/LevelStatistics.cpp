/*
 * Tallies damage, kills, resources, lost life, perks and abilities from hub events while a level
 * runs, and turns the tally into text or JSON. Enabling the component subscribes its handlers,
 * which add to the running record `figures_`; disabling it unsubscribes them. Take copies that
 * record, sorts the copy and fills in the waves, the result and the stars, which no handler
 * gathers. The text and JSON writers read whichever Figures they are called on and leave it
 * unchanged. A loss of life is measured against the last value seen, so Start has to read the life
 * before a later change can be judged.
 */
#include "game/ui/LevelStatistics.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UI.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SaturatingInt.hpp"
#include "game/util/SceneInstance.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

// ---- the figures --------------------------------------------------------------------------------

float LevelStatistics::Figures::TotalDamage() const {
    float total = 0;
    for (const KindFigures& k : byKind) total += k.damage;
    return total;
}

namespace {
// Halves round away from zero, so 1234.5 reads "1,235". ToJson rounds damage the same way, which
// keeps the screen and the record in agreement.
std::string StatisticsWholeText(double value) { return UI::IntToString(std::llround(value)); }
} // namespace

// Writes the kinds in the order `byKind` holds them; the sorting by damage happens in Take, not
// here.
std::string LevelStatistics::Figures::KindText() const {
    if (byKind.empty()) return "No damage dealt";
    std::string text;
    for (const KindFigures& k : byKind) {
        if (!text.empty()) text += "\n";
        text += k.kind + ": " + StatisticsWholeText(k.damage) + " damage, " + UI::IntToString(k.kills) +
                (k.kills == 1 ? " kill" : " kills");
    }
    return text;
}

std::string LevelStatistics::Figures::RunText() const {
    std::string text = "Waves cleared: " + UI::IntToString(wavesCleared);
    // A count of 0 leaves the total out: "Waves cleared: 12" for an endless level, "Waves cleared:
    // 12/20" otherwise.
    if (waveCount > 0) text += "/" + UI::IntToString(waveCount);
    text += "\nLife lost: " + UI::IntToString(lifeLost);
    // The two lists may differ in length, so the longer one sets the number of rows and a missing
    // entry reads as 0. With {50} earned and {10, 5} spent, the second row says 0 earned, 5 spent.
    const std::size_t types = std::max(rscEarned.size(), rscSpent.size());
    for (std::size_t i = 0; i < types; ++i) {
        const int earned = i < rscEarned.size() ? rscEarned[i] : 0;
        const int spent = i < rscSpent.size() ? rscSpent[i] : 0;
        std::string name = RscManager::GetRscName(static_cast<int>(i));
        // Numbered from 1 for the player: the type at index 0 becomes "Resource 1".
        if (name.empty()) name = "Resource " + std::to_string(i + 1);
        text +=
            "\n" + name + ": " + UI::IntToString(earned) + " earned, " + UI::IntToString(spent) + " spent";
    }
    text += "\nPerks bought: " + UI::IntToString(perksBought);
    text += "\nAbilities fired: " + UI::IntToString(abilitiesFired);
    text += "\nStars earned: " + UI::IntToString(stars);
    return text;
}

nlohmann::ordered_json LevelStatistics::Figures::ToJson() const {
    // Made an array explicitly so that a run without damage writes an empty list; a
    // default-constructed value would be written as null.
    nlohmann::ordered_json towers = nlohmann::ordered_json::array();
    for (const KindFigures& k : byKind)
        towers.push_back({{"kind", k.kind}, {"damage", std::llround(k.damage)}, {"kills", k.kills}});
    return {{"won", won},
            {"wavesCleared", wavesCleared},
            {"waveCount", waveCount},
            {"lifeLost", lifeLost},
            {"rscEarned", rscEarned},
            {"rscSpent", rscSpent},
            {"perksBought", perksBought},
            {"abilitiesFired", abilitiesFired},
            {"stars", stars},
            {"towers", towers}};
}

// ---- the component ------------------------------------------------------------------------------

void LevelStatistics::Awake() { ClaimInstance(instance, *this, IfTaken::Replace); }

void LevelStatistics::OnDestroy() { ReleaseInstance(instance, *this); }

// `lastLife_` is 0 until this runs. Without the baseline a first drop from 20 to 19 would be
// compared with 0 and not counted.
void LevelStatistics::Start() { lastLife_ = GameControl::GetLife(); }

// Each subscription here has its counterpart in OnDisable with the same object and method; an
// event added to one list has to be added to the other.
void LevelStatistics::OnEnable() {
    Zelvorn::onUnitDamagedE.Add(this, &LevelStatistics::OnUnitDamaged);
    Zelvorn::onUnitKilledE.Add(this, &LevelStatistics::OnUnitKilled);
    Zelvorn::onRscGainedE.Add(this, &LevelStatistics::OnRscGained);
    Zelvorn::onRscSpentE.Add(this, &LevelStatistics::OnRscSpent);
    Zelvorn::onLifeChangedE.Add(this, &LevelStatistics::OnLifeChanged);
    Zelvorn::onPerkPurchasedE.Add(this, &LevelStatistics::OnPerkPurchased);
    Zelvorn::onActivateAbilityE.Add(this, &LevelStatistics::OnActivateAbility);
}

void LevelStatistics::OnDisable() {
    Zelvorn::onUnitDamagedE.Remove(this, &LevelStatistics::OnUnitDamaged);
    Zelvorn::onUnitKilledE.Remove(this, &LevelStatistics::OnUnitKilled);
    Zelvorn::onRscGainedE.Remove(this, &LevelStatistics::OnRscGained);
    Zelvorn::onRscSpentE.Remove(this, &LevelStatistics::OnRscSpent);
    Zelvorn::onLifeChangedE.Remove(this, &LevelStatistics::OnLifeChanged);
    Zelvorn::onPerkPurchasedE.Remove(this, &LevelStatistics::OnPerkPurchased);
    Zelvorn::onActivateAbilityE.Remove(this, &LevelStatistics::OnActivateAbility);
}

// Finds the entry that a hit or a kill is booked under, adding an empty one the first time a kind
// turns up. The reference points into a vector that a later new kind may reallocate, so use it at
// once and do not keep it.
LevelStatistics::KindFigures& LevelStatistics::Kind(const AttackInfo* attack) {
    // No attack record at all means damage over time. With a record, a source unit that still
    // exists gives its own name, or its object's name if that is empty; `fromAbility` is consulted
    // only once there is no source unit.
    std::string kind = kOverTime;
    if (attack) {
        const Unit* src = attack->srcUnit.get();
        if (src)
            kind = src->unitName.empty() ? src->gameObject().name : src->unitName;
        else
            kind = attack->fromAbility ? kAbilities : kOther;
    }
    auto it = std::ranges::find(figures_.byKind, kind, &KindFigures::kind);
    if (it != figures_.byKind.end()) return *it;
    figures_.byKind.push_back(KindFigures{kind});
    return figures_.byKind.back();
}

void LevelStatistics::OnUnitDamaged(Unit& target, const AttackInfo* attack, float amount) {
    // Hits on units other than creeps are left out before Kind is called, so they do not create an
    // entry either.
    if (target.IsCreep()) Kind(attack).damage += amount;
}

void LevelStatistics::OnUnitKilled(Unit& target, const AttackInfo* attack) {
    if (target.IsCreep()) Kind(attack).kills += 1;
}

// A negative gain is booked as spent and a negative cost as earned, so earned - spent is the change.
void LevelStatistics::Book(const std::vector<int>& amounts, int sign) {
    // Both lists grow to one common length, so every index of `amounts` is valid in both. The
    // present sizes take part in the maximum, so a shorter `amounts` never cuts off earlier
    // totals.
    const std::size_t n = std::max({figures_.rscEarned.size(), figures_.rscSpent.size(), amounts.size()});
    figures_.rscEarned.resize(n, 0);
    figures_.rscSpent.resize(n, 0);
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        // Widened before the multiplication because negating the lowest int would overflow an int.
        // A gain of -30 gives -30 and adds 30 to spent; a cost of -30 is multiplied by -1, gives
        // 30 and adds 30 to earned.
        const long long change = static_cast<long long>(amounts[i]) * sign;
        int& total = change >= 0 ? figures_.rscEarned[i] : figures_.rscSpent[i];
        total = SaturatingInt::Add(total, SaturatingInt::Clamp(change < 0 ? -change : change));
    }
}

void LevelStatistics::OnRscGained(const std::vector<int>& amounts) { Book(amounts, 1); }
void LevelStatistics::OnRscSpent(const std::vector<int>& amounts) { Book(amounts, -1); }

void LevelStatistics::OnLifeChanged(int life) {
    // Only drops count, and a later gain does not cancel them: 20, 18, 20, 19 adds 2 and then 1,
    // so 3 lives are lost. The baseline below moves even before the game has started, so life set
    // up earlier is not taken for a loss.
    if (life < lastLife_ && GameControl::HasGameStarted()) figures_.lifeLost += lastLife_ - life;
    lastLife_ = life;
}

void LevelStatistics::OnPerkPurchased(Perk&, bool paid) {
    if (paid) figures_.perksBought += 1;
}

void LevelStatistics::OnActivateAbility(Ability&) { figures_.abilitiesFired += 1; }

namespace {
bool IsTowerKind(const std::string& kind) {
    return kind != LevelStatistics::kAbilities && kind != LevelStatistics::kOverTime &&
           kind != LevelStatistics::kOther;
}
} // namespace

LevelStatistics::Figures LevelStatistics::Take(bool won) const {
    Figures f = figures_;
    // the towers by damage dealt, then abilities, damage over time and shots whose tower went
    std::ranges::stable_sort(f.byKind, [](const KindFigures& a, const KindFigures& b) {
        // Two sources that are not towers compare as equal, and the stable sort then leaves them
        // in the order they first occurred. Booked as Over time 40, Cannon 100, Abilities 300,
        // Mage 200, the list becomes Mage, Cannon, Over time, Abilities.
        if (IsTowerKind(a.kind) != IsTowerKind(b.kind)) return IsTowerKind(a.kind);
        return IsTowerKind(a.kind) && a.damage > b.damage;
    });
    const int types = RscManager::GetResourceCount();
    // Pads both lists so that a resource type nothing was booked for still gets its row of zeros.
    // The lists are not shortened, and the test keeps a negative count from turning into a huge
    // size.
    if (types > 0) {
        f.rscEarned.resize(std::max<std::size_t>(f.rscEarned.size(), types), 0);
        f.rscSpent.resize(std::max<std::size_t>(f.rscSpent.size(), types), 0);
    }
    f.wavesCleared = SpawnManager::GetClearedWaveCount();
    f.waveCount = SpawnManager::IsEndlessMode() ? 0 : SpawnManager::GetTotalWaveCount();
    f.won = won;
    // The difficulty setting is read now, not when the level began, and is held within 0 to 3; a
    // lost run earns 0.
    f.stars = won ? std::clamp(GameSettings::Difficulty, 0, 3) : 0;
    return f;
}

LevelStatistics::Figures LevelStatistics::Current(bool won) {
    if (const LevelStatistics* s = instance.get()) return s->Take(won);
    return Figures();
}

} // namespace Zelvorn

// Constructed during static initialisation, this object and the one below hand over the functions
// that register the component and reset its static `instance`.
static const Zelvorn::GameRegistration kLevelStatisticsRegistration{
    engine::ComponentRegistry::Register<Zelvorn::LevelStatistics>};
static const Zelvorn::StaticReset kLevelStatisticsReset{Zelvorn::LevelStatistics::ResetForTests};
