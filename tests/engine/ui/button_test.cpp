// Buttons tint their target graphic with the colour of their state as the pointer acts on them.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, TheTargetGraphicTakesTheColourOfTheButtonsState) {
    ui::Image* background = ImageItem("Button", {200, 200}, {120, 40});
    ui::Image* icon = ImageItem("Icon", {180, 200}, {20, 20}, &background->gameObject());
    auto* button = background->gameObject().AddComponent<Button>();
    button->targetGraphic = icon; // not the graphic on the button's own object
    button->normalColor = {1, 1, 1, 1};
    button->highlightedColor = {1, 1, 0, 1};
    button->pressedColor = {1, 0, 0, 1};
    button->disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};

    struct Step {
        const char* what;
        glm::vec2 at;
        bool press, release;
        Button::State state;
        glm::vec4 tint;
    };
    const Step steps[] = {
        {"away", {600, 600}, false, false, Button::State::Normal, button->normalColor},
        {"over it", {200, 200}, false, false, Button::State::Highlighted, button->highlightedColor},
        {"pressed", {200, 200}, true, false, Button::State::Pressed, button->pressedColor},
        {"held, dragged off", {600, 600}, false, false, Button::State::Normal, button->normalColor},
        {"held, back over it", {200, 200}, false, false, Button::State::Pressed, button->pressedColor},
        {"released", {200, 200}, false, true, Button::State::Highlighted, button->highlightedColor},
    };
    for (const Step& s : steps) {
        QueueMouse(s.at, s.press, s.release);
        RunFrames(1);
        EXPECT_EQ(button->state(), s.state) << s.what;
        EXPECT_EQ(icon->tint, s.tint) << s.what;
        EXPECT_EQ(background->tint, glm::vec4(1.0f)) << s.what;
    }

    // A group turned off without any pointer event: the next draw shows the button disabled.
    background->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(button->state(), Button::State::Disabled);
    ui_test::Offscreen out(1366, 768);
    out.Draw();
    EXPECT_EQ(icon->tint, button->disabledColor);
}
