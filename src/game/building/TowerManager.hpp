// TowerManager: the level's tower controller - the buildable templates and their preview copies,
// build points from the pointer, drag and drop, building on platform nodes or freely on terrain,
// the standing and support tower lists, per-type counts against their limits, and instance ids.
// Choices: a refused drop destroys the dragged copy and spends nothing; the range query over
// towers walks the active list in registration order; a tower offered already is not added to the
// buildable list a second time (one warning naming it).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/building/SelectInfo.hpp"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Zelvorn {

class BuildPlatform;
class Unit;
class UnitTower;

class TowerManager : public engine::Component {
    ENGINE_COMPONENT(TowerManager)
public:
    static inline engine::Ref<TowerManager> instance;

    float gridSize = 1;
    bool autoAdjustTextureToGrid = true;
    std::vector<int> unavailablePrefabIDList;
    std::vector<int> greyedOutPrefabIDList;
    std::vector<engine::Ref<UnitTower>> buildableList; // templates, in button order
    std::vector<engine::Ref<UnitTower>> sampleList;    // preview copies, same order
    std::vector<engine::Ref<UnitTower>> activeTowerList;
    std::vector<engine::Ref<UnitTower>> supportTowerList;

    int towerCounter = 0; // next instance id
    std::vector<int> towerCounterTypeID;
    std::vector<int> towerCounterList; // standing towers per type, parallel to towerCounterTypeID

    // drag and drop
    glm::vec3 lastDnDCursorPos{0.0f};
    glm::vec3 dndOffset{0.0f};
    engine::Ref<UnitTower> dndTower;

    bool freeFormMode = false;
    bool raycastForTerrain = true;
    int activeSampleTowerIdx = -1;

    static inline int dndInstanceID = 0;
    static inline std::shared_ptr<SelectInfo> sInfo;
    static inline float dndCooldown = -1; // real time of the last drag start or drop
    static inline int mask = 0, maskPlatform = 0, maskTerrain = 0;
    static inline int lastSelectID = -1;

    template <class Ar> void Fields(Ar& ar) {
        ar("gridSize", gridSize);
        ar("autoAdjustTextureToGrid", autoAdjustTextureToGrid);
        ar("unavailablePrefabIDList", unavailablePrefabIDList);
        ar("greyedOutPrefabIDList", greyedOutPrefabIDList);
        ar("freeFormMode", freeFormMode);
        ar("raycastForTerrain", raycastForTerrain);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // queries
    static TowerManager* GetInstance();
    static float GetGridSize(); // 1 without a manager
    static std::vector<engine::Ref<UnitTower>>* GetBuildableList();
    static std::vector<engine::Ref<UnitTower>>* GetActiveTowerList(); // none without a manager
    static std::vector<Unit*> GetActiveUnitList();
    static std::vector<engine::Ref<UnitTower>>* GetSupportTowerList();
    static bool IsTowerGreyedOut(int prefabID);
    static bool UseFreeFormMode();
    static bool RaycastForTerrain();
    static UnitTower* GetDragNDropTower();
    static bool InDragNDropPhase();
    static bool DnDHasValidPos();
    static bool CheckTowerCounterLimit(int typeID, int limit);
    // Standing towers closer than range + their radius, in registration order.
    static std::vector<Unit*> GetUnitsWithinRange(const Unit& srcUnit, float range);
    static std::vector<Unit*> GetUnitsWithinRange(const glm::vec3& pos, float range);
    // The same answer written into `out` (emptied first), for the per-step callers that reuse a list.
    static void GetUnitsWithinRange(const glm::vec3& pos, float range, std::vector<Unit*>& out);

    // set-up (the level controller calls Init at start-up)
    static void Init();
    static void InitPlatform();
    static void FormatPlatform(BuildPlatform& platform);
    static void AddBuildable(int prefabID, int replacePID = -1);

    // build points: `pointer` in screen coordinates; a positive ID caches the lookups of one caller
    static std::shared_ptr<SelectInfo> GetSelectInfo(const glm::vec3& pointer, int ID = -1,
                                                     float towerSize = 0);

    // preview copies
    static void ShowSampleTower(int prefabID, const SelectInfo& sInfo);
    static void HideSampleTower();

    // drag and drop
    static UnitTower* CreateDragNDropTower(UnitTower& prefab);
    static void SetDragNDropOffset(const glm::vec3& v);
    static void ExitDragNDropPhase();

    // building and registration
    static UnitTower* BuildTower(UnitTower& prefab, BuildPlatform* platform, int nodeID, bool useRsc = true,
                                 bool isUpgrade = false, int typeID = -1);
    static void PreBuildTower(UnitTower& tower);
    static BuildPlatform* CreatePlatformForTower(UnitTower& tower, float size);
    static void AddTower(UnitTower& tower, BuildPlatform* platform, int nodeID, bool updatePath = true);
    static void RemoveTower(UnitTower& tower);

    // No manager, no drag, masks unset: the start state of the process.
    static void ResetForTests();

private:
    static TowerManager* Live();
    static void InitMask();
    void HandleDragNDrop();
    void DropTower(UnitTower& tower);
    void CountTower(int typeID, int change);
};

} // namespace Zelvorn
