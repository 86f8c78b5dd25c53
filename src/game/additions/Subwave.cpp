/*
 * Keeps a text object showing which sub-wave of the running wave has been reached. The new-wave
 * event restarts the Display routine, which sums frame times from zero, asks SubwaveAt for the
 * number and writes text and colour until the wave is over.
 */
#include "game/additions/Subwave.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

void Subwave::Start() {
    if (!textMesh) textMesh = gameObject().GetComponent<engine::ui::Text>();
    if (!textMesh) {
        engine::Log::Error("Subwave '" + gameObject().name + "': no text component, the counter is off");
        SetEnabled(false);
        return;
    }
    // Kept so that Clear and numbers without a highlight can put the authored colour back.
    defaultColor = textMesh->color;
    textMesh->text.clear();
}

void Subwave::OnEnable() { Zelvorn::onNewWaveE.Add(this, &Subwave::OnNewWave); }
void Subwave::OnDisable() { Zelvorn::onNewWaveE.Remove(this, &Subwave::OnNewWave); }

void Subwave::OnNewWave(int waveNumber) {
    // Only one routine may write the text, so a new wave takes the counter over from one still
    // running.
    StopAllRoutines();
    StartRoutine(Display(waveNumber));
}

int Subwave::SubwaveAt(const Wave& wave, float waveTime) {
    int n = 0;
    float start = 0;
    for (std::size_t i = 0; i < wave.subWaveList.size(); ++i) {
        // Delays of 0, 5 and 5 give starts at 0, 5 and 10, so a waveTime of 7 returns 2.
        start += wave.subWaveList[i].delay;
        if (start <= waveTime) n = static_cast<int>(i) + 1;
    }
    return n;
}

// The wave is read by list position every frame: the list may grow (endless mode) while it runs.
engine::Routine Subwave::Display(int waveNumber) {
    co_await engine::NextFrame{};
    const int pos = waveNumber - 1;
    // Looked up again on each pass, so no pointer is held across a wait; growth of the list could
    // move its waves.
    auto wave = [pos]() -> const Wave* {
        SpawnManager* sm = SpawnManager::instance.get();
        if (!sm || pos < 0 || pos >= static_cast<int>(sm->waveList.size())) return nullptr;
        return &sm->waveList[pos];
    };
    if (!wave()) co_return;

    float waveTime = 0;
    while (const Wave* w = wave()) {
        engine::ui::Text* text = textMesh.get();
        if (!text) co_return;
        // The unit count alone is not enough: it can be zero while later sub-waves have yet to
        // spawn.
        if (w->activeUnitCount <= 0 && w->spawned) {
            Clear();
            co_return;
        }
        waveTime += engine::Time::deltaTime;
        const int n = SubwaveAt(*w, waveTime);
        if (n == 0) {
            Clear();
        } else {
            text->text = "Subwave: " + std::to_string(n);
            text->color = IsHighlighted(waveNumber, n) ? highlightColor : defaultColor;
        }
        co_await engine::NextFrame{};
    }
}

void Subwave::Clear() {
    if (engine::ui::Text* text = textMesh.get()) {
        text->text.clear();
        text->color = defaultColor;
    }
}

bool Subwave::IsHighlighted(int waveNumber, int subwaveNumber) const {
    return std::ranges::any_of(highlightConditions, [&](const HighlightCondition& c) {
        return c.waveNumber == waveNumber && c.subwaveNumber == subwaveNumber;
    });
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kSubwaveRegistration{
    engine::ComponentRegistry::Register<Zelvorn::Subwave>};
