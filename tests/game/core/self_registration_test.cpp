// A manager added by its own file alone: its component type is known by name once the game's types
// are registered, and its static instance goes back to empty with every other game static.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "support/GameTest.hpp"

namespace {

class SelfRegisteredManager : public engine::Component {
    ENGINE_COMPONENT(SelfRegisteredManager)
public:
    static inline engine::Ref<SelfRegisteredManager> instance;

    template <class Ar> void Fields(Ar&) {}
    void Awake() override { instance = this; }

    static void ResetForTests() { instance = nullptr; }
};

} // namespace

static const Zelvorn::GameRegistration kSelfRegisteredManagerRegistration{
    engine::ComponentRegistry::Register<SelfRegisteredManager>};
static const Zelvorn::StaticReset kSelfRegisteredManagerReset{SelfRegisteredManager::ResetForTests};

namespace {

using SelfRegistration = testing_support::GameTest;

TEST_F(SelfRegistration, ANewManagerIsBuiltByNameAndResetWithTheGameStatics) {
    Zelvorn::RegisterGameComponents();
    auto component = engine::ComponentRegistry::Create("SelfRegisteredManager");
    ASSERT_NE(component, nullptr);

    engine::GameObject* obj = engine::CreateObject("manager");
    obj->AddComponent<SelfRegisteredManager>();
    ASSERT_TRUE(SelfRegisteredManager::instance);

    Zelvorn::ResetAllForTests();
    EXPECT_FALSE(SelfRegisteredManager::instance);
    EXPECT_TRUE(obj->GetComponent<SelfRegisteredManager>()); // only the static went back
}

} // namespace
