// Test fixture for the level core: the game fixture plus resource types
// installed without files, and a minimal level scene of a GameControl and an RscManager.
#pragma once

#include "game/core/GameControl.hpp"
#include "game/core/RscItem.hpp"
#include "game/core/RscManager.hpp"
#include "support/GameTest.hpp"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class LevelTest : public GameTest {
protected:
    // Registers the game components and installs "Gold" and "Mana"; the game reset at the end drops them.
    void SetUp() override;

    // Installs one resource type per name ("Gold", "Mana" by default from SetUp).
    void SetRscTypes(const std::vector<std::string>& names, const std::vector<bool>& enableCarry = {});

    // A controller on its own object in the active scene, configured before its start-up hook and
    // started by one frame of zero length (so no fixed step runs).
    Zelvorn::GameControl* MakeGameControl(const std::function<void(Zelvorn::GameControl&)>& configure = {});
    // A resource manager holding `amounts`, configured and started the same way.
    Zelvorn::RscManager* MakeRscManager(std::vector<int> amounts,
                                        const std::function<void(Zelvorn::RscManager&)>& configure = {});
};

} // namespace testing_support
