// Over the field of level_1, a floating text starts on the screen point of the world position it
// names (the text was once placed from the screen's centre, half a screen away); the ability bar
// names its abilities.
#include "scenario/Level1Test.hpp"

#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIOverlayText.hpp"

#include <string>
#include <vector>

using testing_support::Level1Test;

class Level1OverlayTest : public Level1Test {};

TEST_F(Level1OverlayTest, AFloatingTextStartsOverThePointItNames) {
    Load();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(-6, 0, 3), glm::vec3(5, 1, -2)}) {
        SCOPED_TRACE(world.x);
        Zelvorn::UIOverlayText::Show("-5", world);
        RunFrames(1);
        const Zelvorn::UITextOverlayItem& item = Zelvorn::UIOverlayText::instance->overlayItemList.back();
        ASSERT_TRUE(item.IsActive());
        const glm::vec2 expected(camera->WorldToScreenPoint(item.targetPos));
        EXPECT_NEAR(Centre(*item.thisObj).x, expected.x, 2.0f);
        EXPECT_NEAR(Centre(*item.thisObj).y, expected.y, 2.0f);
    }
}

TEST_F(Level1OverlayTest, EveryAbilityButtonShowsItsAbilitysName) {
    Load();
    const std::vector<std::string> names = {"Fire Storm", "Field Repair", "Frost Nova", "Earthquake"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::GameObject& label = Find("Canvas/AbilityButtons/Bar/Button" + std::to_string(i) + "/TextAlt");
        EXPECT_EQ(label.GetComponent<engine::ui::Text>()->text, names[i]);
    }
}
