// Interfaces authored as scene JSON: every field reads and writes back, references between items
// resolve, and a copy of an item points at its own parts.
#include "engine/ui/UiTestKit.hpp"

#include "engine/io/SceneIO.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

// References are paths of object names starting at the root object. The button deliberately points
// at the Image of its child Icon although Spawn has an Image too, so a reference that fell back to
// the object's own graphic would be noticed.
const char* hudScene = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "RectTransform"},
                                 {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
   "children": [
     {"name": "Spawn", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 10], "sizeDelta": [120, 40]},
        {"type": "Image", "color": "#203040", "sprite": "button", "imageType": 0},
        {"type": "Button", "targetGraphic": {"ref": "HUD/Spawn/Icon"}, "pressedColor": "#ff0000ff"}],
      "children": [
        {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]},
                                        {"type": "Image", "raycastTarget": false}]},
        {"name": "Label", "components": [{"type": "RectTransform"},
                                         {"type": "Text", "text": "<color=#ff9632ff>Go</color>", "fontSize": 20,
                                          "alignment": 4, "wrap": false}]}]},
     {"name": "Timer", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 10]},
        {"type": "Slider", "fillRect": {"ref": "HUD/Timer/Fill"}, "maxValue": 30, "wholeNumbers": true, "value": 12}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
     {"name": "Row", "components": [{"type": "RectTransform"},
        {"type": "HorizontalLayoutGroup", "spacing": 4, "padding": {"left": 2, "top": 3}, "childAlignment": 4}]},
     {"name": "Events", "components": [{"type": "EventSystem"}]}]}]})";

} // namespace

class SceneAuthoringTest : public UiTest {
protected:
    // Activating the built scene makes it the one that the tests search by path and that
    // GetActiveScene later hands to the writer.
    void LoadHud() { detail::ActivateScene(SceneIO::BuildScene(Json::parse(hudScene), "Hud", "hud.json")); }
};

TEST_F(SceneAuthoringTest, AnInterfaceReadsFromSceneJsonWithItsReferences) {
    LoadHud();
    GameObject* spawn = FindObject("HUD/Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(FindObject("HUD")->GetComponent<Canvas>()->sortingOrder, 2);
    EXPECT_FALSE(FindObject("HUD")->GetComponent<CanvasGroup>()->blocksRaycasts);
    // Corner 2 is the top right. Spawn has anchors and pivot at the bottom-left corner, so it ends
    // at 10 + 120 = 130 and 10 + 40 = 50.
    EXPECT_EQ(spawn->GetComponent<RectTransform>()->GetWorldCorners()[2], glm::vec3(130, 50, 0));
    EXPECT_EQ(spawn->GetComponent<Image>()->sprite, "button");
    auto* button = spawn->GetComponent<Button>();
    // The target must be the child's Image, not the one on Spawn itself.
    EXPECT_EQ(button->target(), FindObject("HUD/Spawn/Icon")->GetComponent<Image>());
    EXPECT_EQ(button->pressedColor, glm::vec4(1, 0, 0, 1));
    auto* label = FindObject("HUD/Spawn/Label")->GetComponent<Text>();
    // The scene stores the alignment as a number, and 4 has to read as MiddleCenter; the same
    // holds for the row's childAlignment below.
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->wrap);
    auto* slider = FindObject("HUD/Timer")->GetComponent<Slider>();
    // 12 is whole and within the maxValue of 30, so neither rounding nor clamping may alter it on
    // load.
    EXPECT_FLOAT_EQ(slider->value(), 12);
    EXPECT_EQ(slider->fillRect.get(), FindObject("HUD/Timer/Fill")->GetComponent<RectTransform>());
    auto* row = FindObject("HUD/Row")->GetComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(row->padding.top, 3);
    EXPECT_EQ(row->childAlignment, TextAnchor::MiddleCenter);

    // Written back, the tree reads the same.
    Json written = SceneIO::WriteScene(SceneManager::GetActiveScene());
    // Two written forms are compared, not two live scenes: the first output is built again and
    // written again. The rebuilt scene is never activated, so the loaded one stays the active
    // scene.
    EXPECT_EQ(SceneIO::WriteScene(*SceneIO::BuildScene(written, "Again", "again.json")), written);
}

TEST_F(SceneAuthoringTest, ACopiedButtonTintsItsOwnIconAndClicksOnItsOwn) {
    LoadHud();
    // The scene file turns blocksRaycasts off for the whole HUD, and the click below has to reach
    // a button, so it is switched on before copying.
    FindObject("HUD")->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    GameObject* spawn = FindObject("HUD/Spawn");
    GameObject* copy = Instantiate(*spawn, spawn->transform().parent());
    // This moves the copy to (300, 10)-(420, 50), clear of the original at (10, 10)-(130, 50), so
    // that a click can fall on just one of them.
    copy->GetComponent<RectTransform>()->anchoredPosition = {300, 10};
    auto* copied = copy->GetComponent<Button>();
    // Find searches under the copy, which makes this the copied Icon; a reference left on the
    // source's Icon would fail.
    EXPECT_EQ(copied->target(), copy->transform().Find("Icon")->gameObject().GetComponent<Image>());

    int originalClicks = 0, copyClicks = 0;
    // Both listeners are added after copying, so neither button starts with a listener taken over
    // from the other.
    spawn->GetComponent<Button>()->onClick.AddListener([&] { ++originalClicks; });
    copied->onClick.AddListener([&] { ++copyClicks; });
    // (350, 30) lies inside the copy and outside the original.
    Input::QueueClick({350, 30});
    RunFrames(2);
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
}
