#include "engine/core/Routine.hpp"

#include "engine/core/Time.hpp"

namespace engine {

namespace {
bool OnStep(Routine::Wait::Kind kind) {
    return kind == Routine::Wait::Kind::Step || kind == Routine::Wait::Kind::Scaled;
}
} // namespace

bool Routine::Wait::Ready() const {
    if (kind == Kind::None) return true;
    if (OnStep(kind) != Time::inFixedStep) return false; // resumed by the other pass
    if (Time::inFixedStep ? Time::fixedStepCount <= setOnStep : Time::frameCount <= setOnFrame) return false;
    switch (kind) {
    case Kind::Frame:
    case Kind::Step: return true;
    case Kind::Scaled: return Time::fixedStepCount >= untilStep;
    case Kind::Real: return Time::realtimeSinceStartup >= until;
    case Kind::Until: return !predicate || predicate();
    case Kind::None: break;
    }
    return true;
}

namespace {
Routine::Wait MakeWait(Routine::Wait::Kind kind, double until = 0) {
    Routine::Wait w;
    w.kind = kind;
    w.setOnFrame = Time::frameCount;
    w.setOnStep = Time::fixedStepCount;
    w.until = until;
    return w;
}
} // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(Wait::Kind::Frame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextStep) {
    wait = MakeWait(Wait::Kind::Step);
    return {};
}

// Counted from the last step, also when set during a frame: the frame's own time depends on the
// frame rate.
std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = MakeWait(Wait::Kind::Scaled);
    wait.untilStep = Time::fixedStepCount + Time::StepsIn(s.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = MakeWait(Wait::Kind::Real, static_cast<double>(Time::realtimeSinceStartup) + s.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(Wait::Kind::Until);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = Wait{};
    child = std::exchange(nested.handle_, {});
    return {};
}

bool Routine::AdvanceHandle(Handle h) {
    // A routine may be awaited after it has ended (it was advanced by hand); resuming it would be undefined.
    if (h.done()) {
        if (h.promise().error) std::rethrow_exception(h.promise().error);
        return true;
    }
    for (;;) {
        auto& p = h.promise();
        if (p.child) {
            if (!AdvanceHandle(p.child)) return false;
            std::exception_ptr childError = p.child.promise().error;
            p.child.destroy();
            p.child = {};
            if (childError) std::rethrow_exception(childError);
            p.wait = Wait{}; // the nested routine ended: the parent goes on in this pass
        }
        if (!p.wait.Ready()) return false;
        p.wait = Wait{};
        h.resume();
        if (h.done()) {
            if (p.error) std::rethrow_exception(p.error);
            return true;
        }
        if (!p.child) return false; // suspended on a wait of its own
        // suspended on a nested routine: start it now, in this same pass
    }
}

bool Routine::Advance() {
    if (!handle_ || handle_.done()) return true;
    return AdvanceHandle(handle_);
}

} // namespace engine
