// Every shipped level (each assets/scenes/level_*.json, the kit levels and the hand-written ones
// alike) draws the route from each of its start paths: one indicator per path nothing leads into,
// each with a line of at least two points.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/PathIndicator.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

class LevelRouteIndicatorsTest : public testing_support::LevelTest {};

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(testing_support::SourceAssetsDir() + "/scenes")) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() == ".json" && stem.starts_with("level_")) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(LevelRouteIndicatorsTest, EachStartPathOfEveryLevelHasARouteDrawn) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 4u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(level, &error)) << error;
        RunFrames(3);

        std::set<const Path*> starts, led;
        for (Path* p : engine::FindObjectsOfType<Path>()) {
            starts.insert(p);
            for (const auto& next : p->nextPath) led.insert(next.get());
        }
        for (const Path* p : led) starts.erase(p);

        std::set<const Path*> drawn;
        for (PathIndicator* ind : engine::FindObjectsOfType<PathIndicator>()) {
            ASSERT_TRUE(ind->path && ind->rend);
            EXPECT_GE(ind->rend->positions.size(), 2u) << ind->gameObject().name;
            drawn.insert(ind->path.get());
        }
        EXPECT_EQ(drawn, starts);
        EXPECT_FALSE(log.Contains("PathIndicator"));
    }
}
