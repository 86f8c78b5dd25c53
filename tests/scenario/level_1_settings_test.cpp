// The settings screen of level_1 and of the menu, pressed through the event system: the interface
// size grows every button and text by its factor (and the field read-outs still sit on their
// points), the colour-safe palette recolours range rings and hit-point bars, and the damage-number
// switch reaches the floating texts.
#include "scenario/Level1Test.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Palette.hpp"
#include "game/core/PlayerSettings.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIOverlayHP.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UISettingsScreen.hpp"
#include "game/units/UnitTower.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

class Level1SettingsTest : public testing_support::Level1Test {
protected:
    // The level's settings screen, opened from the pause screen's Settings button.
    void OpenSettings(bool touch) {
        UIPauseScreen::Show();
        Settle();
        Press(Find("Canvas/PauseScreen/Panel/Settings"), touch);
        Settle();
        ASSERT_TRUE(UISettingsScreen::IsActive());
    }
    void Choose(const std::string& row, const std::string& option, bool touch) {
        Press(Find("Canvas/SettingsScreen/Panel/" + row + "/" + option), touch);
        Settle();
    }
    static glm::vec2 SizeOf(const std::string& path) {
        const auto c = Find(path).GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return glm::vec2(c[2] - c[0]);
    }
    UnitTower* BuildCannon() {
        UnitTower* prefab = TowerManager::GetBuildableList()->at(0).get();
        UnitTower* tower = TowerManager::BuildTower(
            *prefab, engine::FindObject("Maze")->GetComponent<BuildPlatform>(), 10, false);
        RunSeconds(5); // built
        return tower;
    }
};

} // namespace

// Each size the settings offer makes the HUD's buttons and texts that many times larger on the
// screen, by mouse and by touch, and keeps them in their corners on screen.
TEST_F(Level1SettingsTest, TheInterfaceSizeScalesButtonRectanglesAndTextsByItsFactor) {
    const std::vector<std::string> items = {"Canvas/ButtonPause", "Canvas/ButtonSpawn",
                                            "Canvas/AbilityButtons/Bar/Button0", "Canvas/Wave",
                                            "Canvas/PauseScreen/Panel/Settings"};
    struct Case {
        const char* option;
        float factor;
    };
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        Load();
        OpenSettings(touch);
        std::vector<glm::vec2> at1;
        for (const std::string& path : items) at1.push_back(SizeOf(path));
        EXPECT_GE(at1[0].x, 48) << "a finger's width at 1x";
        for (const Case& c : {Case{"Size150", 1.5f}, Case{"Size125", 1.25f}, Case{"Size100", 1.0f}}) {
            SCOPED_TRACE(c.option);
            Choose("Size", c.option, touch);
            EXPECT_EQ(PlayerSettings::InterfaceSize(), c.factor);
            for (std::size_t i = 0; i < items.size(); ++i) {
                EXPECT_NEAR(SizeOf(items[i]).x, at1[i].x * c.factor, 0.5f) << items[i];
                EXPECT_NEAR(SizeOf(items[i]).y, at1[i].y * c.factor, 0.5f) << items[i];
            }
            const auto pause =
                Find("Canvas/ButtonPause").GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
            EXPECT_NEAR(pause[2].x, 1366 - 16 * c.factor, 0.5f) << "still in the top-right corner";
            EXPECT_NEAR(pause[2].y, 768 - 12 * c.factor, 0.5f);
            // the chosen size is marked by its frame and a tick, not by colour alone
            engine::GameObject& chosen = Find("Canvas/SettingsScreen/Panel/Size/" + std::string(c.option));
            EXPECT_TRUE(Find("Canvas/SettingsScreen/Panel/Size/" + std::string(c.option) + "/Highlight")
                            .activeSelf());
            EXPECT_EQ(ChildComponent<engine::ui::Text>(chosen, "Text")->text.rfind("\u2713", 0), 0u);
        }
    }
}

// Floating texts and hit-point bars are placed from screen points: at 1.5x they still sit on the
// point they name rather than half a screen off.
TEST_F(Level1SettingsTest, AtTheLargestSizeFieldReadOutsStillSitOnTheirPoints) {
    PlayerSettings::SetInterfaceSize(1.5f);
    Load();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 world(-3, 0, 2);
    UIOverlayText::Show("-5", world);
    RunFrames(1);
    const UITextOverlayItem& item = UIOverlayText::instance->overlayItemList.back();
    ASSERT_TRUE(item.IsActive());
    const glm::vec2 expected(camera->WorldToScreenPoint(item.targetPos));
    EXPECT_NEAR(Centre(*item.thisObj).x, expected.x, 2.0f);
    EXPECT_NEAR(Centre(*item.thisObj).y, expected.y, 2.0f);
}

// The colour-safe palette, chosen on the settings screen, recolours the range ring of a selected
// tower and the hit-point bar over a hurt unit; the standard one brings the old colours back.
TEST_F(Level1SettingsTest, ThePaletteSettingChangesRingAndBarColours) {
    Load();
    UnitTower* tower = BuildCannon();
    ASSERT_NE(tower, nullptr);
    tower->hp = tower->GetFullHP() / 2; // a hurt unit shows its bar
    auto ringColour = [&] {
        SelectControl::SelectUnit(tower);
        RunFrames(1);
        auto* line = Find("RangeIndicator").GetComponent<engine::LineRenderer>();
        return line->material.color;
    };
    auto barColour = [&] {
        for (const UIHPOverlayItem& item : engine::FindObjectOfType<UIOverlayHP>()->overlayItemList)
            if (item.unit.get() == tower && item.slider && item.slider->fillRect)
                return item.slider->fillRect->gameObject().GetComponent<engine::ui::Image>()->color;
        ADD_FAILURE() << "no bar over the tower";
        return glm::vec4(0.0f);
    };
    ::Zelvorn::Zelvorn::OnNewUnit(*tower);
    RunFrames(1);
    EXPECT_EQ(ringColour(), Palette::Standard().rangeRing);
    EXPECT_EQ(barColour(), Palette::Standard().hpBar);

    for (const bool colourSafe : {true, false}) {
        SCOPED_TRACE(colourSafe ? "colour-safe" : "standard");
        SelectControl::ClearUnit();
        OpenSettings(false);
        Choose("Palette", colourSafe ? "ColourSafe" : "Standard", false);
        Press(Find("Canvas/SettingsScreen/Panel/Close"), false);
        UIPauseScreen::Hide();
        Settle();
        const Palette& palette = colourSafe ? Palette::ColourSafe() : Palette::Standard();
        EXPECT_EQ(ringColour(), palette.rangeRing);
        EXPECT_EQ(barColour(), palette.hpBar);
    }
}

// Turned off on the settings screen, the hit numbers of a level in play show no more.
TEST_F(Level1SettingsTest, DamageNumbersTurnedOffShowNoHitTexts) {
    Load();
    OpenSettings(true);
    Choose("DamageNumbers", "Off", true);
    EXPECT_FALSE(PlayerSettings::DamageNumbers());
    ::Zelvorn::Zelvorn::TextOverlay("12", glm::vec3(0.0f));
    for (const UITextOverlayItem& item : UIOverlayText::instance->overlayItemList)
        EXPECT_FALSE(item.IsActive());
    Choose("DamageNumbers", "On", true);
    ::Zelvorn::Zelvorn::TextOverlay("12", glm::vec3(0.0f));
    EXPECT_TRUE(UIOverlayText::instance->overlayItemList.at(0).IsActive());
}

// The menu has the same screen behind its Settings button.
TEST_F(Level1SettingsTest, TheMenuOpensTheSettingsFromItsButton) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu", &error)) << error;
    RunFrames(3);
    EXPECT_FALSE(UISettingsScreen::IsActive());
    Press(Find("Canvas/Settings"), false);
    Settle();
    ASSERT_TRUE(UISettingsScreen::IsActive());
    const glm::vec2 before = SizeOf("Canvas/Settings");
    Press(Find("Canvas/SettingsScreen/Panel/Size/Size125"), false);
    EXPECT_NEAR(SizeOf("Canvas/Settings").x, before.x * 1.25f, 0.5f);
    Press(Find("Canvas/SettingsScreen/Panel/Close"), false);
    Settle();
    EXPECT_FALSE(UISettingsScreen::IsActive());
    EXPECT_EQ(PlayerSettings::InterfaceSize(), 1.25f);
}
