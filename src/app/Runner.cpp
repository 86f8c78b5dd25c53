#include "app/Runner.hpp"

#include "app/AppComponents.hpp"
#include "app/Autoplay.hpp"
#include "app/InputRecorder.hpp"
#include "app/InputScript.hpp"
#include "app/StateHash.hpp"
#include "app/Summary.hpp"
#include "app/WeakPlayer.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Screen.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/core/TDSave.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace app {

namespace {
// Without --seconds or --frames a headless run stops after this much game time.
constexpr double kDefaultSeconds = 10.0;
// An autoplay run without a limit lasts until its level ends, but never longer than this.
constexpr double kAutoplayMaxSeconds = 3600.0;
// Without --shot-at-frame or a limit: late enough for Start hooks, bursts and trails to show.
constexpr long long kDefaultShotFrame = 30;

using Clock = std::chrono::steady_clock;

// SIGINT or SIGTERM received (0: none): the loop finishes its frame, prints the summary and exits
// 128 + the signal. Process state set by the handler only; a run installs the handler at its start.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Stopping() { return stopSignal != 0 || engine::Application::quitRequested(); }

// Why `dir` cannot be the data folder at all, or "" (it is created when missing). A folder that
// exists but cannot be written is not refused: the save manager warns once and the game plays on
// without saving.
std::string DataDirProblem(const std::string& dir) {
    std::string why;
    return engine::Files::CreateDirectory(dir, &why) ? "" : "cannot be used: " + why;
}

// A run killed in the middle of a write (on a phone, being killed is how an app usually ends) leaves
// its temporary file; nothing of this process writes yet, so every one found is stale.
void RemoveStaleTemporaries() {
    const int removed = engine::Files::RemoveStaleTemporaries(engine::Files::DataDir()) +
                        Zelvorn::TowerSaveManager::RemoveStaleTemporaries();
    if (removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) +
                          " temporary file(s) of writes cut off earlier");
}

// The settings a difficulty button would give, for a level started directly.
void ApplyDifficulty(int difficulty) {
    static constexpr const char* kNames[] = {"", "Easy", "Medium", "Hard"};
    Zelvorn::GameSettings::Choice choice;
    if (difficulty < 1 || difficulty > 3 || !Zelvorn::GameSettings::ChoiceForName(kNames[difficulty], choice))
        return; // the command line only lets 1..3 through
    Zelvorn::GameSettings::Difficulty = choice.difficulty;
    Zelvorn::GameSettings::DifficultyMultiplier = choice.multiplier;
}

bool LimitReached(const RunPlan& plan, long long frames) {
    if (plan.frameLimit && frames >= *plan.frameLimit) return true;
    if (!plan.secondsLimit) return false;
    if (engine::Time::time >= *plan.secondsLimit - 1e-6) return true;
    // A paused game never reaches its game time: stop on real (unscaled) time too, with room to spare.
    return engine::Time::unscaledTime >= *plan.secondsLimit * 10 + 10;
}

// The state of one run, shared by the loop and the render hook.
class Session {
public:
    Session(const Options& o, RunPlan plan, std::unique_ptr<engine::Window> window, InputScript script)
        : options_(o), plan_(plan), window_(std::move(window)), script_(std::move(script)),
          autoplayPending_(o.autoplay) {
        Zelvorn::Zelvorn::onGameOverE.Add({&level_, &LevelWatch::LevelEnded});
    }
    ~Session() { Zelvorn::Zelvorn::onGameOverE.Remove({&level_, &LevelWatch::LevelEnded}); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Loop();

private:
    bool WantsShot() const {
        if (options_.screenshot.empty() || shotTaken_) return false;
        if (plan_.shotFrame) return frames_ >= *plan_.shotFrame;
        // a frozen game never reaches its limit: its last frame is the one it stands still on
        return plan_.shotAtEnd && (LimitReached(plan_, frames_) || FrozenForGood());
    }
    bool Finished() const {
        bool shotPending = !options_.screenshot.empty() && !shotTaken_;
        if (plan_.stopAfterShot && shotTaken_) return true;
        if (plan_.stopAtLevelEnd && level_.Ended()) return true;
        if (!shotPending && FrozenForGood()) return true;
        return !shotPending && LimitReached(plan_, frames_);
    }
    // A headless game that a screen has frozen, with no scripted input left to unfreeze it, can
    // never reach a game-time limit: it ends after a second of standing still instead of waiting
    // out the real-time guard.
    bool FrozenForGood() const {
        return !window_ && plan_.secondsLimit && stillFrames_ >= kStillFramesToStop;
    }
    static constexpr int kStillFramesToStop = 60;
    void Render();
    void Frame(double seconds);
    bool StepInputFrame();
    double FrameSeconds(double frameSeconds) const;
    void StartAutoplay();
    void TraceStep();
    int Finish(Clock::time_point wallStart);

    const Options& options_;
    RunPlan plan_;
    std::unique_ptr<engine::Window> window_;
    InputScript script_;
    InputRecorder recorder_;
    LevelWatch level_;
    bool autoplayPending_ = false;
    long long frames_ = 0;
    long long stepInjected_ = 0; // the last step whose scripted input has gone in
    int stillFrames_ = 0;        // frames in a row with game time stopped and the input script done
    bool shotTaken_ = false;
    std::string shotError_;
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CloseFile> trace_; // --state-trace: a debugging aid, not written atomically
};

void Session::Render() {
    // The render stage comes before the frame's scene change: a won level that requests the menu is
    // still here to be read.
    level_.Observe();
    if (window_) engine::SceneRenderer::DrawFrame(window_->renderer());
    if (!WantsShot()) return;
    shotTaken_ = true;
    if (!engine::WriteScreenshot(options_.screenshot, engine::Screen::width, engine::Screen::height,
                                 &shotError_))
        shotError_ = "cannot write screenshot '" + options_.screenshot + "': " + shotError_;
}

void Session::Frame(double seconds) {
    ++frames_; // the render hook sees the number of the frame it draws
    script_.Inject(frames_, options_.touch);
    engine::Engine::RunFrame(seconds);
    if (!options_.record.empty())
        recorder_.Observe(options_.touch, engine::Screen::width, engine::Screen::height);
    level_.Observe();
    bool still = engine::Time::timeScale == 0 && frames_ > script_.EndFrame() &&
                 engine::Time::fixedStepCount >= script_.EndStep();
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    StartAutoplay();
}

// A step-addressed action applies at the start of its step: in a frame of no game time run once the
// step before it has, so that the game reads the same input between the same two steps at every
// frame rate.
bool Session::StepInputFrame() {
    const long long next = engine::Time::fixedStepCount + 1;
    if (!script_.StepAddressed() || stepInjected_ == next || script_.NextStepFrom(next) != next) return false;
    stepInjected_ = next;
    script_.InjectStep(next, options_.touch);
    Frame(0);
    if (script_.HasClickAt(next)) { // a click lets go in a second frame before the same step
        script_.InjectClickReleases(next, options_.touch);
        Frame(0);
    }
    return true;
}

// A frame ends no later than the first step at or after the --seconds limit, so that a limited run
// plays the same steps at every frame rate and in a window; a headless frame of a step-addressed run
// also ends no later than the step before the script's next action.
double Session::FrameSeconds(double frameSeconds) const {
    // A scene asked for before the first frame (a resumed level) replaces the current one without
    // a step in between, so the level starts on the same step at every frame rate.
    if (frames_ == 0 && !engine::SceneManager::pendingScene().empty()) return 0;
    if (!(engine::Time::timeScale > 0)) return frameSeconds;
    auto endAt = [&](long long step) {
        const double until = engine::Engine::ScaledSecondsUntilStep(step) / engine::Time::timeScale;
        if (until > 0) frameSeconds = std::min(frameSeconds, until);
    };
    if (plan_.secondsLimit)
        endAt(static_cast<long long>(std::ceil(*plan_.secondsLimit / engine::Time::fixedDeltaTime - 1e-6)));
    if (!window_ && script_.StepAddressed()) {
        const long long next = engine::Time::fixedStepCount + 1;
        if (const long long due = script_.NextStepFrom(stepInjected_ == next ? next + 1 : next))
            endAt(due - 1);
    }
    return frameSeconds;
}

// The player joins the level it is to play: a resumed one once it has been reloaded (it then waits
// for the restore, on the step the restore ends, at every frame rate).
void Session::StartAutoplay() {
    if (!autoplayPending_ || !engine::SceneManager::pendingScene().empty()) return;
    autoplayPending_ = false;
    if (options_.weakPlayer)
        engine::CreateObject("WeakPlayer")->AddComponent<WeakPlayer>();
    else
        engine::CreateObject("Autoplay")->AddComponent<Autoplay>();
}

// One line per step: the step, then each part of the state hash.
void Session::TraceStep() {
    if (!trace_) return;
    std::fprintf(trace_.get(), "%lld", static_cast<long long>(engine::Time::fixedStepCount));
    for (const StatePart& p : HashGameStateParts(true))
        std::fprintf(trace_.get(), " %s:%016llx=%s", p.name.c_str(), static_cast<unsigned long long>(p.hash),
                     p.values.c_str());
    std::fputc('\n', trace_.get());
}

int Session::Loop() {
    engine::Engine::SetRenderHook([this] { Render(); });
    if (!options_.stateTrace.empty()) {
        trace_.reset(std::fopen(options_.stateTrace.c_str(), "w"));
        if (!trace_)
            std::fprintf(stderr, "brindlemoor: cannot write --state-trace file '%s'\n",
                         options_.stateTrace.c_str());
        else
            engine::Engine::SetStepEndHook([this] { TraceStep(); });
    }
    auto wallStart = Clock::now();
    StartAutoplay();
    const double virtualFrame = 1.0 / options_.frameRate;
    if (!window_) {
        while (!Finished() && !Stopping())
            if (!StepInputFrame()) Frame(FrameSeconds(virtualFrame));
        return Finish(wallStart);
    }
    auto frameStart = Clock::now();
    double last = virtualFrame;
    while (!Finished() && !Stopping() && window_->PumpEvents()) {
        Frame(FrameSeconds(last));
        window_->Present();
        double work = std::chrono::duration<double>(Clock::now() - frameStart).count();
        double wait = engine::FrameWaitSeconds(work, engine::Application::targetFrameRate,
                                               engine::QualitySettings::vSyncCount, window_->refreshRate());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        auto now = Clock::now();
        last = std::chrono::duration<double>(now - frameStart).count();
        frameStart = now;
    }
    return Finish(wallStart);
}

int Session::Finish(Clock::time_point wallStart) {
    engine::Engine::SetRenderHook(nullptr);
    engine::Engine::SetStepEndHook(nullptr);
    trace_.reset();
    Summary s;
    s.scene = engine::SceneManager::GetActiveScene().name();
    s.frames = frames_;
    s.gameSeconds = engine::Time::time;
    s.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    level_.Fill(s);
    std::printf("%s\n", s.Line().c_str());
    std::fflush(stdout);
    // The recording is written however the run ends, a stop by a signal included.
    const bool recordWritten =
        options_.record.empty() || engine::Files::WriteAtomic(options_.record, recorder_.Script());
    if (!recordWritten)
        std::fprintf(stderr, "brindlemoor: cannot write --record file '%s'\n", options_.record.c_str());
    if (stopSignal != 0) return 128 + stopSignal;
    if (!options_.screenshot.empty() && !shotTaken_)
        shotError_ = "the run ended before the screenshot was taken";
    if (!shotError_.empty()) {
        std::fprintf(stderr, "brindlemoor: %s\n", shotError_.c_str());
        return 1;
    }
    return recordWritten ? 0 : 1;
}

// The window, or null after a one-line notice when there is no display.
std::unique_ptr<engine::Window> OpenWindow(const Options& o) {
    engine::Window::Settings settings;
    settings.touchFromMouse = o.touch;
    std::string why;
    auto window = engine::Window::Open(settings, why);
    if (!window) std::fprintf(stderr, "brindlemoor: %s; running headless\n", why.c_str());
    return window;
}

} // namespace

RunPlan PlanRun(const Options& o, bool headless) {
    RunPlan plan;
    plan.frameLimit = o.frames;
    plan.secondsLimit = o.seconds;
    const bool limited = o.frames || o.seconds;
    const bool shot = !o.screenshot.empty();
    if (headless && !limited && !shot) {
        plan.secondsLimit = o.autoplay ? kAutoplayMaxSeconds : kDefaultSeconds;
        plan.stopAtLevelEnd = o.autoplay;
    }
    if (shot) {
        if (o.shotAtFrame)
            plan.shotFrame = o.shotAtFrame;
        else if (limited)
            plan.shotAtEnd = true;
        else
            plan.shotFrame = kDefaultShotFrame;
        plan.stopAfterShot = !limited;
    }
    return plan;
}

int Run(const Options& o) {
    engine::Log::SetConsoleLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    RegisterAppComponents();
    engine::Resources::SetAssetsDir(o.assetsDir.empty() ? BRINDLEMOOR_SOURCE_ASSETS : o.assetsDir);
    if (!o.dataDir.empty()) {
        if (std::string problem = DataDirProblem(o.dataDir); !problem.empty()) {
            std::fprintf(stderr, "brindlemoor: --data-dir '%s' %s\n", o.dataDir.c_str(), problem.c_str());
            return 2;
        }
        engine::Files::SetDataDir(o.dataDir);
    }
    if (o.seed) engine::Random::Seed(*o.seed);
    ApplyDifficulty(o.difficulty);
    Zelvorn::TowerSaveManager::SaveDirectoryProblem(); // one warning now if saves cannot be written
    RemoveStaleTemporaries();
    InputScript script;
    if (!o.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(o.inputScript, error);
        if (!error.empty()) {
            std::fprintf(stderr, "brindlemoor: %s\n", error.c_str());
            return 2;
        }
    }
    Zelvorn::TDSave::LoadGeneralProgress(); // the data and assets folders are set; no scene yet
    Zelvorn::PlayerSettings::Load();        // the interface size before the first frame is drawn

    std::unique_ptr<engine::Window> window = o.headless ? nullptr : OpenWindow(o);
    engine::Input::touchSupported = o.touch;
    engine::Input::mousePresent = !o.touch;

    const bool headless = window == nullptr;
    engine::ui::Canvas::SetDrawn(!headless || !o.screenshot.empty());
    engine::Audio::Init(headless); // headless runs keep time with the silent backend
    // Now, not in the middle of play when a sound is first heard; a headless run hears nothing and
    // makes a sound only when one is first asked for.
    if (!headless) engine::AudioLibrary::SynthesizeAll();

    // The loader checks the name, the file and its content, and hands back the one message to print.
    std::string error;
    if (!engine::SceneManager::LoadSceneNow(o.scene, &error)) {
        std::fprintf(stderr, "brindlemoor: %s\n", error.c_str());
        engine::Audio::Shutdown();
        return 2;
    }
    if (o.loadWave) {
        // As the load screen does: the file is read now, the level reloads at the end of the next frame
        // and is restored over the frames after it.
        if (!Zelvorn::GameControl::instance) {
            std::fprintf(stderr, "brindlemoor: --load-wave needs a level scene; '%s' is not one\n",
                         o.scene.c_str());
            engine::Audio::Shutdown();
            return 2;
        }
        const int level = Zelvorn::TowerSaveManager::GetCurrentLevelNumber();
        if (!Zelvorn::TowerSaveManager::LoadGame(level, *o.loadWave)) {
            std::fprintf(stderr,
                         "brindlemoor: --load-wave %d: no save of level %d, wave %d on difficulty %d "
                         "can be loaded (see the log above)\n",
                         *o.loadWave, level, *o.loadWave, Zelvorn::GameSettings::Difficulty);
            engine::Audio::Shutdown();
            return 2;
        }
    }
    CatchStopSignals();
    // Said once the signals are caught: a script may stop the run from here on and still get a summary.
    engine::Log::Info("playing scene '" + o.scene + "'; SIGINT or SIGTERM ends the run with its summary");
    Session session(o, PlanRun(o, headless), std::move(window), std::move(script));
    int status = session.Loop();
    engine::Audio::Shutdown();
    return status;
}

} // namespace app
