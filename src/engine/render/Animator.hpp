// Animator: the animation state machine of one object. It holds trigger, bool and float parameters
// and named clip slots whose placeholder clips each object may replace with its own (one shared set
// of states serves many objects). Clips have a name and a length but no key frames; the renderer
// shows a clip's `motion` ("hop", "shake", "squash", "recoil", "sink", "grow", "shrink", "bob",
// "spin") as a small procedural movement of the object and everything under it.
//
// States are the slots, chosen each frame: a true bool B holds the slot "<statePrefix>B"; a trigger
// T plays the slot "<statePrefix>T" once (for its clip's length) and is consumed by it; otherwise
// the base state is "<statePrefix>Move" while the float "Speed" is above 0, else
// "<statePrefix>Idle". Parameters are created by their first Set; reading an unknown one answers
// false or 0, and a trigger with no slot of its name stays set until ResetTrigger.
#pragma once

#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 0; // seconds
    std::string motion;

    template <class Ar> void Fields(Ar& ar) {
        ar("name", name);
        ar("length", length);
        ar("motion", motion);
    }
};

struct AnimatorClipSlot {
    std::string slot;
    AnimationClip clip;

    template <class Ar> void Fields(Ar& ar) {
        ar("slot", slot);
        ar("clip", clip);
    }
};

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    Animator() { ++generation_; }
    ~Animator() override { ++generation_; }
    // Grows whenever an animator is made or freed: renderers that cached the one above them compare it.
    static std::uint64_t generation() { return generation_; }

    std::string statePrefix = "Dummy";
    std::vector<AnimatorClipSlot> clips;

    template <class Ar> void Fields(Ar& ar) {
        ar("statePrefix", statePrefix);
        ar("clips", clips);
    }

    // parameters
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // clip slots
    // Puts `clip` in `slot`, adding the slot when the animator has none of that name.
    void SetClip(const std::string& slot, const AnimationClip& clip);
    const AnimationClip* GetClip(const std::string& slot) const; // null for an unknown slot
    float GetClipLength(const std::string& slot) const;          // 0 for an unknown slot
    bool HasSlot(const std::string& slot) const { return GetClip(slot) != nullptr; }

    // state
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }
    // Moves the state machine on by `seconds` (Update does it with the frame time).
    void Advance(float seconds);
    // The current clip's motion, as a matrix in this object's local space.
    glm::mat4 PoseMatrix() const;

    void Update() override;
    // A destroyed animator may wait a while before it is freed; renderers must stop using it now.
    void OnDestroy() override { ++generation_; }

private:
    enum class Kind { Trigger, Bool, Float };
    struct Parameter {
        std::string name;
        Kind kind;
        float value = 0;
    };

    Parameter* Find(const std::string& name, Kind kind);
    const Parameter* Find(const std::string& name, Kind kind) const;
    Parameter& Ensure(const std::string& name, Kind kind);
    void Enter(const std::string& state, bool oneShot);
    std::string BaseState() const;

    std::vector<Parameter> parameters_; // in order of creation, which is the order triggers are taken
    std::string state_;
    float stateTime_ = 0;
    bool oneShot_ = false;
    static inline std::uint64_t generation_ = 0;
};

} // namespace engine
