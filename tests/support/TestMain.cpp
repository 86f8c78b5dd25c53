// Entry point of every test program: registers the component types and quiets the console log.
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/GameComponents.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
