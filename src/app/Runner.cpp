#include "app/Runner.hpp"

#include "app/Summary.hpp"
#include "engine/ComponentRegistry.hpp"
#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "game/GameComponents.hpp"

#include <chrono>
#include <cstdio>

namespace app {

namespace {
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// Without --seconds or --frames a headless run stops after this much game time.
constexpr double kDefaultSeconds = 10.0;

bool Done(const Options& o, long long frames) {
    if (o.frames && frames >= *o.frames) return true;
    double seconds = o.seconds.value_or(o.frames ? 1e300 : kDefaultSeconds);
    if (engine::Time::time >= seconds - 1e-6) return true;
    // A paused game never reaches its game time: stop on real (unscaled) time too, with room to spare.
    return engine::Time::unscaledTime >= seconds * 10 + 10;
}
} // namespace

int Run(const Options& o) {
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    engine::Resources::SetAssetsDir(o.assetsDir.empty() ? BRINDLEMOOR_SOURCE_ASSETS : o.assetsDir);
    if (!o.dataDir.empty()) engine::Files::SetDataDir(o.dataDir);
    if (o.seed) engine::Random::Seed(*o.seed);

    if (!engine::SceneManager::IsValidSceneName(o.scene)) {
        std::fprintf(stderr, "brindlemoor: scene name '%s' is not valid: use letters, digits and '_' only\n",
                     o.scene.c_str());
        return 2;
    }
    std::string error;
    if (!engine::SceneManager::LoadSceneNow(o.scene, &error)) {
        std::fprintf(stderr, "brindlemoor: %s\n", error.c_str());
        return 2;
    }

    auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    while (!Done(o, frames)) {
        engine::Engine::RunFrame(kHeadlessFrameSeconds);
        ++frames;
    }

    Summary s;
    s.scene = engine::SceneManager::GetActiveScene().name();
    s.frames = frames;
    s.gameSeconds = engine::Time::time;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    FillGameFields(s);
    std::printf("%s\n", s.Line().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace app
