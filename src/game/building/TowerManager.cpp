/*
 * Takes a tower from the pointer to its place in the level. GetSelectInfo resolves a screen
 * position to a platform node or a terrain point; a dragged preview follows it and, once dropped
 * and paid for, becomes the standing tower itself, while BuildTower copies a template. Both routes
 * and PreBuildTower end in AddTower, which gives the id, fills the lists, takes the node and
 * raises the event; RemoveTower undoes the listing and the count. The static functions act on the
 * one live instance and return a neutral answer without it.
 */
#include "game/building/TowerManager.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/building/SelectControl.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>

namespace Zelvorn {

namespace {

constexpr float kDnDPause = 0.15f; // real seconds after a drag starts or a drop before the next handling

float Now() { return engine::Time::realtimeSinceStartup; }

// Matches by address, so other towers of the same prefab stay listed. Empty references found on
// the way are dropped too.
void Unlist(std::vector<engine::Ref<UnitTower>>& list, const UnitTower& t) {
    std::erase_if(list, [&t](const engine::Ref<UnitTower>& r) { return !r || r.get() == &t; });
}

} // namespace

// ---- start-up -----------------------------------------------------------------------------------

void TowerManager::Awake() {
    // A second manager stops here, before it makes any preview copies or touches its lists.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    buildableList.clear();
    for (const engine::Ref<UnitTower>& t : Tower_DB::GetList(true)) {
        if (!t) continue;
        const bool unavailable = std::find(unavailablePrefabIDList.begin(), unavailablePrefabIDList.end(),
                                           t->prefabID) != unavailablePrefabIDList.end();
        if (!unavailable && !t->hideInInspector) buildableList.push_back(t);
    }
    sampleList.clear();
    // One copy per template, pushed in the same order: index i in sampleList must belong to index
    // i in buildableList, because AddBuildable uses one index for both.
    for (const engine::Ref<UnitTower>& t : buildableList) {
        UnitTower* copy = engine::Instantiate(*t, t->transform().position(), t->transform().rotation());
        copy->isPreview = true;
        // The free-form overlap test in GetSelectInfo leaves out the terrain layer, so a shown
        // copy on this layer does not count as an obstacle there.
        copy->gameObject().layer = Zelvorn::GetLayerTerrain();
        copy->transform().SetParent(&transform());
        copy->gameObject().SetActive(false);
        sampleList.emplace_back(copy);
    }
    towerCounterTypeID.clear();
    towerCounterList.clear();
}

void TowerManager::OnDestroy() {
    if (!ReleaseInstance(instance, *this)) return;
}

void TowerManager::Init() {
    // Covers a call that comes before the manager's Awake: formatting reads the grid size through
    // the instance and would otherwise use the fallback of 1.
    if (!instance)
        if (auto* found = engine::FindObjectOfType<TowerManager>()) instance = found;
    InitPlatform();
}

void TowerManager::InitPlatform() {
    for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>()) FormatPlatform(*p);
}

void TowerManager::FormatPlatform(BuildPlatform& platform) {
    TowerManager* tm = Live();
    platform.Format(GetGridSize(), tm ? tm->autoAdjustTextureToGrid : true);
}

// Adds a tower to the offer during play, either in the slot of replacePID or at the end. When
// replacePID is negative or not on offer, the tower is appended and the new-buildable event is
// raised instead of the replace event.
void TowerManager::AddBuildable(int prefabID, int replacePID) {
    TowerManager* tm = Live();
    if (!tm) return;
    UnitTower* prefab = Tower_DB::GetPrefab(prefabID);
    if (!prefab) {
        engine::Log::Warning("Invalid prefabID?");
        return;
    }
    engine::Log::Info(prefab->unitName + "   " + std::to_string(prefabID));
    // Offered already (a second perk naming it, or the level's own list): one button per tower.
    for (const engine::Ref<UnitTower>& t : tm->buildableList)
        if (t && t->prefabID == prefabID) {
            engine::Log::Warning("TowerManager: '" + prefab->unitName +
                                 "' is offered already; not added again");
            return;
        }
    // Index of the slot to take over, -1 for none. With templates 4, 7, 9 on offer and replacePID
    // 7 it becomes 1, so the new tower keeps the second button.
    int pos = -1;
    if (replacePID >= 0)
        for (std::size_t i = 0; i < tm->buildableList.size(); ++i)
            if (tm->buildableList[i] && tm->buildableList[i]->prefabID == replacePID) {
                pos = static_cast<int>(i);
                break;
            }
    UnitTower* copy =
        engine::Instantiate(*prefab, prefab->transform().position(), prefab->transform().rotation());
    copy->gameObject().SetActive(false);
    copy->isPreview = true;
    if (pos >= 0 && pos < static_cast<int>(tm->sampleList.size())) {
        tm->buildableList[static_cast<std::size_t>(pos)] = prefab;
        // The template in buildableList is only referenced, but the preview copy was instantiated
        // by the manager, so the old copy has to be destroyed when its slot is reused.
        if (UnitTower* old = tm->sampleList[static_cast<std::size_t>(pos)].get())
            engine::Destroy(&old->gameObject());
        tm->sampleList[static_cast<std::size_t>(pos)] = copy;
        Zelvorn::OnReplaceBuildable(pos, *prefab);
    } else {
        tm->buildableList.emplace_back(prefab);
        tm->sampleList.emplace_back(copy);
        Zelvorn::OnNewBuildable(*prefab);
    }
}

// ---- queries ------------------------------------------------------------------------------------

TowerManager* TowerManager::Live() { return instance.get(); }
TowerManager* TowerManager::GetInstance() { return Live(); }
float TowerManager::GetGridSize() {
    TowerManager* tm = Live();
    // A grid size of zero or below also counts as unset, so callers can rely on a positive cell
    // size.
    return tm && tm->gridSize > 0 ? tm->gridSize : 1.0f;
}

std::vector<engine::Ref<UnitTower>>* TowerManager::GetBuildableList() {
    return Live() ? &Live()->buildableList : nullptr;
}
std::vector<engine::Ref<UnitTower>>* TowerManager::GetActiveTowerList() {
    return Live() ? &Live()->activeTowerList : nullptr;
}
std::vector<engine::Ref<UnitTower>>* TowerManager::GetSupportTowerList() {
    return Live() ? &Live()->supportTowerList : nullptr;
}

std::vector<Unit*> TowerManager::GetActiveUnitList() {
    std::vector<Unit*> out;
    if (TowerManager* tm = Live())
        for (const engine::Ref<UnitTower>& t : tm->activeTowerList)
            if (t) out.push_back(t.get());
    return out;
}

bool TowerManager::IsTowerGreyedOut(int prefabID) {
    TowerManager* tm = Live();
    if (!tm) return false;
    const auto& l = tm->greyedOutPrefabIDList;
    return std::find(l.begin(), l.end(), prefabID) != l.end();
}

bool TowerManager::UseFreeFormMode() { return Live() && Live()->freeFormMode; }
bool TowerManager::RaycastForTerrain() { return Live() && Live()->raycastForTerrain; }
UnitTower* TowerManager::GetDragNDropTower() { return Live() ? Live()->dndTower.get() : nullptr; }

// Stays true for a moment after the drop, when no tower is dragged any more: a drop at 10.00 s
// still answers true at 10.10 s and false at 10.20 s. The start value of -1 keeps it false at time
// zero.
bool TowerManager::InDragNDropPhase() { return GetDragNDropTower() || Now() - dndCooldown < kDnDPause; }

bool TowerManager::DnDHasValidPos() {
    UnitTower* t = GetDragNDropTower();
    return sInfo && sInfo->HasValidPoint() && t && sInfo->CanBuildTower(t->prefabID);
}

// Asks whether one more tower of the type may be built, so the count must be below the limit: with
// limit 3, two standing towers pass and three do not. A negative type, a limit of zero or less, or
// a type not counted yet means no restriction.
bool TowerManager::CheckTowerCounterLimit(int typeID, int limit) {
    if (typeID < 0 || limit <= 0) return true;
    TowerManager* tm = Live();
    if (!tm) return true;
    for (std::size_t i = 0; i < tm->towerCounterTypeID.size(); ++i)
        if (tm->towerCounterTypeID[i] == typeID) return tm->towerCounterList[i] < limit;
    return true;
}

std::vector<Unit*> TowerManager::GetUnitsWithinRange(const Unit& srcUnit, float range) {
    return GetUnitsWithinRange(srcUnit.GetPos(), range);
}

std::vector<Unit*> TowerManager::GetUnitsWithinRange(const glm::vec3& pos, float range) {
    std::vector<Unit*> out;
    GetUnitsWithinRange(pos, range, out);
    return out;
}

void TowerManager::GetUnitsWithinRange(const glm::vec3& pos, float range, std::vector<Unit*>& out) {
    out.clear();
    TowerManager* tm = Live();
    if (!tm) return;
    UnitGrid::Towers().Answer(tm->activeTowerList, tm->towerCounter, pos, range, 0,
                              out); // as the walk, indexed
}

// ---- build points -------------------------------------------------------------------------------

void TowerManager::InitMask() {
    // Zero marks the masks as not yet built. Each is a single bit shifted by its layer number, so
    // layers 8 and 9 would give 256 and 512, and 768 combined.
    if (mask != 0) return;
    maskPlatform = 1 << Zelvorn::GetLayerPlatform();
    maskTerrain = 1 << Zelvorn::GetLayerTerrain();
    mask = maskPlatform | maskTerrain;
}

// Has two modes. While a tower is dragged in free-form mode, a clear spot on the terrain is
// enough; otherwise the ray must meet a platform, and its nearest node is the answer. The result
// is never null: a miss comes back as an invalid point with its reason.
std::shared_ptr<SelectInfo> TowerManager::GetSelectInfo(const glm::vec3& pointer, int ID, float towerSize) {
    InitMask();
    engine::Camera* cam = engine::Camera::main();
    const bool haveRay = cam != nullptr;
    const engine::Ray ray = haveRay ? cam->ScreenPointToRay(pointer) : engine::Ray();
    engine::RaycastHit hit;

    UnitTower* dragged = GetDragNDropTower();
    if (UseFreeFormMode() && dragged) {
        // Only terrain is tested, so the ray passes through towers and platforms in front of it;
        // the overlap check below deals with those.
        if (!haveRay || !engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, maskTerrain))
            return std::make_shared<SelectInfo>("No valid build-point has been found");
        const std::vector<engine::Collider*> near =
            engine::Physics::OverlapSphere(hit.point, towerSize, ~maskTerrain);
        // The dragged tower sits at the pointer and can find its own collider. One such hit is
        // accepted; anything more makes the point invalid.
        const bool onlyItself = near.size() == 1 && near[0]->transform().IsChildOf(dragged->transform());
        if (!near.empty() && !onlyItself)
            return std::make_shared<SelectInfo>("Invalid build-point!", hit.point);
        return std::make_shared<SelectInfo>(hit.point);
    }

    // With terrain in the mask, ground in front of a platform stops the ray and hides the
    // platform. Without it the ray goes through the ground.
    const int castMask = RaycastForTerrain() ? mask : maskPlatform;
    if (haveRay && engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, castMask)) {
        BuildPlatform* platform = hit.collider->layer() == Zelvorn::GetLayerPlatform()
                                      ? hit.collider->GetComponent<BuildPlatform>()
                                      : nullptr;
        if (platform) {
            const glm::vec3 tile = platform->GetTilePos(hit.point, GetGridSize());
            const int node = platform->GetNearestNodeID(tile, 0);
            // While the pointer stays on one node, the caller with this ID gets the same object
            // back instead of a new one. Another ID, platform or node replaces the cached entry.
            // The default ID of -1 neither reads nor writes the cache.
            if (ID > 0 && ID == lastSelectID && sInfo && sInfo->platform.get() == platform &&
                sInfo->nodeID == node)
                return sInfo;
            auto info = std::make_shared<SelectInfo>(platform, node);
            if (ID > 0) {
                lastSelectID = ID;
                sInfo = info;
            }
            return info;
        }
        // Still invalid, but it carries the hit position, so a dragged tower can follow the ground
        // between platforms.
        if (RaycastForTerrain() && hit.collider->layer() != Zelvorn::GetLayerPlatform())
            return std::make_shared<SelectInfo>("No platform has been found", hit.point);
    }
    return std::make_shared<SelectInfo>("No platform has been found");
}

// ---- preview copies -----------------------------------------------------------------------------

void TowerManager::ShowSampleTower(int prefabID, const SelectInfo& info) {
    TowerManager* tm = Live();
    if (!tm) return;
    for (std::size_t i = 0; i < tm->sampleList.size(); ++i) {
        UnitTower* t = tm->sampleList[i].get();
        if (!t || t->prefabID != prefabID) continue;
        t->transform().SetRotation(info.GetRot());
        t->transform().SetPosition(info.GetPos());
        t->gameObject().SetActive(true);
        // Only the latest index is remembered for HideSampleTower, so hide the shown copy before
        // showing one of another tower.
        tm->activeSampleTowerIdx = static_cast<int>(i);
        SelectControl::SelectUnit(t);
        return;
    }
    engine::Log::Warning("ShowSampleTower: no preview copy of tower " + std::to_string(prefabID));
}

void TowerManager::HideSampleTower() {
    SelectControl::ClearUnit();
    TowerManager* tm = Live();
    if (!tm) return;
    const int idx = tm->activeSampleTowerIdx;
    if (idx >= 0 && idx < static_cast<int>(tm->sampleList.size()))
        if (UnitTower* t = tm->sampleList[static_cast<std::size_t>(idx)].get())
            t->gameObject().SetActive(false);
}

// ---- drag and drop ------------------------------------------------------------------------------

UnitTower* TowerManager::CreateDragNDropTower(UnitTower& prefab) {
    // Starts a drag, replacing one still in progress. The copy waits high above the level until
    // HandleDragNDrop first moves it, and it is in no tower list before AddTower.
    TowerManager* tm = Live();
    if (!tm) return nullptr;
    if (UnitTower* old = tm->dndTower.get()) engine::Destroy(&old->gameObject());
    UnitTower* copy = engine::Instantiate(prefab, glm::vec3(0, 999, 0), glm::quat(1, 0, 0, 0));
    copy->isPreview = true;
    tm->dndTower = copy;
    SelectControl::SelectUnit(copy);
    dndCooldown = Now();
    // A new number for each drag keeps GetSelectInfo from returning the node cached for the
    // previous one. The first drag gets 1, as only positive IDs are cached.
    dndInstanceID += 1;
    CameraControl::DisableScrollCursorDrag();
    return copy;
}

void TowerManager::SetDragNDropOffset(const glm::vec3& v) {
    // The offset is added to a screen position, so only x and y are kept.
    if (TowerManager* tm = Live()) tm->dndOffset = glm::vec3(v.x, v.y, 0);
}

void TowerManager::ExitDragNDropPhase() {
    TowerManager* tm = Live();
    if (!tm) return;
    // Destroys the copy before the reference is cleared. A successful drop must therefore not come
    // through here, since its copy stays as the real tower.
    if (UnitTower* t = tm->dndTower.get()) engine::Destroy(&t->gameObject());
    SelectControl::ClearUnit();
    tm->dndTower.Reset();
    CameraControl::EnableScrollCursorDrag();
}

void TowerManager::Update() {
    if (instance.get() != this) return;
    // Input is not read during the pause: for a drag begun at 5.00 s, a button release at 5.10 s
    // goes unnoticed and the tower stays on the pointer.
    if (dndTower && Now() - dndCooldown > kDnDPause) HandleDragNDrop();
}

// Needs a live dndTower, which Update checks. Each call first moves the tower, then looks for a
// drop, and only then for a cancel, so a drop wins when both come in one frame.
void TowerManager::HandleDragNDrop() {
    UnitTower& tower = *dndTower;
    // The dragging pointer: the first finger while one is down (a touch drag), else the mouse.
    const bool finger = engine::Input::touchCount() > 0;
    const engine::Touch touch = finger ? engine::Input::GetTouch(0) : engine::Touch{};
    const glm::vec3 pointer =
        (finger ? glm::vec3(touch.position, 0.0f) : engine::Input::mousePosition()) + dndOffset;
    const glm::vec3 moved = pointer - lastDnDCursorPos;
    // Compares squared lengths: 1e-10 stands for a movement of 0.00001 in screen units. A resting
    // pointer keeps the last point and saves the ray casts.
    if (glm::dot(moved, moved) >= 1e-10f || !sInfo) {
        lastDnDCursorPos = pointer;
        sInfo = GetSelectInfo(pointer, dndInstanceID, tower.radius);
        engine::Camera* cam = engine::Camera::main();
        // With no world point, or over an occupied node, the tower floats at depth 15 under the
        // pointer; otherwise it snaps to the resolved position.
        if ((!sInfo->HasWorldPoint() || sInfo->IsOccupied()) && cam)
            tower.transform().SetPosition(cam->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, 15)));
        else
            tower.transform().SetPosition(sInfo->GetPos());
    }
    // A finger or the mouse lifted over the field drops the tower; the press began on the build
    // button, so what counts is what lies under the pointer now.
    const bool lifted =
        finger ? touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled
               : engine::Input::GetMouseButtonUp(0);
    // Taken without dndOffset: the UI test needs the place really touched, while the build point
    // uses the shifted one.
    const glm::vec2 liftPoint = finger ? touch.position : glm::vec2(engine::Input::mousePosition());
    // A lift over a UI element is ignored, and the drag goes on.
    const bool released = lifted && !engine::ui::EventSystem::Raycast(liftPoint);
    if (released) {
        DropTower(tower);
        return;
    }
    if (engine::Input::GetMouseButtonDown(1)) ExitDragNDropPhase();
}

// The checks run before the payment, so a refused point costs nothing. ExitDragNDropPhase destroys
// the dragged copy, so tower must not be used after it.
void TowerManager::DropTower(UnitTower& tower) {
    const SelectInfo* info = sInfo.get();
    if (!info || !info->HasValidPoint() || !info->AvailableForBuild() ||
        !info->CanBuildTower(tower.prefabID)) {
        GameControl::InvalidAction("Invalid Build Point");
        ExitDragNDropPhase();
        return;
    }
    if (!RscManager::SpendRsc(tower.GetCost(-1))) {
        GameControl::InvalidAction("Insufficient Resources");
        ExitDragNDropPhase();
        return;
    }
    SelectControl::ClearUnit();
    // In free-form mode the tower gets a platform of its own with a single node, hence node 0.
    if (freeFormMode)
        AddTower(tower, CreatePlatformForTower(tower, gridSize), 0, true);
    else
        AddTower(tower, info->platform.get(), info->nodeID, true);
    tower.Build(false);
    // Lets go of the tower without destroying it. If the reference stayed, the next drag or cancel
    // would destroy the tower just built.
    dndTower.Reset();
    // Restarts the pause, so InDragNDropPhase still covers the click that made the drop.
    dndCooldown = Now();
    CameraControl::EnableScrollCursorDrag();
}

// ---- building -----------------------------------------------------------------------------------

UnitTower* TowerManager::BuildTower(UnitTower& prefab, BuildPlatform* platform, int nodeID, bool useRsc,
                                    bool isUpgrade, int typeID) {
    // Paid before anything is created, so a refusal returns null and leaves no half-built tower
    // behind.
    if (useRsc) {
        if (!RscManager::SpendRsc(prefab.GetCost(-1))) {
            engine::Log::Info("Insufficient resources");
            return nullptr;
        }
    }
    glm::vec3 pos = prefab.transform().position();
    glm::quat rot = prefab.transform().rotation();
    if (platform) {
        const NodeTD* node = platform->GetNode(nodeID);
        pos = node ? node->GetPos() : platform->GetPos();
        // Platforms lie flat by a turn of 90 degrees about x, as in CreatePlatformForTower. The
        // -90 cancels that turn, so the tower stands upright and keeps the platform's heading.
        rot = platform->GetRot() * engine::Math::Euler(-90, 0, 0);
    }
    UnitTower* tower = engine::Instantiate(prefab, pos, rot);
    // In free-form mode the platform belongs to the tower on it, so it is moved under the new one.
    if (platform && UseFreeFormMode()) platform->transform().SetParent(&tower->transform());
    // Must come before AddTower, which counts the tower under its type.
    if (typeID >= 0) tower->typeID = typeID;
    // An upgrade passes false for updatePath when it takes its node.
    AddTower(*tower, platform, nodeID, !isUpgrade);
    return tower;
}

// Registers a tower that already stands in the scene. It snaps to the first platform node found
// closer than one cell, or gets a platform of its own: with grid 1, a node 0.8 away is taken and
// one exactly 1 away is not.
void TowerManager::PreBuildTower(UnitTower& tower) {
    InitMask();
    const float grid = GetGridSize();
    const glm::vec3 pos = tower.GetPos();
    for (engine::Collider* c : engine::Physics::OverlapSphere(pos, grid, maskPlatform)) {
        BuildPlatform* platform = c->GetComponent<BuildPlatform>();
        // A platform under this tower is its own and must not be picked as the place to stand.
        if (!platform || platform->transform().IsChildOf(tower.transform())) continue;
        const int id = platform->GetNearestNodeID(pos, 0);
        const NodeTD* node = platform->GetNode(id);
        if (!node || glm::distance(node->GetPos(), pos) >= grid) continue;
        const glm::vec3 nodePos = node->GetPos();
        AddTower(tower, platform, id, true);
        tower.transform().SetPosition(nodePos);
        return;
    }
    AddTower(tower, CreatePlatformForTower(tower, grid), 0, true);
}

BuildPlatform* TowerManager::CreatePlatformForTower(UnitTower& tower, float size) {
    engine::GameObject* obj = engine::CreateObject("platform", &tower.transform());
    obj->transform().SetLocalEulerAngles(glm::vec3(90, 0, 0)); // at the tower's origin, flat
    obj->layer = Zelvorn::GetLayerPlatform();
    // Half the size as radius makes the sphere one cell across: size 2 gives radius 1.
    obj->AddComponent<engine::SphereCollider>()->radius = size * 0.5f;
    BuildPlatform* platform = obj->AddComponent<BuildPlatform>();
    platform->SingleNodePlatform();
    platform->SetEnabled(false);
    return platform;
}

// The common end of every building route. The event comes last, so its listeners find the tower
// listed, counted and on its node.
void TowerManager::AddTower(UnitTower& tower, BuildPlatform* platform, int nodeID, bool updatePath) {
    TowerManager* tm = Live();
    if (!tm) return;
    tower.isPreview = false;
    // Ids start at 0 and only go up; removing a tower does not free its id.
    tower.instanceID = tm->towerCounter++;
    tm->activeTowerList.emplace_back(&tower);
    if (tower.isSupport) tm->supportTowerList.emplace_back(&tower);
    // Without a platform or with a negative node the tower is still listed and counted, but it
    // holds no build point.
    if (platform && nodeID >= 0) {
        tower.SetBuildPoint(platform, nodeID);
        platform->BuildTower(nodeID, &tower, updatePath);
    }
    tm->CountTower(tower.GetTypeID(), 1);
    UnitTower::NewTower(tower);
    Zelvorn::OnNewTower(&tower); // a tower buff spot under it, for one, gives it its buffs
}

void TowerManager::RemoveTower(UnitTower& tower) {
    TowerManager* tm = Live();
    if (!tm) return;
    Unlist(tm->activeTowerList, tower);
    if (tower.isSupport) Unlist(tm->supportTowerList, tower);
    UnitTower::RemoveTower(tower);
    tm->CountTower(tower.GetTypeID(), -1);
    // Raises the same event as a new tower, with null to tell that one has gone.
    Zelvorn::OnNewTower(nullptr);
}

// Adds to the type's entry or opens one at its first tower. The entry stays when its count falls
// to 0, and the count never goes below that: 1 with change -1 gives 0, and another -1 leaves 0.
void TowerManager::CountTower(int typeID, int change) {
    for (std::size_t i = 0; i < towerCounterTypeID.size(); ++i)
        if (towerCounterTypeID[i] == typeID) {
            towerCounterList[i] = std::max(0, towerCounterList[i] + change);
            return;
        }
    // A removal for a type without an entry is ignored.
    if (change > 0) {
        towerCounterTypeID.push_back(typeID);
        towerCounterList.push_back(change);
    }
}

void TowerManager::ResetForTests() {
    instance.Reset();
    dndInstanceID = 0;
    sInfo.reset();
    dndCooldown = -1;
    // Zero makes the next InitMask look the layers up again.
    mask = maskPlatform = maskTerrain = 0;
    lastSelectID = -1;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kTowerManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::TowerManager>};
static const Zelvorn::StaticReset kTowerManagerReset{Zelvorn::TowerManager::ResetForTests};
