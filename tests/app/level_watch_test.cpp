// The summary's level fields follow the controller, and keep its outcome after the level is gone.
#include "app/Summary.hpp"
#include "engine/core/World.hpp"
#include "support/LevelTest.hpp"

using Zelvorn::GameControl;

class LevelWatchTest : public testing_support::LevelTest {
protected:
    app::Summary Read() {
        watch.Observe();
        app::Summary s;
        watch.Fill(s);
        return s;
    }
    app::LevelWatch watch;
};

TEST_F(LevelWatchTest, WithoutALevelTheFieldsStayUnknown) {
    auto s = Read();
    EXPECT_EQ(s.result, "-");
    EXPECT_EQ(s.life, "-");
}

TEST_F(LevelWatchTest, ARunningLevelThenItsLossAreReported) {
    MakeGameControl([](GameControl& gc) { gc.life = 12; });
    auto s = Read();
    EXPECT_EQ(s.result, "running");
    EXPECT_EQ(s.life, "12");

    GameControl::LostLife(50);
    s = Read();
    EXPECT_EQ(s.result, "lost");
    EXPECT_EQ(s.life, "0");
}

TEST_F(LevelWatchTest, AWonLevelStaysWonAfterItsControllerIsGone) {
    GameControl* gc = MakeGameControl([](GameControl& c) { c.life = 3; });
    GameControl::EndGame();
    Read();
    engine::Destroy(&gc->gameObject());
    RunFrames(1, 0.0);
    ASSERT_FALSE(GameControl::instance);
    auto s = Read();
    EXPECT_EQ(s.result, "won");
    EXPECT_EQ(s.life, "3");
}
