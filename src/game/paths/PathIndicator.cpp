/*
 * Keeps a line renderer showing the ground route from one path onward. Start-up and each tower
 * event received while enabled both launch the same delayed redraw, which rebuilds the whole point
 * list from the path network; the per-frame update touches only the texture offset.
 */
#include "game/paths/PathIndicator.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/Path.hpp"
#include "game/util/GameRegistration.hpp"

#include <set>

namespace Zelvorn {

void PathIndicator::OnEnable() { Zelvorn::onNewTowerE.Add(this, &PathIndicator::UpdatePath); }

void PathIndicator::OnDisable() { Zelvorn::onNewTowerE.Remove(this, &PathIndicator::UpdatePath); }

void PathIndicator::Start() {
    if (!path || !rend)
        engine::Log::Warning("PathIndicator on '" + gameObject().name + "': no " + (path ? "line" : "path") +
                             " set, nothing is drawn");
    StartRoutine(Redraw());
}

void PathIndicator::Update() {
    // Derived from total time, so no offset is accumulated: at speed 0.25, time 4 gives -1, one
    // texture width.
    if (rend) rend->material.textureOffset = {-engine::Time::time * scrollSpeed, 0.0f};
}

void PathIndicator::UpdatePath(UnitTower*) { StartRoutine(Redraw()); }

// Two frames: the platforms re-route one frame after a tower change, and this reads their routes.
engine::Routine PathIndicator::Redraw() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // Checked after the wait, since either reference may have gone meanwhile; this also ends the
    // redraw Start launches after its warning.
    if (!path || !rend) co_return;
    rend->SetPositions(RouteFrom(path.get()));
}

namespace {

void AppendClosingPoint(const Path& end, std::vector<glm::vec3>& points) {
    // IsEnd() also holds for a path without next paths, so loop is tested itself.
    if (end.loop && !end.warpToStart) points.push_back(end.GetFirstWP());
}

} // namespace

std::vector<glm::vec3> PathIndicator::RouteFrom(Path* start) {
    std::vector<glm::vec3> points = start->GetAllWaypointList();
    // A loop counts as an end even with next paths, which must not be followed.
    if (start->IsEnd()) {
        AppendClosingPoint(*start, points);
        return points;
    }
    // The network's start-up cuts cycles; the visited set keeps a network that never started finite.
    std::set<const Path*> visited{start};
    // Stops at a null next path (no open route) or a repeat: A, B, A yields A and B once.
    for (Path* next = start->GetNextShortestPath(); next && visited.insert(next).second;
         next = next->GetNextShortestPath()) {
        const std::vector<glm::vec3> more = next->GetAllWaypointList();
        points.insert(points.end(), more.begin(), more.end());
        if (next->IsEnd()) {
            AppendClosingPoint(*next, points);
            break;
        }
    }
    return points;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kPathIndicatorRegistration{
    engine::ComponentRegistry::Register<Zelvorn::PathIndicator>};
