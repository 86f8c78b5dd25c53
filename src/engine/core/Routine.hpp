// Waiting routines as C++20 coroutines. A routine is a function returning Routine that awaits
// NextFrame{}, NextStep{}, Seconds{t} (scaled game time), RealSeconds{t}, WaitUntil{pred}, or
// another Routine (which then runs nested until it ends). Components start them with
// StartRoutine, and they stop with their object.
//
// Waits on game time (NextStep, Seconds) resume in the routine pass that follows each fixed step,
// at the first step whose time reaches them, so their timing is the same at every frame rate; a
// Seconds wait counts the steps it spans when it is set (Time::StepsIn), never the clock's float
// time, whose rounding grows with a game's length, so a game resumed from a save waits as long;
// the others (NextFrame, RealSeconds, WaitUntil) resume in the frame's pass after Update. Every
// wait resumes at the earliest in a later step or frame than the one it was set in, so a routine
// started during a pass cannot run twice in it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct NextStep {};
struct Seconds {
    float seconds;
};
struct RealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { None, Frame, Step, Scaled, Real, Until };
        Kind kind = Kind::None;
        std::int64_t setOnFrame = 0;
        std::int64_t setOnStep = 0;
        std::int64_t untilStep = 0; // Scaled: the step it ends on
        double until = 0;           // Real: the real time it ends at
        std::function<bool()> predicate;
        bool Ready() const;
    };

    struct promise_type {
        Wait wait;
        Handle child; // nested routine being awaited; owned here
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(NextStep);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Resumes the innermost routine if its wait is over; nested routines that end hand control
    // back to their parent at once. Returns true when the whole routine has ended. An exception
    // escaping the routine is rethrown here.
    bool Advance();

    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    static bool AdvanceHandle(Handle h);
    Handle handle_;
};

} // namespace engine
