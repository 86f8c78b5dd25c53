/*
 * Builds a minimal level for tests. SetUp installs two resource types after the base fixture's
 * reset; a test then adds a controller or a resource manager, each configured before its object
 * receives it and started by a frame of zero length.
 */
#include "support/LevelTest.hpp"

#include "game/core/Rsc_DB.hpp"
#include "game/util/GameRegistration.hpp"

#include <memory>

namespace testing_support {

void LevelTest::SetUp() {
    GameTest::SetUp();
    Zelvorn::RegisterGameComponents();
    SetRscTypes({"Gold", "Mana"});
}

void LevelTest::SetRscTypes(const std::vector<std::string>& names, const std::vector<bool>& enableCarry) {
    std::vector<Zelvorn::RscItem> types;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Zelvorn::RscItem item;
        item.name = names[i];
        item.icon = names[i] + "Icon";
        // Types beyond the end of enableCarry keep the item's default: Gold and Mana with {true}
        // set the flag on Gold alone.
        if (i < enableCarry.size()) item.enableCarry = enableCarry[i];
        types.push_back(item);
    }
    Zelvorn::Rsc_DB::SetForTests(std::move(types));
}

namespace {

// AddComponent runs the start-up hook at once, so settings go in before the component is added.
template <class T> T* AddConfigured(const char* name, const std::function<void(T&)>& configure) {
    auto component = std::make_unique<T>();
    if (configure) configure(*component);
    return static_cast<T*>(engine::CreateObject(name)->AddComponent(std::move(component)));
}

} // namespace

Zelvorn::GameControl* LevelTest::MakeGameControl(
    const std::function<void(Zelvorn::GameControl&)>& configure) {
    // T is deduced from the std::function; the lambda in MakeRscManager allows no deduction, so T
    // is named there.
    auto* gc = AddConfigured("GameControl", configure);
    RunFrames(1, 0.0);
    return gc;
}

Zelvorn::RscManager* LevelTest::MakeRscManager(std::vector<int> amounts,
                                               const std::function<void(Zelvorn::RscManager&)>& configure) {
    auto* rm = AddConfigured<Zelvorn::RscManager>("RscManager", [&](Zelvorn::RscManager& m) {
        // The amounts go in first, so configure sees them and can replace them.
        m.rscList = amounts;
        if (configure) configure(m);
    });
    RunFrames(1, 0.0);
    return rm;
}

} // namespace testing_support
