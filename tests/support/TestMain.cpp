// Entry point of the engine test program: registers the engine's component types and quiets the
// console log. Game, scenario and app tests have GameTestMain.cpp instead.
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineComponents();
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
