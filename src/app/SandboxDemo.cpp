/*
 * Start ties the buttons and the slider to member functions and sets the first burst and hit
 * times; each Update then fades the panel, moves the props and fires the timers that have come
 * due. Orbit and walk positions are computed afresh from Time::time instead of being accumulated,
 * so a time scale of zero halts them. Each scene reference is tested before use, so a scene may
 * leave parts unset.
 */
#include "app/SandboxDemo.hpp"

#include "engine/Math.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

using engine::Time;

void SandboxDemo::Start() {
    nextBurst_ = Time::time + 0.5f; // soon, so that a screenshot after a second shows one
    nextHit_ = Time::time + hitInterval;
    if (animator) animator->SetFloat("Speed", walkSpeed);
    if (burstButton) burstButton->onClick.AddListener([this] { Burst(); });
    if (pauseButton) pauseButton->onClick.AddListener([this] { TogglePause(); });
    if (panelButton)
        panelButton->onClick.AddListener([this] {
            Click();
            // The target doubles as the toggle state, so a click in mid-fade turns the fade round
            // from its present alpha.
            panelTarget_ = panelTarget_ > 0.5f ? 0.0f : 1.0f;
        });
    if (speedSlider) {
        // Set without raising the event; the SetSpeed call at the end of Start fills in speed_ and
        // the label, with or without a slider.
        speedSlider->SetValueWithoutNotify(Time::timeScale);
        speedSlider->onValueChanged.AddListener([this](float v) { SetSpeed(v); });
    }
    SetSpeed(Time::timeScale);
}

void SandboxDemo::OnDestroy() {
    // The interface may outlive this script by a frame; its listeners must not call into it.
    for (auto* b : {burstButton.get(), pauseButton.get(), panelButton.get()})
        if (b) b->onClick.RemoveAllListeners();
    if (speedSlider) speedSlider->onValueChanged.RemoveAllListeners();
}

void SandboxDemo::Click() {
    if (clickSound) clickSound->Play();
}

void SandboxDemo::Burst() {
    Click();
    if (!burst) return;
    burst->Stop();
    burst->Play();
    // A click pushes the timed burst in Update back by a full interval.
    nextBurst_ = Time::time + burstInterval;
}

void SandboxDemo::TogglePause() {
    Click();
    paused_ = !paused_;
    Time::timeScale = paused_ ? 0.0f : speed_;
    if (pauseLabel) pauseLabel->text = paused_ ? "Play" : "Pause";
}

void SandboxDemo::SetSpeed(float speed) {
    speed_ = speed;
    // While paused the new speed is only remembered; TogglePause applies it on resuming.
    if (!paused_) Time::timeScale = speed_;
    if (speedLabel) {
        char text[48];
        std::snprintf(text, sizeof text, "Game speed %.1fx", static_cast<double>(speed_));
        speedLabel->text = text;
    }
}

void SandboxDemo::FadePanel() {
    if (!panel) return;
    // With fadeSeconds 0.25 and a 0.05 s frame the step is 0.2, so a full fade takes five frames.
    // A duration of zero or less finishes in one.
    float step = fadeSeconds > 0 ? Time::unscaledDeltaTime / fadeSeconds : 1.0f;
    float a = panel->alpha;
    panel->alpha = a < panelTarget_ ? std::min(panelTarget_, a + step) : std::max(panelTarget_, a - step);
    // Follows the target, not the alpha, so a panel fading out stops blocking from its first
    // frame.
    panel->blocksRaycasts = panelTarget_ > 0.5f;
}

void SandboxDemo::Walk(float t) {
    if (!line || line->positionCount() < 2 || walkers.empty()) return;
    const auto& points = line->positions;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    // A path of no length would make the fmod below yield NaN.
    if (total <= 0) return;
    const int frame = engine::Math::ClampToInt(std::fmod(t * frameRate, 4.0f), 0, 3); // NaN/inf: frame 0
    for (std::size_t w = 0; w < walkers.size(); ++w) {
        if (!walkers[w]) continue;
        // Three walkers on a path 12 long start at 0, 4 and 8; fmod brings them back to the start.
        float d = std::fmod(
            t * walkSpeed + total * static_cast<float>(w) / static_cast<float>(walkers.size()), total);
        std::size_t i = 1;
        float seg = glm::distance(points[0], points[1]);
        // With segments of 3 and 5, d = 4 becomes 1 on the second. The bound on i keeps rounding
        // from running past the last point.
        while (d > seg && i + 1 < points.size()) {
            d -= seg;
            ++i;
            seg = glm::distance(points[i - 1], points[i]);
        }
        glm::vec3 dir = points[i] - points[i - 1];
        glm::vec3 at = points[i - 1] + dir * (seg > 0 ? d / seg : 0.0f);
        engine::SpriteRenderer& sprite = *walkers[w];
        sprite.transform().SetPosition({at.x, sprite.transform().position().y, at.z});
        // On a segment with almost no x movement the sprite keeps its last facing.
        if (std::abs(dir.x) > 1e-3f) sprite.flipX = dir.x < 0;
        sprite.SetSprite("walker_" + std::to_string((frame + static_cast<int>(w)) % 4));
    }
}

void SandboxDemo::Update() {
    FadePanel();
    const float t = Time::time;
    if (orbiter) {
        float a = t * orbitSpeed;
        orbiter->SetPosition(orbitCentre +
                             glm::vec3(std::cos(a), 0.25f * std::sin(2 * a), std::sin(a)) * orbitRadius);
    }
    if (line) line->material.textureOffset.x = -t * scrollSpeed;
    Walk(t);
    if (turret) turret->Rotate({0, turretSpeed * Time::deltaTime, 0}, engine::Space::World);
    if (burst && t >= nextBurst_) {
        // Counted from now, not from the missed due time, so a long frame gives one burst and no
        // backlog.
        nextBurst_ = t + burstInterval;
        burst->Stop();
        burst->Play();
    }
    if (animator && t >= nextHit_) {
        nextHit_ = t + hitInterval;
        animator->SetTrigger("Hit");
    }
}

} // namespace app
