// SelectControl: the one selected unit (its range drawn by the range indicator) and the highlighted
// build node. One per level; every operation is static and acts on the instance.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp"          // Fields is instantiated by ENGINE_COMPONENT
#include "game/building/RangeIndicator.hpp" // Required for: the Ref field

namespace Zelvorn {

class BuildPlatform;
class Unit;

class SelectControl : public engine::Component {
    ENGINE_COMPONENT(SelectControl)
public:
    static inline engine::Ref<Unit> selectedUnit;
    static inline engine::Ref<SelectControl> instance;

    engine::Ref<RangeIndicator> rIndicator;
    engine::Ref<engine::GameObject> nIndicator; // highlights a build node
    engine::Ref<engine::Transform> nIndicatorT;
    bool firstFrameComplete = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("rIndicator", rIndicator);
        ar("nIndicator", nIndicator);
    }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    static Unit* GetSelectedUnit() { return selectedUnit.get(); }
    static void SelectUnit(Unit* unit);
    static void RefreshUnit();
    static void ClearUnit();
    static void SelectNode(BuildPlatform* platform, int nodeID);
    static void ClearNode();
    static void ClearAll();

    static void ResetForTests();

private:
    engine::Routine FirstFrame();
};

} // namespace Zelvorn
