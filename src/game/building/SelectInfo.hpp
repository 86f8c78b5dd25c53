// SelectInfo: a resolved build point - a platform node, a free point on terrain, or an invalid
// point (with the reason, and a world position when the ray still hit something) - and the tower
// templates that may be built there.
#pragma once

#include "engine/core/Ref.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class BuildPlatform;
class UnitTower;
struct NodeTD;

struct SelectInfo {
    engine::Ref<BuildPlatform> platform;
    int nodeID = -1;
    bool invalidPoint = false;
    bool hasWorldPoint = false;
    std::string invalidText;
    std::vector<engine::Ref<UnitTower>> buildableList;
    glm::vec3 buildPoint{0.0f};

    SelectInfo() = default;
    explicit SelectInfo(const glm::vec3& point); // a valid free point
    SelectInfo(const std::string& text, const glm::vec3& point);
    explicit SelectInfo(const std::string& text);
    SelectInfo(BuildPlatform* platform, int ID); // a platform node

    bool HasValidPoint() const { return !invalidPoint; }
    bool HasWorldPoint() const { return !invalidPoint || hasWorldPoint; }
    bool IsOccupied() const;
    NodeTD* GetNode() const;
    UnitTower* GetTower() const;
    glm::vec3 GetPos() const;
    glm::quat GetRot() const;
    bool AvailableForBuild() const;
    // The creeps' path needs this node: only mines, which do not block, may go here.
    bool PathBlocked() const;
    bool CanBuildTower(int towerPID) const;
    const std::vector<engine::Ref<UnitTower>>& GetBuildableList() const { return buildableList; }
};

} // namespace Zelvorn
