/*
 * Shows a swinging arrow under an ability button. Start caches the components, hides the arrow
 * and, when a bar is named, lets AttachToButton move it under the button; the ability index is
 * then parsed from the parent's name. The new-wave event starts Appear, which waits out a sub-wave
 * delay before showing the arrow, and Update swings it and hides it again. While abilityIndex is
 * -1 the arrow is not shown.
 */
#include "game/additions/ArrowTutorialUI.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

#include <charconv>
#include <cmath>

namespace Zelvorn {

namespace {

bool AbilityOnCooldown(int idx) {
    const Ability* ability = AbilityManager::GetAbility(idx);
    return !ability || ability->OnCooldown(); // an ability that is not there is never "ready"
}

} // namespace

void ArrowTutorialUI::Start() {
    rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    arrowImage = gameObject().GetComponent<engine::ui::Image>();
    // The resting position, kept because Update sets x from it each frame instead of adding to the
    // current x.
    if (rectTransform) startX = rectTransform->anchoredPosition.x;
    SetShown(false);
    if (abilityBar.empty())
        ReadAbilityIndex();
    else
        StartRoutine(AttachToButton());
}

// The bar builds its buttons in its own first frames, which may come after this one.
engine::Routine ArrowTutorialUI::AttachToButton() {
    engine::Transform* button = nullptr;
    for (int frame = 0; frame < kAttachFrames && !button; ++frame) {
        co_await engine::NextFrame{};
        engine::Transform* parent = transform().parent();
        // An arrow already under the right button needs no search of the bar, and the parent
        // comparison after the loop then leaves it where it is.
        if (parent && parent->gameObject().name == buttonName) button = parent;
        engine::GameObject* bar = button ? nullptr : engine::FindObject(abilityBar);
        if (bar) button = bar->transform().Find(buttonName);
    }
    if (!button) {
        engine::Log::Warning("ArrowTutorialUI '" + gameObject().name + "': no ability button '" + abilityBar +
                             "/" + buttonName + "'; the tutorial arrow stays hidden");
    } else if (button != transform().parent()) {
        transform().SetParent(button, false);
        transform().SetAsLastSibling(); // drawn over the button
    }
    // Must follow the move, since the index comes from the name of the parent. It also runs when
    // no button was found and then reads the parent the arrow already had.
    ReadAbilityIndex();
}

int ArrowTutorialUI::AbilityIndexFromName(const std::string& name) {
    constexpr std::string_view prefix = "Button";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
    int value = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // "Button5" gives 5. "Button5x" leaves text unread and "Button-2" parses to -2, so both give
    // -1, the value that means no ability.
    return ec == std::errc() && end == last && value >= 0 ? value : -1;
}

void ArrowTutorialUI::ReadAbilityIndex() {
    engine::Transform* parent = transform().parent();
    abilityIndex = parent ? AbilityIndexFromName(parent->gameObject().name) : -1;
}

void ArrowTutorialUI::OnEnable() { Zelvorn::onNewWaveE.Add(this, &ArrowTutorialUI::OnNewWave); }
void ArrowTutorialUI::OnDisable() { Zelvorn::onNewWaveE.Remove(this, &ArrowTutorialUI::OnNewWave); }

void ArrowTutorialUI::OnNewWave(int waveNumber) {
    engine::Transform* parent = transform().parent();
    if (waveNumber != appearOnWave || !parent || parent->gameObject().name != buttonName) return;
    StartRoutine(Appear());
}

engine::Routine ArrowTutorialUI::Appear() {
    SpawnManager* sm = SpawnManager::instance.get();
    // Both numbers are 1-based and have 1 subtracted before indexing, so anything below 1 would
    // reach in front of the lists.
    if (!sm || appearOnWave < 1 || appearOnSubWave < 1) co_return;
    if (static_cast<int>(sm->waveList.size()) < appearOnWave) co_return;
    const Wave& wave = sm->waveList[appearOnWave - 1];
    if (static_cast<int>(wave.subWaveList.size()) < appearOnSubWave) co_return;
    // The wave reference is used only up to this wait, so it does not matter if waveList changes
    // while the routine sleeps.
    co_await engine::Seconds{wave.subWaveList[appearOnSubWave - 1].delay};
    // Tested after the wait because the ability may have been used in the meantime; the arrow then
    // stays away for this wave.
    if (!arrowImage || abilityIndex == -1 || AbilityOnCooldown(abilityIndex)) co_return;
    SetShown(true);
    offCooldownTimer = 0;
}

void ArrowTutorialUI::Update() {
    if (!IsShown() || abilityIndex == -1) return;
    if (AbilityOnCooldown(abilityIndex)) { // the player has used it
        SetShown(false);
        offCooldownTimer = 0;
        return;
    }
    offCooldownTimer += engine::Time::deltaTime;
    if (offCooldownTimer > kShowSeconds) {
        SetShown(false);
        return;
    }
    // With startX 100 and distance 20 the arrow moves between 80 and 120, and a speed of 2 makes
    // one full swing last about 3.14 seconds.
    if (engine::ui::RectTransform* rect = rectTransform.get())
        rect->anchoredPosition.x = startX + distance * std::sin(engine::Time::time * speed);
}

bool ArrowTutorialUI::IsShown() const { return arrowImage && arrowImage->enabled(); }

void ArrowTutorialUI::SetShown(bool shown) {
    if (engine::ui::Image* image = arrowImage.get()) image->SetEnabled(shown);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kArrowTutorialUIRegistration{
    engine::ComponentRegistry::Register<Zelvorn::ArrowTutorialUI>};
