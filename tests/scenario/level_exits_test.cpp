// The end screens' exits of every authored level: "Main Menu" opens the menu; "Continue" opens level 2
// after level 1, whose win earns the star level 2 needs, and the menu after the others, whose next
// levels need more stars than a win of each level before gives (the menu keeps their locks).
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"

#include <string>

using namespace Zelvorn;

namespace {

class LevelExitsTest : public testing_support::LevelTest {
protected:
    // The scene open after `level` was loaded and `leave` ran on it.
    std::string SceneAfter(const std::string& level, void (*leave)()) {
        std::string error;
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(level, &error)) << error;
        RunFrames(2);
        leave();
        RunFrames(2);
        return engine::SceneManager::GetActiveScene().name();
    }
};

} // namespace

TEST_F(LevelExitsTest, MainMenuOpensTheMenuAndContinueTheNextLevel) {
    struct Case {
        const char* level;
        const char* next;
    } cases[] = {{"level_1", "level_2"},
                 {"level_2", "Menu"},
                 {"level_3", "Menu"},
                 {"level_4", "Menu"},
                 {"level_5", "Menu"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneAfter(c.level, GameControl::MainMenu), "Menu") << c.level;
        EXPECT_EQ(SceneAfter(c.level, GameControl::NextLevel), c.next) << c.level;
    }
    EXPECT_EQ(SceneAfter("level_endless", GameControl::MainMenu), "Menu");
}
