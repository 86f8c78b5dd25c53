// Test fixture for game code: the engine fixture plus every game static reset at both ends, so no
// manager, subscriber or database survives from one test into the next.
#pragma once

#include "support/EngineTest.hpp"

namespace testing_support {

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testing_support
