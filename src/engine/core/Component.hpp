// Component: the base of everything that lives on a game object and takes part in the frame loop.
// Hooks run in this order: Awake and OnEnable when the object first becomes active, Start before
// the component's first FixedUpdate or Update, then FixedUpdate / Update / LateUpdate each frame,
// OnDisable on deactivation, OnDestroy at the end of the frame in which Destroy was called.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class JsonReader;
class JsonWriter;
namespace detail {
struct WorldInternals;
}

using RoutineId = std::uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; } // the owner's, cached: read on every pose query

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    // The fixed step runs its FixedUpdate hooks phase by phase (0 first, up to kStepPhases - 1), in
    // scene order within a phase. Kinds whose order decides the game keep to their own phase, so
    // that where a pool puts a reused object in the scene does not change the game.
    static constexpr int kStepPhases = 4;
    virtual int StepPhase() const { return 0; }
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app is going to the background (true: on a phone it may be ended there without another
    // word, so save now) or is back in the foreground (false). Sent to every active and enabled
    // component at the start of the frame whose input says so, before its fixed steps.
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Waiting routines run until their first wait at once, then in the routine pass of later frames.
    // Starting one on an inactive object logs a warning and returns 0.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Serialization: ENGINE_COMPONENT(Type) implements these from the type's Fields(ar).
    virtual const char* typeName() const = 0;
    virtual void Visit(JsonReader& ar) = 0;
    virtual void Visit(JsonWriter& ar) = 0;
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    template <class Ar> void Fields(Ar&) {}
    // Which per-frame hooks (detail::Hook bits) the type overrides: the frame loop skips the others.
    // ENGINE_COMPONENT answers for the type; without it every hook is assumed.
    virtual unsigned frameHooks() const;
    // The kinds (KindMark bits) the type declares, collected by ENGINE_COMPONENT; kinds() is the
    // same, kept when the component is added, so a pass tells kinds apart without a cast.
    virtual unsigned declaredKinds() const;
    unsigned kinds() const { return kinds_; }

private:
    friend class GameObject;
    friend class Scene;
    friend struct detail::WorldInternals;

    struct RoutineSlot {
        RoutineId id = 0;
        Routine routine;
        bool stopped = false;
    };

    void RunRoutines(); // the frame loop's routine pass for this component
    void AdvanceSlot(RoutineSlot& slot);
    void CompactRoutines();

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr; // owner_'s transform, set with owner_
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false; // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    // The fixed step during which OnEnable last ran (-1: outside a step). A component switched on
    // during a step joins from the next one, as a new one does, so an object reused from a pool acts
    // as a copy made in its place would.
    std::int64_t enabledOnStep_ = -1;
    unsigned frameHooks_ = 0; // frameHooks(), kept when the component is added
    unsigned kinds_ = 0;      // declaredKinds(), likewise
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
};

namespace detail {
enum Hook : unsigned {
    HookFixedUpdate = 1u,
    HookUpdate = 2u,
    HookLateUpdate = 4u,
    AllHooks = 7u,
    HookRoutines = 8u, // set on a component (and its object) by its first routine
};

// The hooks T overrides: where T (or a base between) does not declare one, &T::Hook names
// Component's own and has Component's member-pointer type.
template <class T> constexpr unsigned HooksOf() {
    using Plain = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0u : HookFixedUpdate) |
           (std::is_same_v<decltype(&T::Update), Plain> ? 0u : HookUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0u : HookLateUpdate);
}
} // namespace detail

// A kind a higher layer gives its component types (the interface marks graphics, buttons, groups,
// layout groups and pointer handlers): a type deriving from KindMark<Bit>, directly or through a
// base or an interface, has that bit in declaredKinds(). Empty, so it costs no space.
template <unsigned Bit> struct KindMark {
    static_assert(Bit < 32, "kinds are bits of an unsigned");
    static constexpr unsigned kindBit = 1u << Bit;
};

namespace detail {
template <class T, unsigned... Bits> constexpr unsigned KindsOf(std::integer_sequence<unsigned, Bits...>) {
    return ((std::is_base_of_v<KindMark<Bits>, T> ? 1u << Bits : 0u) | ... | 0u);
}
template <class T> constexpr unsigned KindsOf() {
    return KindsOf<T>(std::make_integer_sequence<unsigned, 32>{});
}
} // namespace detail

// Retires routine frames that were stopped while some routine was executing; a running coroutine
// frame must not be freed under its own feet.
namespace RoutineGraveyard {
void Bury(Routine&& r);
void Flush();
bool Busy();
} // namespace RoutineGraveyard

} // namespace engine

// Declares the serialization and copy plumbing of a concrete component type. Put it in the class
// body; the type then defines (or inherits) `template <class Ar> void Fields(Ar& ar)`.
#define ENGINE_COMPONENT(Type)                                                                               \
public:                                                                                                      \
    static constexpr const char* TypeName = #Type;                                                           \
    const char* typeName() const override { return TypeName; }                                               \
    void Visit(engine::JsonReader& ar) override { Fields(ar); }                                              \
    void Visit(engine::JsonWriter& ar) override { Fields(ar); }                                              \
    std::unique_ptr<engine::Component> NewOfSameType() const override { return std::make_unique<Type>(); }   \
    unsigned frameHooks() const override { return engine::detail::HooksOf<Type>(); }                         \
    unsigned declaredKinds() const override { return engine::detail::KindsOf<Type>(); }
