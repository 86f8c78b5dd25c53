// The screens of level_1 that stop the game - pause, perk and load screens - opened two at a time
// and closed in either order: the game stays frozen while any of them is open and gets back the
// speed it had before the first one opened once the last one closes, through whichever close button
// or resume the player uses.
#include "scenario/Level1Test.hpp"

#include "engine/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"

#include <functional>
#include <string>

using namespace Zelvorn;

namespace {

struct ScreenOps {
    const char* name;
    std::function<void()> show, hide;
};

const ScreenOps kPause{"pause", [] { UIPauseScreen::Show(); }, [] { UIPauseScreen::Hide(); }};
const ScreenOps kPerk{"perk", [] { UIPerkScreen::Show(); }, [] { UIPerkScreen::Hide(); }};
const ScreenOps kLoad{"load", [] { UILoadScreen::Show(); }, [] { UILoadScreen::Hide(); }};
// The load screen's resume button, which closes it and hands the game back.
const ScreenOps kLoadResume{"load, left by resume", [] { UILoadScreen::Show(); },
                            [] {
                                ASSERT_TRUE(UILoadScreen::instance);
                                UILoadScreen::instance->buttonResume.button->onClick.Invoke();
                            }};

class Level1SharedFreezeTest : public testing_support::Level1Test {};

TEST_F(Level1SharedFreezeTest, TwoScreensOpenTogetherHoldOneFreezeWhicheverClosesFirst) {
    struct Case {
        const ScreenOps& first;
        const ScreenOps& second;
    };
    const Case cases[] = {{kPause, kPerk}, {kPerk, kPause},      {kPause, kLoad},
                          {kLoad, kPerk},  {kPerk, kLoadResume}, {kLoadResume, kPause}};
    for (const Case& c : cases) {
        for (const bool firstClosesFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.first.name) + " then " + c.second.name +
                         (firstClosesFirst ? ", closed in the same order" : ", closed the other way round"));
            Load();
            engine::Time::timeScale = 2;
            c.first.show();
            Settle();
            c.second.show();
            Settle();
            ASSERT_EQ(engine::Time::timeScale, 0);
            (firstClosesFirst ? c.first : c.second).hide();
            Settle();
            EXPECT_EQ(engine::Time::timeScale, 0) << "one screen is still open";
            (firstClosesFirst ? c.second : c.first).hide();
            Settle();
            EXPECT_EQ(engine::Time::timeScale, 2) << "the last screen gives the speed found before the first";
        }
    }
}

TEST_F(Level1SharedFreezeTest, TheLoadScreensResumeAloneGivesBackTheSpeed) {
    Load();
    engine::Time::timeScale = 2;
    kLoadResume.show();
    Settle();
    ASSERT_EQ(engine::Time::timeScale, 0);
    kLoadResume.hide();
    EXPECT_EQ(engine::Time::timeScale, 2);
    EXPECT_FALSE(UILoadScreen::IsShowing());
}

} // namespace
