// PathIndicator: draws the route ground creeps take from `path` to the destination as a line,
// following the preferred branch at every junction, and scrolls the line's texture in the direction
// of travel. Every tower change redraws it two frames later, once the platforms have re-routed; a
// loop end that does not warp is drawn closed.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/LineRenderer.hpp"

#include <glm/vec3.hpp>
#include <vector>

namespace Zelvorn {

class Path;
class UnitTower;

class PathIndicator : public engine::Component {
    ENGINE_COMPONENT(PathIndicator)
public:
    engine::Ref<Path> path;
    engine::Ref<engine::LineRenderer> rend;
    float scrollSpeed = 0.25f; // texture widths per second

    template <class Ar> void Fields(Ar& ar) {
        ar("path", path);
        ar("rend", rend);
        ar("scrollSpeed", scrollSpeed);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The tower-change handler: starts a redraw (the tower itself does not matter).
    void UpdatePath(UnitTower* tower);

    // The route from `start` along the preferred branches, closed on a loop end that does not warp.
    static std::vector<glm::vec3> RouteFrom(Path* start);

private:
    engine::Routine Redraw();
};

} // namespace Zelvorn
