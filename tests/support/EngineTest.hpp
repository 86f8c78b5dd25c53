// Test fixture: every engine static reset, a fresh empty active scene, a private data directory,
// and helpers to run frames on the virtual clock.
#pragma once

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// The folder with test-only scenes and templates.
std::string TestAssetsDir();
std::string SourceAssetsDir();
// Runs `work` in a forked copy of this process; the signal that ended the copy, 0 for none.
int SignalThatEnds(const std::function<void()>& work);
// The whole content of a file, "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// A new empty directory under the system temp dir, removed by the fixture.
std::filesystem::path MakeTempDir(const std::string& tag);

// A `T` on a new object `name`, configured before its start-up hooks run (as a scene file's fields
// are) and then started by activating its object.
template <class T, class Configure> T* MakeConfigured(const std::string& name, Configure configure) {
    engine::GameObject* obj = engine::CreateObject(name);
    obj->SetActive(false);
    T* component = obj->AddComponent<T>();
    configure(*component);
    obj->SetActive(true);
    return component;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `seconds` real time each.
    void RunFrames(int frames, double seconds = 1.0 / 60.0);
    // Start hooks in a frame without game time, then a frame of one fixed step: the set-up that
    // waits for the first step (towers, abilities, perks) is done.
    void RunStartUp() {
        RunFrames(1, 0.0);
        RunFrames(1, engine::Time::fixedDeltaTime);
    }
    // Runs frames of `frameSeconds` until `seconds` of game time have passed.
    void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    std::filesystem::path dataDir;
};

} // namespace testing_support
