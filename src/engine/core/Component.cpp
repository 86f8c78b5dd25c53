/*
 * Runs a component's coroutines and switches it on and off. StartRoutine puts a routine in a slot
 * of its own and advances it at once; RunRoutines later advances each slot still running and then
 * drops the stopped ones. Finishing or stopping marks the slot and hands its frame to the
 * graveyard, which frees it immediately unless routine code is on the stack, in which case the
 * frame waits for a later Flush. Activation hooks are left to the owning GameObject.
 */
#include "engine/core/Component.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

#include <algorithm>

namespace engine {

namespace {
RoutineId nextRoutineId = 1;
int routinesExecuting = 0; // > 0 while some routine's code is on the stack
std::vector<Routine> graveyard;

// A depth rather than a flag, since a routine may start another: it goes 1, 2, 1, 0, and the
// destructor lowers it even when a routine throws.
struct ExecutingScope {
    ExecutingScope() { ++routinesExecuting; }
    ~ExecutingScope() { --routinesExecuting; }
};
} // namespace

void RoutineGraveyard::Bury(Routine&& r) {
    if (routinesExecuting > 0)
        graveyard.push_back(std::move(r));
    else
        r.Destroy();
}

void RoutineGraveyard::Flush() {
    if (routinesExecuting == 0) graveyard.clear();
}

bool RoutineGraveyard::Busy() { return routinesExecuting > 0; }

Component::~Component() {
    for (auto& slot : routines_) RoutineGraveyard::Bury(std::move(slot->routine));
}

unsigned Component::frameHooks() const { return detail::AllHooks; }
unsigned Component::declaredKinds() const { return 0; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The tree stamp and the colliders are updated even when the check below lets no lifecycle
    // hook run.
    if (owner_) owner_->NoteTreeChange();
    if (owner_) transform().CollidersChanged();
    if (!owner_ || !owner_->LifecycleLive() || !owner_->activeInHierarchy()) return;
    if (on)
        owner_->ActivateComponent(*this);
    else
        owner_->DeactivateComponent(*this, GameObject::Routines::Keep);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner_ || !owner_->activeInHierarchy() || IsDestroyed()) {
        Log::Warning("Routine couldn't be started because the game object '" + (owner_ ? owner_->name : "") +
                     "' is inactive");
        return 0;
    }
    // Each slot has its own heap block, so ref stays valid if the routine starts another one here
    // and routines_ grows.
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId++;
    slot->routine = std::move(routine);
    RoutineSlot& ref = *slot;
    routines_.push_back(std::move(slot));
    frameHooks_ |= detail::HookRoutines;
    owner_->AddFrameHooks(detail::HookRoutines);
    AdvanceSlot(ref); // runs until its first wait
    return ref.id;
}

void Component::AdvanceSlot(RoutineSlot& slot) {
    if (slot.stopped) return;
    // Stays true when Advance throws, so a failed routine is retired like a finished one.
    bool done = true;
    try {
        ExecutingScope scope;
        done = slot.routine.Advance();
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine on '") + owner_->name + "' failed: " + e.what());
    } catch (...) {
        Log::Error("Routine on '" + owner_->name + "' failed");
    }
    // A routine that stopped itself during Advance has already been buried.
    if (done && !slot.stopped) {
        slot.stopped = true;
        RoutineGraveyard::Bury(std::move(slot.routine));
    }
}

void Component::StopRoutine(RoutineId id) {
    for (auto& slot : routines_)
        if (slot->id == id && !slot->stopped) {
            slot->stopped = true;
            RoutineGraveyard::Bury(std::move(slot->routine));
        }
}

void Component::StopAllRoutines() {
    for (auto& slot : routines_)
        if (!slot->stopped) {
            slot->stopped = true;
            RoutineGraveyard::Bury(std::move(slot->routine));
        }
}

bool Component::IsRoutineRunning(RoutineId id) const {
    for (const auto& slot : routines_)
        if (slot->id == id) return !slot->stopped;
    return false;
}

void Component::RunRoutines() {
    // Routines may start or stop routines here; walk by index and drop finished slots after.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& slot = *routines_[i];
        if (!slot.stopped) AdvanceSlot(slot);
    }
    CompactRoutines();
}

void Component::CompactRoutines() {
    if (RoutineGraveyard::Busy()) return; // a routine on the stack may still refer to its slot
    std::erase_if(routines_, [](const auto& s) { return s->stopped; });
}

} // namespace engine
