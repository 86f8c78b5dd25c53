// A minimal menu built in code: a camera 20 units in front of the strip, a strip of levels (each with
// a frame, a star lock with its chain and label), the star counter, a difficulty panel below the drag
// band and a tutorial picture; with helpers that press, drag and release at world points.
#pragma once

#include "support/GameTest.hpp"

#include "engine/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Difficulty.hpp"
#include "game/menu/MenuLevels.hpp"
#include "game/menu/TotalStars.hpp"
#include "game/menu/UnlockStarsNeeded.hpp"
#include "game/saves/TowerSaveManager.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What the fixture builds.
struct MenuOptions {
    std::vector<int> starsNeeded{0, 0, 0}; // one level per entry
    bool counter = true;
    bool saveManager = true;
    bool panel = true;
    bool tutorial = true;
    std::vector<const char*> buttons{"Easy", "Medium", "Hard"};
};

class MenuTest : public GameTest {
protected:
    static constexpr float kPanelY = -6.3f; // below the drag band

    void TearDown() override {
        GameTest::TearDown();
        std::error_code ec;
        if (!assetsDir.empty()) std::filesystem::remove_all(assetsDir, ec);
    }

    // Builds the menu and runs its first frame.
    void Build(const MenuOptions& o = MenuOptions()) {
        engine::GameObject* cam = engine::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(glm::vec3(0, 0, -20));
        camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 40;

        if (o.saveManager)
            engine::CreateObject("TowerSaveManager")->AddComponent<Zelvorn::TowerSaveManager>();
        if (o.counter) {
            engine::GameObject* total = engine::CreateObject("TotalStars");
            counterText = total->AddComponent<engine::ui::Text>();
            totalStars = total->AddComponent<Zelvorn::TotalStars>();
        }

        engine::GameObject* strip = engine::CreateObject("Strip");
        for (std::size_t i = 0; i < o.starsNeeded.size(); ++i) {
            engine::GameObject* level =
                engine::CreateObject("Level" + std::to_string(i + 1), &strip->transform());
            level->transform().SetLocalPosition(glm::vec3(6.0f * static_cast<float>(i), 0, 0));
            engine::CreateObject("Frame", &level->transform())->AddComponent<engine::SpriteRenderer>();
            auto* lock = level->AddComponent<Zelvorn::UnlockStarsNeeded>();
            lock->starsNeeded = o.starsNeeded[i];
            engine::CreateObject("Chain", &level->transform())->AddComponent<engine::SpriteRenderer>();
            engine::GameObject* label = engine::CreateObject("StarsToUnlockObject", &level->transform());
            engine::CreateObject("Text", &label->transform())->AddComponent<engine::ui::Text>();
            locks.push_back(lock);
        }
        menu = strip->AddComponent<Zelvorn::MenuLevels>();

        if (o.tutorial) {
            tutorial = engine::CreateObject("Tutorial");
            tutorial->transform().SetPosition(glm::vec3(0, -10, -1));
        }
        if (o.panel) {
            panel = engine::CreateObject("Panel");
            panel->transform().SetPosition(glm::vec3(0, kPanelY, 0));
            float x = -3;
            for (const char* name : o.buttons) {
                engine::GameObject* b = engine::CreateObject(name, &panel->transform());
                b->transform().SetLocalPosition(glm::vec3(x, 0, 0));
                x += 3;
                b->AddComponent<engine::SpriteRenderer>();
                b->AddComponent<engine::BoxCollider>()->size = glm::vec3(2.4f, 1.2f, 0.2f);
                auto* d = b->AddComponent<Zelvorn::Difficulty>();
                d->tutorialObject = tutorial;
                buttons.push_back(d);
            }
        }
        RunFrames(1, 0.0);
    }

    // Scenes the buttons can load: empty scene files in a private assets folder.
    void ProvideScenes(std::initializer_list<const char*> names) {
        assetsDir = MakeTempDir("menu-assets");
        std::filesystem::create_directories(assetsDir / "scenes");
        for (const char* n : names)
            std::ofstream(assetsDir / "scenes" / (std::string(n) + ".json")) << "{\"objects\": []}\n";
        engine::Resources::SetAssetsDir(assetsDir.string());
    }

    // A save file of `level` for `wave` on `difficulty`, as the save manager writes it.
    static void WriteSave(int level, int difficulty, int wave, int totalWaves) {
        Zelvorn::GameSaveData data;
        data.levelNumber = level;
        data.difficulty = difficulty;
        data.waveNumber = wave;
        data.totalWaves = totalWaves;
        data.lives = 5;
        const std::string path = Zelvorn::TowerSaveManager::GetSaveFilePath(level, wave, difficulty);
        ASSERT_FALSE(path.empty());
        std::ofstream(path) << data.ToJson();
    }

    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    glm::vec2 ScreenOf(const Zelvorn::Difficulty& button) const {
        return ScreenOf(button.transform().position());
    }

    static void Queue(const std::function<void(engine::InputFrame&)>& change) {
        engine::InputFrame f = engine::Input::NextFrameBase();
        change(f);
        engine::Input::QueueFrame(f);
    }
    // One frame of 0.1 s each (the glide then covers the whole distance in a frame).
    void Press(glm::vec2 at) {
        Queue([&](engine::InputFrame& f) { f.MoveMouse(at).PressMouse(0); });
        RunFrames(1, 0.1);
    }
    void MoveTo(glm::vec2 at) {
        Queue([&](engine::InputFrame& f) { f.MoveMouse(at); });
        RunFrames(1, 0.1);
    }
    void Release() {
        Queue([](engine::InputFrame& f) { f.ReleaseMouse(0); });
        RunFrames(1, 0.1);
    }
    void Click(glm::vec2 at) {
        Press(at);
        Release();
    }
    // A drag from the screen centre by `dx` pixels in `steps` moves, then the release.
    void Drag(float dx, int steps = 4) {
        const glm::vec2 from{683, 384};
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + glm::vec2(dx * static_cast<float>(i) / steps, 0));
        Release();
    }
    // Puts the strip (and its glide target) at `x` as if a drag had left it there.
    void PlaceStrip(float x) {
        glm::vec3 p = menu->transform().position();
        p.x = x;
        menu->transform().SetPosition(p);
        menu->targetPosition.x = x;
    }
    float StripX() const { return menu->transform().position().x; }
    // Pixels of drag that move the strip by `worldX`.
    static float DragPixelsFor(float worldX) { return worldX * 1366.0f / (1.2f * 6.0f); }

    Zelvorn::Difficulty& Button(const std::string& name) {
        for (auto* b : buttons)
            if (b->gameObject().name == name) return *b;
        throw std::runtime_error("no button " + name);
    }

    engine::Camera* camera = nullptr;
    engine::ui::Text* counterText = nullptr;
    Zelvorn::TotalStars* totalStars = nullptr;
    Zelvorn::MenuLevels* menu = nullptr;
    std::vector<Zelvorn::UnlockStarsNeeded*> locks;
    std::vector<Zelvorn::Difficulty*> buttons;
    engine::GameObject* panel = nullptr;
    engine::GameObject* tutorial = nullptr;
    std::filesystem::path assetsDir;
};

} // namespace testing_support
