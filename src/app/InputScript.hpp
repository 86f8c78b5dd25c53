// InputScript: a recorded or hand-written session replayed through the engine's input snapshot, so a
// run can be driven headless (--input FILE). One action per line, '#' starts a comment:
//
//     frame N tap X Y                   press and release at (X, Y); the release is frame N+1
//     step N click X Y                  press and release at (X, Y), both before step N (in two
//                                       frames of no game time): a quick tap as a window sees it
//     frame N drag X1 Y1 X2 Y2 FRAMES   press at the first point, move to the second over FRAMES
//                                       frames, release there on the frame after
//     frame N key NAME                  press a key on frame N, release it on frame N+1
//     frame N wheel STEPS               turn the mouse wheel STEPS notches (positive: away from you)
//     frame N background                the app goes to the background, as a phone sends it there
//     frame N foreground                the app comes back to the foreground
//
// N counts from 1, the first frame of the run. Every line may say `step N` instead of `frame N`: the
// action then applies at the start of fixed step N (a drag's length counts steps too), so the script
// gives one game at every frame rate. A script addresses frames or steps, not both. While game time
// stands still no step begins, so a step-addressed action waits for the game to run again.
// Points are pixels of a 1366-wide screen with the
// origin at the top-left, as in a screenshot; they are scaled to the actual screen. In touch mode
// taps and drags are a finger (id 0), otherwise the left mouse button. Key names: Left, Right, Up,
// Down, A, D, W, S, Q, E, Space, Return, Escape, LeftShift, F, P and the number keys 1 to 9.
#pragma once

#include "engine/Input.hpp"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace app {

class InputScript {
public:
    static constexpr float kReferenceWidth = 1366;
    // Largest script read: some 40 000 actions, hours of recorded play.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    enum class Kind { Tap, Click, Drag, Key, Wheel, Background, Foreground };
    struct Action {
        long long frame = 1;
        Kind kind = Kind::Tap;
        glm::vec2 from{0.0f}, to{0.0f}; // reference pixels, top-left origin
        int frames = 1;                 // drag length
        engine::KeyCode key = engine::KeyCode::Space;
        float steps = 0;
        int line = 0;
        bool onStep = false; // `frame` and `frames` count fixed steps
    };

    // An empty error means the text was accepted; otherwise it names the first bad line.
    static InputScript Parse(const std::string& text, std::string& error);
    // The script in the file; refused (one error naming the file) when it is missing, a link, not a
    // regular file (a folder, FIFO or device) or larger than kMaxFileBytes.
    static InputScript Load(const std::string& path, std::string& error);
    // The script's name of a key, or null for one it has no name for.
    static const char* KeyName(engine::KeyCode key);

    const std::vector<Action>& actions() const { return actions_; }
    // The last frame the script acts on (0 for an empty script).
    long long EndFrame() const;
    // Step-addressed: the last step it acts on, and the first step from `step` on that it acts on
    // (0 when none is left).
    bool StepAddressed() const;
    long long EndStep() const;
    long long NextStepFrom(long long step) const;

    // Applies every action step due on `frame` to `input`; false when none is due. `touch` chooses
    // fingers over the mouse; screen sizes are the actual pixels.
    bool Apply(long long frame, engine::InputFrame& input, bool touch, int screenWidth,
               int screenHeight) const;
    // Queues the snapshot of `frame` when the script acts on it, or adds to one already queued.
    void Inject(long long frame, bool touch) const;
    // The same for the actions due at the start of `step`.
    void InjectStep(long long step, bool touch) const;
    // A click's release comes in a second frame before its step: true when `step` has one.
    bool HasClickAt(long long step) const;
    void InjectClickReleases(long long step, bool touch) const;

private:
    bool ApplyAt(long long at, bool onStep, engine::InputFrame& input, bool touch, int screenWidth,
                 int screenHeight, bool clickReleases = false) const;
    void InjectAt(long long at, bool onStep, bool touch, bool clickReleases = false) const;
    long long End(bool onStep) const;

    std::vector<Action> actions_;
};

} // namespace app
