/*
 * Shows life, wave, resources, ability currency and perk currency as labels. Start decides which
 * groups the scene needs, hides the rest and fills in the first values. After that the events
 * subscribed to in OnEnable drive the Update...Display methods. Each of these remembers the
 * numbers last shown and rebuilds its text only when they differ.
 */
#include "game/ui/UIHUD.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

namespace {

void Hide(const engine::Ref<engine::GameObject>& obj) {
    if (obj) obj->SetActive(false);
}

// True when a label is to show other numbers than it does, which it then remembers.
bool HudNumbersChanged(UIHUD::ShownNumbers& shown, int value, int limit = 0) {
    // `set` is false before the first call, so even a first value of 0 counts as a change and gets
    // written.
    if (shown.set && shown.value == value && shown.limit == limit) return false;
    shown = {true, value, limit};
    return true;
}

} // namespace

// Life 7 with a cap of 10 gives "7/10". Uncapped it gives "7", and cap is not read.
std::string UIHUD::LifeText(int life, bool capped, int cap) {
    return capped ? std::to_string(life) + "/" + std::to_string(cap) : std::to_string(life);
}

// Wave 3 of 20 gives "3/20", while endless mode gives just "3".
std::string UIHUD::WaveText(int wave, bool endless, int waveCount) {
    return endless ? std::to_string(wave) : std::to_string(wave) + "/" + std::to_string(waveCount);
}

void UIHUD::Start() {
    started_ = true;
    // Also false when there is no UIControl, in which case the level groups are hidden.
    const bool inLevel = UIControl::IsGameScene();
    // Each group shown overwrites this, so that at the end the spacer after the last one can be
    // removed if no perk group follows.
    engine::GameObject* lastSpacer = nullptr; // of the last group shown

    if (inLevel) {
        waveItem = UIObject(waveObj.get());
        lifeItem = UIObject(lifeObj.get());
        UpdateLifeDisplay(GameControl::GetLife());
        // Stands in until the first new-wave event brings a number.
        UpdateWaveDisplay(1);
        lastSpacer = spaceObjLife.get();
    } else {
        Hide(waveObj);
        Hide(spaceObjWave);
        Hide(lifeObj);
        Hide(spaceObjLife);
    }

    // Outside a level the resources still matter when perks are paid for with them.
    if (inLevel || PerkManager::UseRscManagerForCost()) {
        if (rscObj) {
            rscItemList.emplace_back(rscObj.get());
            const int count = RscManager::GetResourceCount();
            // Starts at 1 because the scene's own object serves as item 0. With a count of 3 there
            // are two clones, their names ending in 1 and 2.
            for (int i = 1; i < count; ++i) {
                UIObject item = UIObject::Clone(*rscObj, rscObj->name + std::to_string(i));
                // Keeps the clones in order right behind the original: if that is sibling 4, they
                // become 5 and 6.
                item.rootT->SetSiblingIndex(rscObj->transform().GetSiblingIndex() + i);
                rscItemList.push_back(item);
            }
            // With a count of 0 the list still holds the original item, so both bounds are needed.
            for (int i = 0; i < count && i < static_cast<int>(rscItemList.size()); ++i)
                rscItemList[static_cast<std::size_t>(i)].SetImage(RscManager::GetRscIcon(i));
            UpdateResourceDisplay(RscManager::GetResourceList());
            lastSpacer = spaceObjRsc.get();
        } else {
            engine::Log::Warning("UIHUD: no resource item");
        }
    } else {
        Hide(rscObj);
        Hide(spaceObjRsc);
    }

    // The ability group is for a currency of its own. When abilities are paid for with the common
    // resources, it would have nothing separate to show.
    if (inLevel && AbilityManager::IsEnabled() && !AbilityManager::UseRscManagerForCost()) {
        if (imgAbilityRsc) imgAbilityRsc->sprite = UITooltip::kAbilityRscIcon;
        UpdateAbilityRscDisplay(AbilityManager::GetRsc());
        lastSpacer = spaceObjAbility.get();
    } else {
        if (sliderAbilityRsc) sliderAbilityRsc->gameObject().SetActive(false);
        Hide(spaceObjAbility);
    }

    if (PerkManager::IsEnabled() && !PerkManager::UseRscManagerForCost() && perkRscObj) {
        perkRscItem = UIObject(perkRscObj.get());
        perkRscItem.SetImage(Perk_DB::GetRscIcon());
        UpdatePerkRscDisplay(PerkManager::GetRsc());
    } else {
        Hide(perkRscObj);
        // The perk group comes last. Without it, the spacer of the group before would trail at the
        // end of the row.
        if (lastSpacer) lastSpacer->SetActive(false);
    }
}

void UIHUD::OnEnable() {
    Zelvorn::onLifeChangedE.Add(this, &UIHUD::UpdateLifeDisplay);
    Zelvorn::onRscChangedE.Add(this, &UIHUD::UpdateResourceDisplay);
    Zelvorn::onAbilityRscChangedE.Add(this, &UIHUD::UpdateAbilityRscDisplay);
    Zelvorn::onPerkRscChangedE.Add(this, &UIHUD::UpdatePerkRscDisplay);
    Zelvorn::onNewWaveE.Add(this, &UIHUD::UpdateWaveDisplay);
}

void UIHUD::OnDisable() {
    Zelvorn::onLifeChangedE.Remove(this, &UIHUD::UpdateLifeDisplay);
    Zelvorn::onRscChangedE.Remove(this, &UIHUD::UpdateResourceDisplay);
    Zelvorn::onAbilityRscChangedE.Remove(this, &UIHUD::UpdateAbilityRscDisplay);
    Zelvorn::onPerkRscChangedE.Remove(this, &UIHUD::UpdatePerkRscDisplay);
    Zelvorn::onNewWaveE.Remove(this, &UIHUD::UpdateWaveDisplay);
}

void UIHUD::UpdateLifeDisplay(int life) {
    const bool capped = GameControl::CapLife();
    // The -1 is also what gets remembered, so switching the cap on or off refreshes the label even
    // if life stays the same.
    const int cap = capped ? GameControl::GetLifeCap() : -1;
    if (HudNumbersChanged(shownLife_, life, cap)) lifeItem.SetLabel(LifeText(life, capped, cap));
}

void UIHUD::UpdateWaveDisplay(int wave) {
    // A count of -1 marks endless mode, both in the remembered numbers and in the `count < 0` test
    // below.
    const int count = SpawnManager::IsEndlessMode() ? -1 : SpawnManager::GetTotalWaveCount();
    if (HudNumbersChanged(shownWave_, wave, count)) waveItem.SetLabel(WaveText(wave, count < 0, count));
}

void UIHUD::UpdateResourceDisplay(const std::vector<int>& list) {
    // Resizing keeps the numbers already remembered and adds unset entries for new items, which
    // are therefore written the first time.
    shownRsc_.resize(rscItemList.size());
    // Stops at the shorter of the two lists, so extra amounts or extra items are passed over.
    for (std::size_t i = 0; i < rscItemList.size() && i < list.size(); ++i)
        if (HudNumbersChanged(shownRsc_[i], list[i])) rscItemList[i].SetLabel(UI::AmountText(list[i]));
}

void UIHUD::UpdateAbilityRscDisplay(int value) {
    const int cap = AbilityManager::GetRscCap();
    if (lbAbilityRsc && HudNumbersChanged(shownAbilityRsc_, value, cap))
        lbAbilityRsc->text = UI::AmountText(value) + "/" + UI::AmountText(cap);
    // Set on every call, outside the comparison, because the ratio is read separately from the
    // numbers in the label.
    if (sliderAbilityRsc) sliderAbilityRsc->SetValue(AbilityManager::GetRscRatio());
}

void UIHUD::UpdatePerkRscDisplay(int value) {
    if (HudNumbersChanged(shownPerkRsc_, value)) perkRscItem.SetLabel(UI::AmountText(value));
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIHUDRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIHUD>};
