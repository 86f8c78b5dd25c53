// Star rating: the stars of a level from its save files, the pictures and the counter built from
// them, the locks that read the counter, and the set-up problems each part reports.
#include "MenuFixture.hpp"

#include "engine/Log.hpp"
#include "game/core/GameSettings.hpp"
#include "game/menu/Stars.hpp"

#include <array>

using engine::LogCapture;
using testing_support::MenuTest;
using Zelvorn::GameSettings;
using Zelvorn::Stars;

// The tests combine save files on disk, a Stars object built by hand, and the counter and locks
// that the base fixture's Build makes. Save files must be written before the first frame, because
// the pictures and the counter are worked out from them then.
class StarsTest : public MenuTest {
protected:
    // A Stars object with one row per level, each row holding the three named star sprites.
    Stars* MakeStars(int levels, int levelWithoutSprites = 0) {
        // Rows are named from "Level1" upwards. The level number in levelWithoutSprites also
        // counts from 1, so its default of 0 matches no row and every star gets a renderer. Stars
        // is added last, when the children it looks for already exist.
        engine::GameObject* obj = engine::CreateObject("Stars");
        for (int i = 0; i < levels; ++i) {
            engine::GameObject* row =
                engine::CreateObject("Level" + std::to_string(i + 1), &obj->transform());
            for (const char* n : {"star 1", "star 2", "star 3"}) {
                engine::GameObject* star = engine::CreateObject(n, &row->transform());
                if (i + 1 != levelWithoutSprites) star->AddComponent<engine::SpriteRenderer>();
            }
        }
        return obj->AddComponent<Stars>();
    }
    // Takes a level number from 1 and reads child level - 1. It dereferences each star and its
    // renderer without a check, so it may be used only on a row with all three names and sprites.
    static std::array<bool, 3> Shown(const Stars& stars, int level) {
        engine::Transform* row = stars.transform().GetChild(level - 1);
        std::array<bool, 3> out{};
        for (int s = 0; s < 3; ++s)
            out[s] = row->Find("star " + std::to_string(s + 1))
                         ->gameObject()
                         .GetComponent<engine::SpriteRenderer>()
                         ->enabled();
        return out;
    }
};

// A difficulty counts only where the level was won: the file written after its last wave, which
// exists only once every wave is cleared with life left. Reaching the last wave, and losing in it,
// earns nothing (these cases once gave a star for the file of the last wave itself).
TEST_F(StarsTest, EachLevelEarnsAStarPerDifficultyWonAndTheCounterSumsThem) {
    // One save file of level 1: the wave it was written for and the number of waves the level has.
    // A win shows as wave = total + 1.
    struct Save {
        int difficulty, wave, total;
    };
    struct Case {
        const char* what;
        std::vector<Save> level1;
        int stars;
    };
    // The lists build on each other: files for waves 2 to 10 of 10, then the file for wave 11 that
    // marks the win, then a Hard file for wave 4, which adds nothing.
    std::vector<Save> easyToLast;
    for (int w = 2; w <= 10; ++w) easyToLast.push_back({1, w, 10});
    std::vector<Save> easyWon = easyToLast;
    easyWon.push_back({1, 11, 10});
    std::vector<Save> easyWonAndHard4 = easyWon;
    easyWonAndHard4.push_back({3, 4, 10});
    // The expected numbers show that the harder win sets the rating by itself: Medium alone gives
    // 2 and Hard alone gives 3, with no Easy files needed. In the last case wave 13 of 12 wins
    // Medium, while the Hard file for wave 5 wins nothing.
    const Case cases[] = {
        {"no files at all", {}, 0},
        {"Easy 2 to 10 of 10 waves: lost in the last wave", easyToLast, 0},
        {"Easy 2 to 11 of 10 waves: won", easyWon, 1},
        {"Easy won and Hard only wave 4", easyWonAndHard4, 1},
        {"only wave 11 on Hard", {{3, 11, 10}}, 3},
        {"Medium's last wave on a level without Hard files", {{2, 10, 10}}, 0},
        {"Medium won on a level without Hard files", {{2, 11, 10}}, 2},
        {"Medium 13 of 12 waves and a Hard file saying 12", {{2, 13, 12}, {3, 5, 12}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty scene and an empty save directory, since files left by
        // the case before would add stars. The two fixture lists outlive the scene, so they are
        // emptied of pointers into the old one.
        engine::SceneManager::CreateScene("Menu");
        std::filesystem::remove_all(Zelvorn::TowerSaveManager::SaveDirectory());
        for (const Save& s : c.level1) WriteSave(1, s.difficulty, s.wave, s.total);
        WriteSave(2, 1, 31, 30); // level 2: Easy won, 30 waves
        locks.clear();
        buttons.clear();
        // Level 2 always adds one star, so the counter reads c.stars + 1. The thresholds 2 and 4
        // are met exactly: an Easy win gives 2 and opens the second lock, Medium gives 3 and
        // leaves the third shut, Hard gives 4 and opens it.
        Build({.starsNeeded = {0, 2, 4}});
        Stars* stars = MakeStars(3);
        RunFrames(1, 0.0);

        EXPECT_EQ(Stars::GetStarsForLevel(1), c.stars);
        // Pictures fill from the left: a rating of 2 expects the first two shown and the third
        // not.
        const std::array<bool, 3> expected{c.stars >= 1, c.stars >= 2, c.stars >= 3};
        EXPECT_EQ(Shown(*stars, 1), expected);
        EXPECT_EQ(Shown(*stars, 2), (std::array<bool, 3>{true, false, false}));
        EXPECT_EQ(Shown(*stars, 3), (std::array<bool, 3>{false, false, false}));
        EXPECT_EQ(counterText->text, std::to_string(c.stars + 1));
        EXPECT_TRUE(locks[0]->IsUnlocked());
        EXPECT_EQ(locks[1]->IsUnlocked(), c.stars + 1 >= 2);
        EXPECT_EQ(locks[2]->IsUnlocked(), c.stars + 1 >= 4);
    }
}

TEST_F(StarsTest, ACounterThatDoesNotReadAsANumberLocksEveryLevelThatNeedsStars) {
    Build({.starsNeeded = {0, 1, 5}});
    // "3 stars" must not be read as 3, and 99999999999 does not fit a 32-bit int. Either one taken
    // as a number would open the level that needs one star. The level that needs none stays open
    // whatever the text.
    for (const char* text : {"many", "", "3 stars", "99999999999"}) {
        SCOPED_TRACE(text);
        counterText->text = text;
        RunFrames(1, 0.1);
        EXPECT_TRUE(locks[0]->IsUnlocked());
        EXPECT_FALSE(locks[1]->IsUnlocked());
        EXPECT_FALSE(locks[2]->IsUnlocked());
        EXPECT_TRUE(locks[2]->chainSprite->enabled());
    }
}

TEST_F(StarsTest, AskingAboutADifficultyLeavesTheRunsDifficultyAsItWas) {
    // WriteSave takes level, difficulty, wave, total, while IsDifficultyCompleted takes level,
    // wave, difficulty. The run's difficulty is set to 2, which is neither of the two asked about,
    // so a value left behind by a query would show.
    WriteSave(1, 1, 4, 10);
    GameSettings::Difficulty = 2;
    EXPECT_TRUE(Stars::IsDifficultyCompleted(1, 4, 1));
    EXPECT_FALSE(Stars::IsDifficultyCompleted(1, 4, 3));
    EXPECT_TRUE(Zelvorn::TotalStars::IsDifficultyCompleted(1, 4, 1));
    EXPECT_EQ(GameSettings::Difficulty, 2);
}

TEST_F(StarsTest, TheLockLabelShowsTheStarsItNeeds) {
    Build({.starsNeeded = {0, 7}});
    EXPECT_EQ(locks[1]
                  ->starsToUnlockObject->transform()
                  .Find("Text")
                  ->gameObject()
                  .GetComponent<engine::ui::Text>()
                  ->text,
              "7");
}

// Four broken set-ups run one after another. Each has its own LogCapture, opened before the frame
// that reports the problem, so a message from one block cannot satisfy the next.
TEST_F(StarsTest, MissingPartsAreLoggedAndTheRestKeepsWorking) {
    {
        LogCapture log;
        Build({.saveManager = false});
        MakeStars(1);
        RunFrames(1, 0.0);
        EXPECT_TRUE(
            log.Contains("Stars: TowerSaveManager not found in the scene! The star system will not work."));
        EXPECT_TRUE(log.Contains(
            "TotalStars: TowerSaveManager not found in the scene! The star system will not work."));
    }
    {
        engine::SceneManager::CreateScene("Menu");
        std::filesystem::remove_all(Zelvorn::TowerSaveManager::SaveDirectory());
        WriteSave(2, 3, 11, 10); // Hard won
        LogCapture log;
        locks.clear();
        Build({.starsNeeded = {0, 0, 0}});
        Stars* stars = MakeStars(3, 2); // level 2's stars without sprites
        // The name look-up is case-sensitive: "Star 3" breaks level 1, while level 2 has the right
        // names but no renderers. Both are prepared before the frame in which Stars searches for
        // them.
        stars->transform().GetChild(0)->Find("star 3")->gameObject().name = "Star 3";
        RunFrames(1, 0.0);
        EXPECT_TRUE(log.Contains(
            "Stars not found for level 1. Make sure they are named 'star 1', 'star 2', and 'star 3'."));
        EXPECT_TRUE(log.Contains("Sprite renderers not found for stars in level 2."));
        // Level 3 is the one row with all its parts here, so it is the one that Shown can read. It
        // also proves that the two broken rows do not stop the others from being handled.
        EXPECT_EQ(Shown(*stars, 3), (std::array<bool, 3>{false, false, false}));
        EXPECT_EQ(counterText->text, "3") << "a level whose pictures are broken still counts";
    }
    {
        engine::SceneManager::CreateScene("Menu");
        LogCapture log;
        // This scene is put together without Build so that the counter has no text component and
        // the level has neither of the children its lock looks for.
        engine::CreateObject("TowerSaveManager")->AddComponent<Zelvorn::TowerSaveManager>();
        engine::CreateObject("Counter")->AddComponent<Zelvorn::TotalStars>();
        engine::GameObject* level = engine::CreateObject("Level");
        auto* lock = level->AddComponent<Zelvorn::UnlockStarsNeeded>();
        RunFrames(1, 0.0);
        EXPECT_TRUE(log.Contains("TotalStars: no text component"));
        EXPECT_TRUE(log.Contains("UnlockStarsNeeded: 'Chain' child object not found!"));
        EXPECT_TRUE(log.Contains("UnlockStarsNeeded: 'StarsToUnlockObject' child object not found!"));
        EXPECT_FALSE(lock->chainSprite);
    }
    {
        engine::SceneManager::CreateScene("Menu");
        LogCapture log;
        auto* lock = engine::CreateObject("Level")->AddComponent<Zelvorn::UnlockStarsNeeded>();
        RunFrames(1, 0.0);
        EXPECT_TRUE(log.Contains("UnlockStarsNeeded: TotalStars script not found in the scene!"));
        // A lock with no counter to read stays shut.
        EXPECT_FALSE(lock->IsUnlocked());
    }
}
