// Level1Test: the first level as its scene file lays it out, loaded in-process at the 1366 x 768
// reference size, with the pointer helpers the interface scenarios share.
#pragma once

#include "support/LevelTest.hpp"

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

#include <glm/glm.hpp>
#include <string>

namespace testing_support {

class Level1Test : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::Screen::width = 1366;
        engine::Screen::height = 768;
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
        LevelTest::TearDown();
    }

    void Load() {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        RunFrames(3); // every manager has started and the perk manager has begun the level
    }
    // Real time runs while game time may be frozen; 0.4 s covers a fade.
    void Settle() { RunFrames(20, 0.02); }

    static glm::vec2 Centre(const engine::GameObject& o) {
        const auto c = o.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }
    // A press on `o` with the mouse or with a finger, then a few frames for the event system.
    void Press(const engine::GameObject& o, bool touch) {
        const glm::vec2 at = Centre(o);
        if (touch) {
            engine::Input::QueueTap(at);
        } else {
            engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
            engine::Input::QueueClick(at);
        }
        RunFrames(4, 0.02);
    }
    static engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o = engine::FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

} // namespace testing_support
