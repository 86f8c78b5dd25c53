/*
 * Reads an input script into a list of actions and plays them into the engine's input frames. Load
 * fetches the text and Parse checks it line by line, then checks that the pointer actions do not
 * overlap. Inject and InjectStep both lead through InjectAt to ApplyAt, which keeps no progress:
 * it works out the phase of an action from how far the asked frame lies past the action's first
 * one. The caller therefore has to ask for each frame or step in turn, or a press or release is
 * missed. A click also needs InjectClickReleases for the same step.
 */
#include "app/InputScript.hpp"

#include "app/CommandLine.hpp" // Required for: ParseNumber
#include "engine/Screen.hpp"
#include "engine/io/Files.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

namespace app {

namespace {

// Serves both directions, from name to key in ParseLine and from key to name in KeyName, so a
// recorded key can be read back. Names match exactly, case included. The array has KeyCount
// entries: a new key code needs a row here, or its entry would hold a null name.
constexpr std::array<std::pair<const char*, engine::KeyCode>, engine::InputFrame::KeyCount> kKeyNames{{
    {"Left", engine::KeyCode::LeftArrow},
    {"Right", engine::KeyCode::RightArrow},
    {"Up", engine::KeyCode::UpArrow},
    {"Down", engine::KeyCode::DownArrow},
    {"A", engine::KeyCode::A},
    {"D", engine::KeyCode::D},
    {"W", engine::KeyCode::W},
    {"S", engine::KeyCode::S},
    {"Q", engine::KeyCode::Q},
    {"E", engine::KeyCode::E},
    {"Space", engine::KeyCode::Space},
    {"Return", engine::KeyCode::Return},
    {"Escape", engine::KeyCode::Escape},
    {"LeftShift", engine::KeyCode::LeftShift},
    {"F", engine::KeyCode::F},
    {"P", engine::KeyCode::P},
    {"1", engine::KeyCode::Alpha1},
    {"2", engine::KeyCode::Alpha2},
    {"3", engine::KeyCode::Alpha3},
    {"4", engine::KeyCode::Alpha4},
    {"5", engine::KeyCode::Alpha5},
    {"6", engine::KeyCode::Alpha6},
    {"7", engine::KeyCode::Alpha7},
    {"8", engine::KeyCode::Alpha8},
    {"9", engine::KeyCode::Alpha9},
}};

// std::from_chars also reads 'inf' and 'nan', which are no use as a position or a wheel turn.
bool ParseCoord(const std::string& text, float& out) { return ParseNumber(text, out) && std::isfinite(out); }

// The last frame an action touches: the release of a tap or drag, the key's release.
long long LastFrame(const InputScript::Action& a) {
    switch (a.kind) {
    case InputScript::Kind::Tap:
    case InputScript::Kind::Key: return a.frame + 1;
    // A drag from frame 10 over 5 frames presses on 10, moves on 11 to 15 and lets go on 16. These
    // ends must agree with the phases in ApplyAt, which uses them to decide when an action is
    // over.
    case InputScript::Kind::Drag: return a.frame + a.frames + 1;
    case InputScript::Kind::Click:
    case InputScript::Kind::Wheel:
    case InputScript::Kind::Background:
    case InputScript::Kind::Foreground: return a.frame;
    }
    return a.frame;
}

bool IsPointer(const InputScript::Action& a) {
    return a.kind == InputScript::Kind::Tap || a.kind == InputScript::Kind::Click ||
           a.kind == InputScript::Kind::Drag;
}

// One line's action, or the reason it is refused.
std::string ParseLine(const std::vector<std::string>& w, InputScript::Action& a) {
    // Returns an empty text when the line is accepted. On a refusal the action may be half filled,
    // and Parse drops it.
    const std::string usage =
        "expected 'frame N tap X Y', 'step N click X Y', 'frame N drag X1 Y1 X2 Y2 FRAMES', 'frame N key "
        "NAME' "
        "'frame N wheel STEPS', 'frame N background' or 'frame N foreground' ('step N' for 'frame N' "
        "counts fixed steps)";
    if (w.size() < 3 || (w[0] != "frame" && w[0] != "step")) return usage;
    a.onStep = w[0] == "step";
    if (!ParseNumber(w[1], a.frame) || a.frame < 1)
        return w[0] + " needs a whole number >= 1, not '" + w[1] + "'";
    const std::string& verb = w[2];
    // Counts the values after the three leading words, so 'frame 5 background' has none and 'frame
    // 5 tap 10 20' has two.
    auto count = [&](std::size_t n) {
        return w.size() == n + 3 ? std::string()
                                 : verb + " takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s");
    };
    if (verb == "tap") {
        a.kind = InputScript::Kind::Tap;
        if (std::string e = count(2); !e.empty()) return e;
        if (!ParseCoord(w[3], a.from.x) || !ParseCoord(w[4], a.from.y)) return "tap needs two numbers";
        a.to = a.from;
    } else if (verb == "click") {
        a.kind = InputScript::Kind::Click;
        if (std::string e = count(2); !e.empty()) return e;
        // A click is pressed and let go within one step, and only InjectClickReleases, which works
        // on steps, lets it go. Addressed by frame, it would stay pressed.
        if (!a.onStep) return "click is addressed by step ('step N click X Y')";
        if (!ParseCoord(w[3], a.from.x) || !ParseCoord(w[4], a.from.y)) return "click needs two numbers";
        a.to = a.from;
    } else if (verb == "drag") {
        a.kind = InputScript::Kind::Drag;
        if (std::string e = count(5); !e.empty()) return e;
        if (!ParseCoord(w[3], a.from.x) || !ParseCoord(w[4], a.from.y) || !ParseCoord(w[5], a.to.x) ||
            !ParseCoord(w[6], a.to.y))
            return "drag needs four numbers for its points";
        if (!ParseNumber(w[7], a.frames) || a.frames < 1)
            return std::string("drag needs a whole number of ") + (a.onStep ? "steps" : "frames") +
                   " >= 1, not '" + w[7] + "'";
    } else if (verb == "key") {
        a.kind = InputScript::Kind::Key;
        if (std::string e = count(1); !e.empty()) return e;
        auto it =
            std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const auto& k) { return w[3] == k.first; });
        if (it == kKeyNames.end()) return "unknown key '" + w[3] + "'";
        a.key = it->second;
    } else if (verb == "wheel") {
        a.kind = InputScript::Kind::Wheel;
        if (std::string e = count(1); !e.empty()) return e;
        if (!ParseCoord(w[3], a.steps)) return "wheel needs a number of steps, not '" + w[3] + "'";
    } else if (verb == "background" || verb == "foreground") {
        a.kind = verb == "background" ? InputScript::Kind::Background : InputScript::Kind::Foreground;
        if (std::string e = count(0); !e.empty()) return e;
    } else {
        return "unknown action '" + verb + "'; " + usage;
    }
    return "";
}

} // namespace

InputScript InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    error.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message is the one an editor
        // shows.
        ++number;
        // A '#' starts a comment anywhere in the line, so an action may be followed by one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        Action a;
        a.line = number;
        if (std::string why = ParseLine(w, a); !why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return {};
        }
        // Comparing with the first action is enough to keep the whole list of one kind, which
        // StepAddressed relies on. The two counts cannot be put in one order, so overlaps between
        // them could not be checked.
        if (!script.actions_.empty() && script.actions_.front().onStep != a.onStep) {
            error = "line " + std::to_string(number) + ": a script addresses frames or steps, not both";
            return {};
        }
        script.actions_.push_back(a);
    }
    // One pointer: a tap or drag may not start before the previous one has let go.
    std::vector<const Action*> pointer;
    // The pointers into actions_ stay valid because the list no longer grows from here on.
    for (const Action& a : script.actions_)
        if (IsPointer(a)) pointer.push_back(&a);
    // The lines of a script need not be in order of time. Once sorted, checking neighbours is
    // enough, as each action must end before the next one starts.
    std::stable_sort(pointer.begin(), pointer.end(), [](auto* x, auto* y) { return x->frame < y->frame; });
    for (std::size_t i = 1; i < pointer.size(); ++i) {
        const Action& prev = *pointer[i - 1];
        const Action& next = *pointer[i];
        // The release frame itself is still taken: after a tap on frame 10, let go on 11, the next
        // pointer action may start on 12.
        if (next.frame <= LastFrame(prev)) {
            // Blames the line further down in the text, even when its action comes earlier in
            // time.
            const Action& later = next.line > prev.line ? next : prev;
            const Action& other = next.line > prev.line ? prev : next;
            error = "line " + std::to_string(later.line) + ": overlaps the tap or drag of line " +
                    std::to_string(other.line) + " (one pointer, released on " +
                    (prev.onStep ? "step " : "frame ") + std::to_string(LastFrame(prev)) + ")";
            return {};
        }
    }
    return script;
}

// Null means that a script has no name for the key; InputRecorder then leaves the key press out.
const char* InputScript::KeyName(engine::KeyCode key) {
    for (const auto& [name, code] : kKeyNames)
        if (code == key) return name;
    return nullptr;
}

InputScript InputScript::Load(const std::string& path, std::string& error) {
    // Not through a link, not from a FIFO or device (which could block or never end), not past the cap.
    std::string why;
    std::optional<std::string> text = engine::Files::ReadText(path, &why, kMaxFileBytes);
    if (!text) {
        error = "cannot read input script '" + path + "': " + why;
        return {};
    }
    InputScript script = Parse(*text, error);
    if (!error.empty()) error = path + ": " + error;
    return script;
}

bool InputScript::Apply(long long frame, engine::InputFrame& input, bool touch, int screenWidth,
                        int screenHeight) const {
    return ApplyAt(frame, false, input, touch, screenWidth, screenHeight);
}

// Adds to the given frame whatever the script does at this count, and returns whether an action
// was due. With clickReleases set it is the second pass over a step: clicks alone are handled, and
// let go instead of pressed.
bool InputScript::ApplyAt(long long frame, bool onStep, engine::InputFrame& input, bool touch,
                          int screenWidth, int screenHeight, bool clickReleases) const {
    const float scale = static_cast<float>(screenWidth) / kReferenceWidth;
    auto toScreen = [&](glm::vec2 p) {
        // Both axes use the scale of the width, and y is turned over because scripts count from
        // the top. At half the reference width and a height of 384, the script point (100, 100)
        // becomes (50, 334).
        return glm::vec2(p.x * scale, static_cast<float>(screenHeight) - p.y * scale);
    };
    auto press = [&](glm::vec2 p) {
        if (touch) {
            input.BeginTouch(0, p);
        } else {
            // The move comes first so that the press happens at the new position and not where the
            // mouse was before.
            input.MoveMouse(p);
            input.PressMouse(0);
        }
    };
    auto move = [&](glm::vec2 p) {
        if (touch)
            input.MoveTouch(0, p);
        else
            input.MoveMouse(p);
    };
    auto release = [&](glm::vec2 p) {
        if (touch) {
            // Ending a touch takes no position, so the finger lifts where it was last put. For a
            // drag that is its end point, reached by the last move.
            input.EndTouch(0);
        } else {
            input.MoveMouse(p);
            input.ReleaseMouse(0);
        }
    };

    bool acted = false;
    for (const Action& a : actions_) {
        // Skips actions addressed in the other count and those not yet begun or already over.
        if (a.onStep != onStep || frame < a.frame || frame > LastFrame(a)) continue;
        if (clickReleases && a.kind != Kind::Click) continue; // the second frame releases clicks only
        acted = true;
        const long long step = frame - a.frame;
        switch (a.kind) {
        case Kind::Tap: step == 0 ? press(toScreen(a.from)) : release(toScreen(a.from)); break;
        case Kind::Click: clickReleases ? release(toScreen(a.from)) : press(toScreen(a.from)); break;
        case Kind::Drag:
            if (step == 0) {
                press(toScreen(a.from));
            } else if (step <= a.frames) {
                // Runs from just above 0 to exactly 1: over 4 frames the finger or mouse is at a
                // quarter of the way on the first move and at the end point on the fourth.
                const float t = static_cast<float>(step) / static_cast<float>(a.frames);
                move(toScreen(a.from + (a.to - a.from) * t));
            } else {
                release(toScreen(a.to));
            }
            break;
        case Kind::Key: step == 0 ? input.PressKey(a.key) : input.ReleaseKey(a.key); break;
        case Kind::Wheel: input.Scroll(a.steps); break;
        case Kind::Background: input.EnterBackground(); break;
        case Kind::Foreground: input.EnterForeground(); break;
        }
    }
    return acted;
}

void InputScript::Inject(long long frame, bool touch) const { InjectAt(frame, false, touch); }

void InputScript::InjectStep(long long step, bool touch) const { InjectAt(step, true, touch); }

// True for exactly those steps where InjectClickReleases has something to do.
bool InputScript::HasClickAt(long long step) const {
    return std::any_of(actions_.begin(), actions_.end(), [step](const Action& a) {
        return a.onStep && a.kind == Kind::Click && a.frame == step;
    });
}

void InputScript::InjectClickReleases(long long step, bool touch) const { InjectAt(step, true, touch, true); }

void InputScript::InjectAt(long long frame, bool onStep, bool touch, bool clickReleases) const {
    // A window has queued this frame's events already: the script adds to that frame rather than
    // queueing one more, which would put every later frame one behind.
    if (engine::InputFrame* queued = engine::Input::LastQueuedFrame()) {
        ApplyAt(frame, onStep, *queued, touch, engine::Screen::width, engine::Screen::height, clickReleases);
        return;
    }
    engine::InputFrame input = engine::Input::NextFrameBase();
    // When no action is due, the new frame is dropped rather than queued.
    if (ApplyAt(frame, onStep, input, touch, engine::Screen::width, engine::Screen::height, clickReleases))
        engine::Input::QueueFrame(std::move(input));
}

// The last frame or step with anything left to do, releases included: a lone tap on 10 gives 11.
// It is 0 when no action uses the asked count, so EndFrame is 0 for a script written in steps.
long long InputScript::End(bool onStep) const {
    long long last = 0;
    for (const Action& a : actions_)
        if (a.onStep == onStep) last = std::max(last, LastFrame(a));
    return last;
}

long long InputScript::EndFrame() const { return End(false); }
long long InputScript::EndStep() const { return End(true); }
// The first action speaks for all, as Parse refuses a mix. An empty script counts as addressed by
// frames.
bool InputScript::StepAddressed() const { return !actions_.empty() && actions_.front().onStep; }

// Finds the earliest step, not before the given one, at which an action is due, or 0 if none is
// left; 0 is free for this because steps start at 1. With taps on 10 and 20, asking from 5 gives
// 10, from 11 gives 11 for the release, and from 12 gives 20.
long long InputScript::NextStepFrom(long long step) const {
    long long next = 0;
    for (const Action& a : actions_) {
        if (!a.onStep || LastFrame(a) < step) continue;
        // An action already under way is due at the asked step itself, not at its own start in the
        // past.
        const long long due = std::max(step, a.frame);
        if (next == 0 || due < next) next = due;
    }
    return next;
}

} // namespace app
