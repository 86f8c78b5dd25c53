// The player's settings: what nothing stored reads as, choices that survive a restart of the
// process (the preference store read again from its file), stored values that are not offered, and
// the interface size reaching the canvas.
#include "support/GameTest.hpp"

#include "engine/io/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Interface.hpp"
#include "game/core/Palette.hpp"
#include "game/core/PlayerSettings.hpp"

namespace PlayerSettings = Zelvorn::PlayerSettings;
using Zelvorn::Palette;

namespace {

class PlayerSettingsTest : public testing_support::GameTest {
protected:
    // What a new process holds before it reads anything; the store stays on disk.
    static void Restart() {
        PlayerSettings::ResetForTests();
        engine::Prefs::ResetForTests();
        engine::ui::ResetForTests();
    }
};

TEST_F(PlayerSettingsTest, NothingStoredReadsAsTheStandardInterface) {
    EXPECT_EQ(PlayerSettings::InterfaceSize(), 1.0f);
    EXPECT_FALSE(PlayerSettings::ColourSafe());
    EXPECT_TRUE(PlayerSettings::DamageNumbers());
    EXPECT_EQ(&Palette::Current(), &Palette::Standard());
}

TEST_F(PlayerSettingsTest, ChoicesSurviveARestartAndTheSizeReachesTheCanvas) {
    PlayerSettings::SetInterfaceSize(1.5f);
    PlayerSettings::SetColourSafe(true);
    PlayerSettings::SetDamageNumbers(false);
    EXPECT_EQ(engine::ui::Canvas::InterfaceScale(), 1.5f);

    Restart();
    EXPECT_EQ(engine::ui::Canvas::InterfaceScale(), 1.0f) << "a new process starts at 1x until it loads";
    PlayerSettings::Load();
    EXPECT_EQ(engine::ui::Canvas::InterfaceScale(), 1.5f);
    EXPECT_EQ(PlayerSettings::InterfaceSize(), 1.5f);
    EXPECT_TRUE(PlayerSettings::ColourSafe());
    EXPECT_FALSE(PlayerSettings::DamageNumbers());
    EXPECT_EQ(&Palette::Current(), &Palette::ColourSafe());
}

TEST_F(PlayerSettingsTest, AStoredSizeThatIsNotOfferedReadsAsTheNearestOffered) {
    struct Case {
        float stored;
        float read;
    };
    const Case cases[] = {{1.4f, 1.5f}, {1.2f, 1.25f}, {0.2f, 1.0f}, {9.0f, 1.5f}, {-3.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetFloat(PlayerSettings::kInterfaceSizeKey, c.stored);
        Restart();
        PlayerSettings::Load();
        EXPECT_EQ(PlayerSettings::InterfaceSize(), c.read);
        EXPECT_EQ(engine::ui::Canvas::InterfaceScale(), c.read);
    }
    engine::Prefs::SetString(PlayerSettings::kInterfaceSizeKey, "large");
    Restart();
    EXPECT_EQ(PlayerSettings::InterfaceSize(), 1.0f) << "not a number";
}

} // namespace
