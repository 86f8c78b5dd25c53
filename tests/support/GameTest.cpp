#include "support/GameTest.hpp"

#include "game/util/GameStatics.hpp"

namespace testing_support {

void GameTest::SetUp() {
    EngineTest::SetUp();
    Zelvorn::ResetAllForTests();
}

// The scene goes first, so that the hooks of its components still find the game statics they use.
void GameTest::TearDown() {
    EngineTest::TearDown();
    Zelvorn::ResetAllForTests();
}

} // namespace testing_support
