/*
 * Turns the next wave into a row of slots and shows one creep's figures on request. Update polls
 * the spawn manager and calls Refill only when the wave differs from the one last shown; Refill
 * rebuilds the entries through Entries and writes them into the slots. Slot i stands for entry i,
 * and the selection is an index into both lists, so entries, slots and selection must change
 * together. Entries, MarkText and InfoText keep no state of their own.
 */
#include "game/ui/UIWavePreview.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/ui/UI.hpp"
#include "game/units/DamageTable.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>

namespace Zelvorn {

namespace {

// A sub-wave's value for one stat: its own (alone or as a factor of the template's), or the template's.
float PreviewStat(float subValue, float base, bool multiplier) {
    // Zero or less means the sub-wave sets nothing. With a base of 50, a value of 2 gives 100 as a
    // multiplier and 2 as a plain override.
    if (subValue <= 0) return base;
    return multiplier ? subValue * base : subValue;
}

std::string PreviewArmorName(int armorType) {
    const std::string name = DamageTable::GetArmorName(armorType);
    return name.empty() ? "none" : name;
}

} // namespace

std::vector<WavePreviewEntry> UIWavePreview::Entries(const Wave& wave, bool multiplier) {
    std::vector<WavePreviewEntry> entries;
    std::vector<int> singles; // entries that came from a sub-wave of one creep
    const float m = HitPointManager::GetMultiplier();
    for (const SubWave& sub : wave.subWaveList) {
        const UnitCreep* prefab = sub.prefab.get();
        if (!prefab || sub.spawnCount <= 0) continue;
        // Only the first stats block counts; a template without one falls back to default stats.
        const Stats base = prefab->statsList.empty() ? Stats() : prefab->statsList[0];
        WavePreviewEntry e;
        e.prefab = prefab;
        e.name = prefab->unitName;
        e.icon = prefab->icon;
        e.count = sub.spawnCount;
        // The run's multiplier scales hit points alone, not the shield: base 50, factor 2 and m
        // 1.5 give 150.
        e.hp = PreviewStat(sub.HP, base.hp, multiplier) * m;
        e.sh = PreviewStat(sub.SH, base.sh, multiplier);
        e.speed = PreviewStat(sub.speed, base.speed, multiplier);
        e.armorType = base.armorType;
        e.flying = prefab->flying;
        e.shielded = e.sh > 0;
        e.spawner = prefab->isSpawner || prefab->spawnOnDestroyed.get() != nullptr;

        // Exact float comparison works here because equal inputs go through the same arithmetic.
        // The first entry keeps its place and only its count grows.
        auto same = std::find_if(entries.begin(), entries.end(), [&](const WavePreviewEntry& o) {
            return o.prefab == e.prefab && o.hp == e.hp && o.sh == e.sh && o.speed == e.speed;
        });
        if (same != entries.end()) {
            same->count += e.count;
            continue;
        }
        // Entries are only appended, so a stored index stays valid. A single creep merged into an
        // earlier entry never gets here.
        if (sub.spawnCount == 1) singles.push_back(static_cast<int>(entries.size()));
        entries.push_back(e);
    }
    if (entries.empty()) return entries;
    const float weakest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                              return a.hp < b.hp;
                          })->hp;
    // The count is tested again because a later sub-wave may have joined the entry. With a weakest
    // creep of 100, a lone creep of 300 is a boss and one of 299 is not.
    for (int i : singles)
        entries[i].boss = entries[i].count == 1 && weakest > 0 && entries[i].hp >= 3 * weakest;
    return entries;
}

std::string UIWavePreview::MarkText(const WavePreviewEntry& e) {
    std::string marks;
    auto add = [&marks](const char* mark) { marks += marks.empty() ? mark : std::string(" ") + mark; };
    if (e.boss) add("boss");
    if (e.flying) add("fly");
    if (e.shielded) add("shield");
    if (e.spawner) add("spawn");
    return marks;
}

std::string UIWavePreview::InfoText(const WavePreviewEntry& e) {
    std::string text = e.name + "   HP " + UI::FigureText(e.hp);
    if (e.shielded) text += " + " + UI::FigureText(e.sh) + " shield";
    text += "   speed " + UI::FigureText(e.speed) + "   armour " + PreviewArmorName(e.armorType);
    return text;
}

void UIWavePreview::Start() {
    // The template only serves for cloning, so it stays hidden; Refill activates the clones.
    if (slotObj) slotObj->SetActive(false);
    if (lbInfo) lbInfo->text.clear();
}

void UIWavePreview::Update() {
    const Wave* next = SpawnManager::GetNextWave();
    // The index is compared along with the pointer, since one address may come to hold another
    // wave. No wave gives -1, which differs from the initial -2, so the first Update refills even
    // then.
    const int nextIdx = next ? next->waveIdx : -1;
    if (next == shownWave_ && nextIdx == shownWaveIdx_) return;
    shownWave_ = next;
    shownWaveIdx_ = nextIdx;
    Refill();
}

void UIWavePreview::Refill() {
    entries_ = shownWave_ ? Entries(*shownWave_, SpawnManager::instance->IsOverrideMultiplier())
                          : std::vector<WavePreviewEntry>{};
    // The old index would point into the new entries, so the selection goes; the loop below clears
    // the highlight of the slots in use to match.
    selected_ = -1;
    if (lbInfo) lbInfo->text.clear();
    if (!slotObj) return;
    // Slots are never removed: a shorter wave hides the surplus and a longer one adds clones. Each
    // handler captures its index by value, which stays right because a slot never moves.
    while (slots_.size() < entries_.size()) {
        const int idx = static_cast<int>(slots_.size());
        UIButton slot = UIButton::Clone(*slotObj, "Creep" + std::to_string(idx + 1));
        slot.OnClick([this, idx] { OnSlot(idx); });
        slots_.push_back(slot);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        UIButton& slot = slots_[i];
        const bool used = i < entries_.size();
        slot.SetActive(used);
        if (!used) continue;
        slot.SetImage(entries_[i].icon);
        slot.SetLabel("x" + std::to_string(entries_[i].count));
        if (slot.label2) slot.label2->text = MarkText(entries_[i]);
        slot.SetHighlight(false);
    }
}

void UIWavePreview::OnSlot(int idx) {
    if (idx < 0 || idx >= static_cast<int>(entries_.size())) return;
    // The old highlight has to go before selected_ is overwritten, or nothing would remember which
    // slot carried it.
    if (selected_ >= 0 && selected_ < static_cast<int>(slots_.size())) slots_[selected_].SetHighlight(false);
    // a second tap on the same creep puts the numbers away
    selected_ = selected_ == idx ? -1 : idx;
    if (selected_ >= 0) slots_[selected_].SetHighlight(true);
    if (lbInfo) lbInfo->text = selected_ >= 0 ? InfoText(entries_[selected_]) : std::string();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIWavePreviewRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIWavePreview>};
