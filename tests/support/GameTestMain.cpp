// Entry point of the game, scenario and app test programs: registers the engine's and the game's
// component types and quiets the console log.
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/util/GameRegistration.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
