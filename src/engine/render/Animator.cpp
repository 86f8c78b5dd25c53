/*
 * Picks an animation state from named parameters and turns that state's clip into a procedural
 * pose matrix. Game code sets triggers, bools and floats; Update calls Advance, which may enter a
 * new state, and PoseMatrix reads the state and its elapsed time without changing either. States
 * are named statePrefix plus a parameter name, Move or Idle, and the same name is the slot in
 * which the clip is looked up.
 */
#include "engine/render/Animator.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace engine {

// ---- parameters ---------------------------------------------------------------------------------

Animator::Parameter* Animator::Find(const std::string& name, Kind kind) {
    for (Parameter& p : parameters_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::string& name, Kind kind) const {
    return const_cast<Animator*>(this)->Find(name, kind);
}

// Only the setters create parameters; the getters and ResetTrigger use Find, so an unknown name
// reads as false or 0 and is not added.
Animator::Parameter& Animator::Ensure(const std::string& name, Kind kind) {
    if (Parameter* p = Find(name, kind)) return *p;
    parameters_.push_back({name, kind, 0});
    return parameters_.back();
}

void Animator::SetTrigger(const std::string& name) { Ensure(name, Kind::Trigger).value = 1; }
void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = Find(name, Kind::Trigger)) p->value = 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = Find(name, Kind::Trigger);
    return p && p->value != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    Ensure(name, Kind::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name, Kind::Bool);
    return p && p->value != 0;
}
void Animator::SetFloat(const std::string& name, float value) { Ensure(name, Kind::Float).value = value; }
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Find(name, Kind::Float);
    return p ? p->value : 0.0f;
}

// ---- clips --------------------------------------------------------------------------------------

void Animator::SetClip(const std::string& slot, const AnimationClip& clip) {
    for (AnimatorClipSlot& s : clips)
        if (s.slot == slot) {
            s.clip = clip;
            return;
        }
    clips.push_back({slot, clip});
}

const AnimationClip* Animator::GetClip(const std::string& slot) const {
    for (const AnimatorClipSlot& s : clips)
        if (s.slot == slot) return &s.clip;
    return nullptr;
}

float Animator::GetClipLength(const std::string& slot) const {
    const AnimationClip* c = GetClip(slot);
    return c ? c->length : 0.0f;
}

// ---- state machine ------------------------------------------------------------------------------

void Animator::Enter(const std::string& state, bool oneShot) {
    state_ = state;
    stateTime_ = 0;
    oneShot_ = oneShot;
}

std::string Animator::BaseState() const {
    std::string move = statePrefix + "Move";
    // Without a Move clip, a moving object stays in Idle.
    if (GetFloat("Speed") > 0 && HasSlot(move)) return move;
    return statePrefix + "Idle";
}

// Priority runs from held bools to triggers, then an unfinished one-shot, then the base state.
// Each call enters at most one state.
void Animator::Advance(float seconds) {
    stateTime_ += seconds;
    // The first set bool that has a slot wins, in order of creation. Returning here leaves
    // triggers set, so they fire once the bool is cleared.
    for (const Parameter& p : parameters_) {
        if (p.kind != Kind::Bool || p.value == 0) continue;
        std::string held = statePrefix + p.name;
        if (!HasSlot(held)) continue;
        if (state_ != held) Enter(held, false);
        return;
    }
    for (Parameter& p : parameters_) {
        if (p.kind != Kind::Trigger || p.value == 0) continue;
        std::string once = statePrefix + p.name;
        if (!HasSlot(once)) continue;
        // A trigger is consumed only when it has a slot to play. Others wait for the next call,
        // where they can interrupt this one-shot.
        p.value = 0;
        Enter(once, true);
        return;
    }
    // A one-shot of length 0.5 holds until stateTime_ reaches 0.5; one of length 0 gives way on
    // the next call.
    if (oneShot_ && stateTime_ < GetClipLength(state_)) return;
    std::string base = BaseState();
    if (state_ != base) Enter(base, false);
}

void Animator::Update() { Advance(Time::deltaTime); }

glm::mat4 Animator::PoseMatrix() const {
    const AnimationClip* clip = GetClip(state_);
    if (!clip || clip->motion.empty()) return glm::mat4(1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    const float t = stateTime_;
    // n is progress from 0 to 1 and stays at 1 once the clip has run out; a clip without a length
    // counts as finished. arc rises from 0 to 1 at the halfway point and falls back.
    const float n = clip->length > 0 ? std::clamp(t / clip->length, 0.0f, 1.0f) : 1.0f;
    const float arc = std::sin(pi * n);
    const std::string& m = clip->motion;
    glm::mat4 id(1.0f);
    if (m == "hop") return glm::translate(id, {0, 0.3f * arc, 0});
    if (m == "shake") return glm::translate(id, {0.06f * std::sin(t * 70.0f) * (1 - n), 0, 0});
    if (m == "squash") return glm::scale(id, {1 + 0.12f * arc, 1 - 0.22f * arc, 1 + 0.12f * arc});
    if (m == "recoil") return glm::translate(id, {0, 0, -0.2f * arc});
    // The scale applies to the model before the translation, so the drop is a full 0.5 while the
    // size shrinks to 0.4.
    if (m == "sink") return glm::scale(glm::translate(id, {0, -0.5f * n, 0}), glm::vec3(1 - 0.6f * n));
    // Growth slows towards the end: n 0.5 already gives 0.75. The 0.01 floor keeps the matrix
    // invertible.
    if (m == "grow") return glm::scale(id, glm::vec3(std::max(0.01f, 1 - (1 - n) * (1 - n))));
    if (m == "shrink") return glm::scale(id, glm::vec3(std::max(0.01f, 1 - n)));
    if (m == "spin") return glm::rotate(id, 2 * pi * n, {0, 1, 0});
    if (m == "bob") {
        // Uses raw time rather than n, so bobbing carries on past the clip's length. At Speed 0.5
        // the rate is 2, one bounce every half second.
        float rate = 1.5f + GetFloat("Speed");
        return glm::translate(id, {0, 0.08f * std::abs(std::sin(pi * rate * t)), 0});
    }
    return id;
}

} // namespace engine
