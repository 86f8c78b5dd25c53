// Playing a shipped level headless: loading its scene and running frames until it is over, with
// the level's state as the last frame's render stage saw it.
#pragma once

#include "support/LevelTest.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include "game/waves/Wave.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace scenario {

class LevelPlayTest : public testing_support::LevelTest {
protected:
    // Loads `scene` now; it must be a level (a GameControl and a SpawnManager).
    void LoadLevel(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
        ASSERT_TRUE(Zelvorn::GameControl::instance);
        ASSERT_TRUE(Zelvorn::SpawnManager::instance);
    }

    // Frames of 1/30 s until the level is over or `seconds` of game time have passed; `eachFrame`
    // runs after every frame while it goes on. The state is read at the render stage, before a won
    // level's change to the menu scene takes the level away.
    template <class F> void PlayUntilOver(double seconds, F eachFrame) {
        engine::Engine::SetRenderHook([this] {
            using namespace Zelvorn;
            if (!GameControl::instance) return;
            over = GameControl::IsGameOver();
            won = GameControl::HasPlayerWon();
            life = GameControl::GetLife();
            rsc = RscManager::GetResourceList();
            cleared = SpawnManager::GetClearedWaveCount();
            if (SpawnManager::instance) waves = SpawnManager::instance->waveList;
        });
        const double end = engine::Time::time + seconds;
        while (!over && engine::Time::time < end) {
            engine::Engine::RunFrame(1.0 / 30.0);
            if (!over) eachFrame();
        }
        engine::Engine::SetRenderHook(nullptr);
    }
    void PlayUntilOver(double seconds) {
        PlayUntilOver(seconds, [] {});
    }

    bool over = false;
    bool won = false;
    int life = -1;
    int cleared = 0; // waves cleared
    std::vector<int> rsc;
    std::vector<Zelvorn::Wave> waves;
};

} // namespace scenario
