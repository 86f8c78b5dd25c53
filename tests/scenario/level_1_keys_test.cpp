// level_1's keys, played as --input key lines: Space calls the next wave, F cycles the speed,
// Escape opens and closes the pause screen, P opens the perk screen and the number keys build the
// build bar's towers - each by pressing its button, so a key does nothing its button could not.
#include "app/InputScript.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/building/TowerManager.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"
#include "scenario/Level1Test.hpp"

#include <functional>
#include <string>

using namespace Zelvorn;

namespace {

class Level1KeysTest : public testing_support::Level1Test {
protected:
    // Loads level_1 and plays `script` (frame-addressed) on it frame by frame, as the binary does.
    void Play(const std::string& script, int frames) {
        std::string error;
        const app::InputScript keys = app::InputScript::Parse(script, error);
        ASSERT_EQ(error, "");
        Load();
        for (int frame = 1; frame <= frames; ++frame) {
            keys.Inject(frame, false);
            RunFrames(1);
        }
    }

    static int TowerCount() {
        const auto* towers = TowerManager::GetActiveTowerList();
        return towers ? static_cast<int>(towers->size()) : 0;
    }
    static std::string SpeedShown() {
        return engine::FindObject("Canvas/ButtonFF/Text")->GetComponent<engine::ui::Text>()->text;
    }
};

} // namespace

TEST_F(Level1KeysTest, EachKeyDoesWhatItsButtonDoes) {
    struct Case {
        const char* name;
        const char* script;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Space calls the first wave early, for a bonus", "frame 5 key Space\n",
         [] {
             EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), 0);
             EXPECT_GT(SpawnManager::GetEarlyCallBonusTotal(), 0);
         }},
        {"F cycles the speed: 2x, 4x, then 1x", "frame 5 key F\nframe 10 key F\n",
         [] {
             EXPECT_EQ(engine::Time::timeScale, 4);
             EXPECT_EQ(SpeedShown(), "4\u00d7");
         }},
        {"a third F is back at 1x", "frame 5 key F\nframe 10 key F\nframe 15 key F\n",
         [] { EXPECT_EQ(engine::Time::timeScale, 1); }},
        {"Escape pauses", "frame 5 key Escape\n",
         [] {
             EXPECT_TRUE(UIPauseScreen::IsActive());
             EXPECT_EQ(engine::Time::timeScale, 0);
         }},
        {"Escape again resumes at the speed it found",
         "frame 5 key F\nframe 10 key Escape\nframe 30 key Escape\n",
         [] {
             EXPECT_FALSE(UIPauseScreen::IsActive());
             EXPECT_EQ(engine::Time::timeScale, 2);
         }},
        {"no key but Escape acts while paused", "frame 5 key Escape\nframe 30 key Space\nframe 35 key F\n",
         [] {
             EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), -1);
             EXPECT_EQ(SpeedShown(), "1\u00d7");
         }},
        {"P opens the perk screen", "frame 5 key P\n",
         [] {
             ASSERT_TRUE(UIPerkScreen::instance);
             EXPECT_TRUE(UIPerkScreen::instance->gameObject().activeSelf());
             EXPECT_EQ(engine::Time::timeScale, 0);
         }},
        // the crossing platform's build point, then 1 for the bar's first tower, a cannon
        {"1 builds the bar's first tower on the chosen point", "frame 10 tap 700 330\nframe 20 key 1\n",
         [] {
             ASSERT_EQ(TowerCount(), 1);
             EXPECT_EQ((*TowerManager::GetActiveTowerList())[0]->unitName, "Cannon");
         }},
        {"a number without a build point builds nothing", "frame 20 key 1\n",
         [] { EXPECT_EQ(TowerCount(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::timeScale = 1;
        ASSERT_NO_FATAL_FAILURE(Play(c.script, 60));
        c.check();
    }
}
