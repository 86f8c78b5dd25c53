// UIPerkScreen: browse the perks and buy them. In the perk menu scene it is the whole screen, shown
// from the start; in a level it is a pop-up from the HUD that holds game time frozen while open.
// One item per perk - generated from a template item, or laid out by hand (a perk tree whose items
// name their perk and carry connector lines) - a description panel for the selected perk with its
// price, and a purchase button. Everything it shows comes from the perk manager.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIScreen.hpp"

#include <vector>

namespace Zelvorn {

struct Perk;

class UIPerkScreen : public UIScreen {
    ENGINE_COMPONENT(UIPerkScreen)
public:
    // One perk on the screen: a button on its root object with the perk icon ("Image"), the perk's
    // name ("Text"), a lock marker ("ImageAlt") and a bought highlight ("Highlight") among its
    // direct children.
    struct UIPerkItem : UIButton {
        int linkedPerkIdx = -1;
        int linkedPerkPID = -1; // the perk's prefabID, for the hand-made layout
        engine::Ref<engine::GameObject> connector;
        engine::Ref<engine::GameObject> connectorB;

        UIPerkItem() = default;
        // Names the item's object (and its perk for the hand-made layout); Init finds the parts.
        explicit UIPerkItem(engine::GameObject* obj, int perkPID = -1) : linkedPerkPID(perkPID) {
            rootObj = obj;
        }

        template <class Ar> void Fields(Ar& ar) {
            ar("rootObj", rootObj);
            ar("linkedPerkPID", linkedPerkPID);
        }
        using UIButton::Init; // the button's own set-up, beside the layout overload rather than hidden by it
        void Init(bool customLayout);
    };

    bool customLayout = false;
    std::vector<UIPerkItem> itemList;
    engine::Ref<engine::ui::RectTransform> selectHighlightT;
    engine::Ref<engine::ui::Text> lbPerkCount;
    engine::Ref<engine::ui::Text> lbPerkName;
    engine::Ref<engine::ui::Text> lbPerkDesp;
    engine::Ref<engine::ui::Text> lbPerkUnavailable;
    std::vector<engine::Ref<engine::GameObject>> costItemList; // the first set in the scene
    UIButton buttonPurchase;
    UIButton buttonClose;
    engine::Ref<engine::GameObject> perkItemPrefab; // none: the first item's object
    int selectedIdx = -1;
    float cachedTimeScale = 1;

    // The buttons' objects as the scene names them.
    engine::Ref<engine::GameObject> buttonPurchaseObj;
    engine::Ref<engine::GameObject> buttonCloseObj;

    static inline engine::Ref<UIPerkScreen> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("customLayout", customLayout);
        ar("itemList", itemList);
        ar("selectHighlightT", selectHighlightT);
        ar("lbPerkCount", lbPerkCount);
        ar("lbPerkName", lbPerkName);
        ar("lbPerkDesp", lbPerkDesp);
        ar("lbPerkUnavailable", lbPerkUnavailable);
        ar("costItemList", costItemList);
        ar("buttonPurchase", buttonPurchaseObj);
        ar("buttonClose", buttonCloseObj);
        ar("perkItemPrefab", perkItemPrefab);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void _Show(float duration) override;
    void _Hide(float duration) override;

    static void Show();
    static void Hide();
    static bool UseCustomLayout();
    void SetInstance(); // this screen becomes `instance`, in place of any other

    void OnItem(int idx);
    void OnPurchaseButton();
    void UpdateList();

    static void ResetForTests() { instance.Reset(); }

private:
    void SetupCostItems();
    void SetupCustomItems();
    void SetupGeneratedItems(std::vector<Perk>& perks);
    static glm::vec3 GridOffset(const engine::GameObject& templ, int i);
    Perk* SelectedPerk() const;
    void ShowPurchaseButton(bool show);
    engine::Routine RefreshNextFrame();
};

} // namespace Zelvorn
