/*
 * Links the scene's paths into a network, measures it and picks the way creeps take at each fork.
 * Init cuts cycles, then each path splits its waypoints into sections, those on build platforms
 * holding routes that change with the towers. Section lengths feed the branch choice, which sets
 * nextShortestIdx; that index and the validity flags then drive the cached distance to the end.
 * The order matters: sections before lengths, lengths before the choice, the choice before
 * distances to the end. Tower changes re-route sections and creeps, and blocked sections and
 * entries close chains to walking creeps, while the bypass figures ignore them.
 */
#include "game/paths/Path.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <unordered_map>

namespace Zelvorn {

namespace {

// Compares the raw pointers behind the references; with duplicates the lowest index is returned.
template <class T> int IndexOf(const std::vector<engine::Ref<T>>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i);
    return -1;
}

bool Contains(const std::vector<Path*>& list, const Path* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Starting at 1 gives an empty list or a single point the length 0.
float PolylineLength(const std::vector<glm::vec3>& points) {
    float len = 0;
    for (std::size_t i = 1; i < points.size(); ++i) len += glm::distance(points[i - 1], points[i]);
    return len;
}

bool OnPlatformLayer(const engine::Transform* t) {
    return t && t->gameObject().layer == Zelvorn::GetLayerPlatform();
}

void Warn(const Path& p, const std::string& what) {
    engine::Log::Warning("Path " + p.gameObject().name + ": " + what);
}

} // namespace

// ---- network start-up ---------------------------------------------------------------------------

void Path::Init() {
    // These lists are shared by all paths, so they are emptied once here and not in StartUp, which
    // runs per path.
    individualPathList.clear();
    completePathList.clear();
    chainsListed_ = false; // listed on demand: forks that merge again multiply the chains

    std::vector<Path*> paths = engine::FindObjectsOfType<Path>();
    // Needs a loop of its own: StartUp adds entries to the prevPath of other paths, and clearing
    // in the same pass would wipe links already made.
    for (Path* p : paths) {
        p->prevPath.clear();
        p->blockedEntryPoint.clear();
        // StartUp and BuildSections follow the next links without a null check, so empty ones must
        // be gone before they run.
        if (!p->loop) std::erase_if(p->nextPath, [](const engine::Ref<Path>& n) { return !n; });
    }
    // Must come before StartUp, or a link that is cut here would already have left an entry in the
    // other path's prevPath.
    CutCycles(paths);
    for (Path* p : paths) {
        p->StartUp();
        individualPathList.emplace_back(p);
    }
    // Waits until every path has started, because the branch choice reads the sections and lengths
    // of all paths further on.
    UpdateDistToEndOnAllPath();
    if (AStar::EnableFlyingBypass()) UpdateBypassRouteOnAllPath();
}

// Chains, distances and validity all walk next paths; a cycle would make them run forever.
void Path::CutCycles(const std::vector<Path*>& paths) {
    // A depth-first walk with three states: OnStack marks the paths on the way from the current
    // root to the path being visited, Done those whose links are all settled.
    enum Mark { Unseen, OnStack, Done };
    std::vector<Mark> mark(paths.size(), Unseen);
    auto indexOf = [&](const Path* p) {
        auto it = std::find(paths.begin(), paths.end(), p);
        return it == paths.end() ? -1 : static_cast<int>(it - paths.begin());
    };
    // The lambda gets itself as a parameter because it cannot name itself inside its own body.
    auto visit = [&](auto&& self, std::size_t i) -> void {
        mark[i] = OnStack;
        Path* p = paths[i];
        if (!p->loop) {
            for (std::size_t k = 0; k < p->nextPath.size();) {
                const int n = indexOf(p->nextPath[k].get());
                // A next path still on the stack leads back to where the walk came from. With A to
                // B to C to A, the walk starts at A and finds it again from C, so C loses its link
                // and the other two stay.
                if (n >= 0 && mark[std::size_t(n)] == OnStack) {
                    Warn(*p, "next path " + paths[std::size_t(n)]->gameObject().name +
                                 " closes a cycle outside a loop path; that link is cut");
                    // Erasing moves the following link into place k, so k is not advanced.
                    p->nextPath.erase(p->nextPath.begin() + std::ptrdiff_t(k));
                    continue;
                }
                // A Done path is passed over and its link kept: two ways merging into one path
                // make no cycle.
                if (n >= 0 && mark[std::size_t(n)] == Unseen) self(self, std::size_t(n));
                ++k;
            }
        }
        mark[i] = Done;
    };
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (mark[i] == Unseen) visit(visit, i);
}

void Path::StartUp() {
    creepOnPath.clear();
    // Keeps the offset under half a tile: with a grid size of 2 it is at most 0.9.
    dynamicOffset = std::min(dynamicOffset, 0.45f * AStar::GetGridSize());
    if (!loop)
        for (const engine::Ref<Path>& n : nextPath) {
            // prevPath and blockedEntryPoint grow together, so an index found in the first is
            // valid in the second. IsEntryBlocked and the calls that set the flags rely on this.
            n->prevPath.emplace_back(this);
            n->blockedEntryPoint.push_back(false);
        }

    const std::size_t before = waypointTList.size();
    std::erase_if(waypointTList, [](const engine::Ref<engine::Transform>& t) { return !t; });
    if (waypointTList.size() != before) Warn(*this, "empty waypoint entries removed");
    if (fitPathToTerrain) FitToTerrain();
    if (waypointTList.size() < 2) {
        Warn(*this, "needs at least two waypoints, has " + std::to_string(waypointTList.size()));
        // The path's own transform stands in, so that BuildSections still makes one section.
        if (waypointTList.empty()) waypointTList.emplace_back(&transform());
        if (loop) {
            // going round a single point would never leave it
            Warn(*this, "a loop needs two waypoints; it ends the network instead");
            loop = false;
            warpToStart = false;
        }
    }
    BuildSections();
    // Both lengths are cached here, along the platform routes and then for the bypass; they read
    // the sections, so BuildSections has to come first.
    UpdateDistance(false);
    UpdateDistance(true);
}

void Path::FitToTerrain() {
    // Written as a negation so that NaN is refused too. With a step of 0 the loop below would
    // never reach its last point.
    if (!(fitPath_stepSize > 0)) {
        Warn(*this, "fitPath_stepSize must be above 0; the path is not fitted to the terrain");
        return;
    }
    if (waypointTList.empty()) return;
    std::vector<engine::Ref<engine::Transform>> fitted;
    std::vector<engine::Transform*> created;
    // Puts each new waypoint in two lists: fitted keeps the route order, including waypoints taken
    // over unchanged, while created holds only the new ones for parenting at the end.
    auto make = [&](const std::string& name, const glm::vec3& pos) {
        engine::GameObject* obj = engine::CreateObject(name);
        obj->transform().SetPosition(pos);
        created.push_back(&obj->transform());
        fitted.emplace_back(&obj->transform());
    };
    make("wp0", waypointTList[0]->position());
    int count = 1;
    for (std::size_t i = 1; i < waypointTList.size(); ++i) {
        engine::Transform* prev = waypointTList[i - 1].get();
        engine::Transform* cur = waypointTList[i].get();
        // A waypoint on the platform layer must stay the same transform, since BuildSections looks
        // for the BuildPlatform component on it. The legs into and out of a platform are therefore
        // not subdivided.
        if (OnPlatformLayer(prev) || OnPlatformLayer(cur)) {
            fitted.emplace_back(cur);
            continue;
        }
        const glm::vec3 a = prev->position(), b = cur->position();
        const float dist = glm::distance(a, b);
        // Two waypoints at the same place would divide by zero; the zero direction avoids that,
        // and the loop then ends after one point.
        const glm::vec3 dir = dist > 0 ? (b - a) / dist : glm::vec3(0.0f);
        for (float t = fitPath_stepSize;; t += fitPath_stepSize) {
            // The last point is the waypoint itself, not a full step. For a distance of 10 and a
            // step of 4 the points lie at 4, 8 and 10. The small tolerance stops rounding from
            // adding a tiny extra step when the distance is a multiple of the step.
            const bool last = t >= dist - 1e-4f * fitPath_stepSize;
            glm::vec3 p = last ? b : a + dir * t;
            engine::RaycastHit hit;
            // Looks straight down through the point, from 999 above it to 999 below. Without a hit
            // the point keeps its unfitted height and gets no offset.
            if (engine::Physics::Linecast(p + glm::vec3(0, 999, 0), p - glm::vec3(0, 999, 0), hit,
                                          engine::Physics::AllLayers))
                p = hit.point + glm::vec3(0, fitPath_heightOffset, 0);
            make("wp" + std::to_string(count++), p);
            if (last) break;
        }
    }
    for (engine::Transform* t : created) t->SetParent(&transform(), true);
    // Replaced only now, because the loop measures each leg between the original waypoints and not
    // between fitted ones.
    waypointTList = std::move(fitted);
}

void Path::BuildSections() {
    wpSecList.clear();
    const std::size_t n = waypointTList.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Transform* t = waypointTList[i].get();
        BuildPlatform* platform = OnPlatformLayer(t) ? t->GetComponent<BuildPlatform>() : nullptr;
        WPSection sec(this, static_cast<int>(i), t);
        // A platform in the middle of a path is crossed from the waypoint before it to the one
        // after it, so it needs both neighbours. A platform that comes first stays a plain
        // section.
        if (platform && i > 0 && i + 1 < n) {
            sec.InitPlatform(platform, waypointTList[i - 1]->position(), waypointTList[i + 1]->position());
            platform->AddPath(this);
        } else if (platform && i > 0 && i + 1 == n && !IsEnd()) {
            // One exit per next path, in nextPath order. This is why an index into nextPath also
            // serves as the exit index in GetLastWP and GetDistance. The next path may not have
            // started yet, which GetFirstWP allows for by reading waypoints instead of sections.
            std::vector<glm::vec3> exits;
            for (const engine::Ref<Path>& next : nextPath) exits.push_back(next->GetFirstWP());
            sec.InitBranching(platform, waypointTList[i - 1]->position(), exits);
            platform->AddPath(this);
        }
        wpSecList.push_back(std::move(sec));
    }
}

// The chain is passed by value, so each branch extends its own copy and siblings do not see each
// other's paths.
void Path::SetupLinkRecursively(Chain chain) {
    chain.emplace_back(this);
    if (IsEnd()) {
        completePathList.push_back(std::move(chain));
        return;
    }
    // A path that names itself as next is skipped, or the recursion would not end.
    for (const engine::Ref<Path>& next : nextPath)
        if (next.get() != this) next->SetupLinkRecursively(chain);
}

// The list is built on the first call and then kept until Init or ResetForTests drops it.
const std::vector<Path::Chain>& Path::GetCompletePathList() {
    if (!chainsListed_) {
        completePathList.clear();
        for (const engine::Ref<Path>& p : individualPathList)
            if (p && p->IsStart()) p->SetupLinkRecursively({});
        chainsListed_ = true;
    }
    return completePathList;
}

// Counted, not listed: the number of chains from a path is the sum of those from its next paths.
std::size_t Path::CountChainsFrom(std::unordered_map<const Path*, std::size_t>& counted) const {
    // Remembering the count lets merged forks be counted once. If A leads to B and C and both lead
    // to the end D, then D, B and C count 1 each and A counts 2.
    if (auto it = counted.find(this); it != counted.end()) return it->second;
    std::size_t n = 0;
    if (IsEnd())
        n = 1;
    else
        for (const engine::Ref<Path>& next : nextPath)
            if (next && next.get() != this) n += next->CountChainsFrom(counted);
    counted.emplace(this, n);
    return n;
}

std::vector<Path*> Path::GetAllStartingPath() {
    std::vector<Path*> out;
    std::unordered_map<const Path*, std::size_t> counted;
    // A start is entered once for each chain that begins with it: with three chains it appears
    // three times in a row, with none it is absent.
    for (const engine::Ref<Path>& p : individualPathList)
        if (p && p->IsStart()) out.insert(out.end(), p->CountChainsFrom(counted), p.get());
    return out;
}

void Path::GetAllStartingPathOfPath(Path* path, std::vector<Path*>& list) {
    if (!path) return;
    if (path->IsStart()) {
        // Forks that merge again reach the same start by several ways, so it is added only once.
        if (!Contains(list, path)) list.push_back(path);
        return;
    }
    for (const engine::Ref<Path>& prev : path->prevPath) GetAllStartingPathOfPath(prev.get(), list);
}

void Path::ResetForTests() {
    individualPathList.clear();
    completePathList.clear();
    chainsListed_ = false;
}

// ---- branch choice and validity -----------------------------------------------------------------

// The next paths reachable from `from`, each listed before every path it leads to (the network
// has no cycle; it is cut at start-up).
static void ListForwardFrom(Path* from, std::unordered_map<const Path*, float>& seen,
                            std::vector<Path*>& post) {
    // Marked before going deeper so that a path reached by two ways is listed once. The zero is a
    // placeholder, as LeastChainSum uses this same map for its arrival sums.
    seen.emplace(from, 0.0f);
    if (!from->IsEnd())
        for (const engine::Ref<Path>& next : from->nextPath)
            if (next && next.get() != from && !seen.contains(next.get()))
                ListForwardFrom(next.get(), seen, post);
    post.push_back(from);
}

// The least sum over the open chains from `first` to an end, added up as the branch choice adds
// it: `start` holds the sum on arrival at `first`, then each path adds its length via the exit it
// leaves by and the gap to the next path's first waypoint. Floating-point addition is monotonic,
// so the least sum on arrival at a path gives the least sum of every chain through it: one pass
// in network order finds what listing every chain would. False when every such chain is closed.
static bool LeastChainSum(Path* first, float start, bool bypass, float& least) {
    std::unordered_map<const Path*, float> arrival;
    std::vector<Path*> order;
    ListForwardFrom(first, arrival, order);
    // Paths were listed after everything they lead to; reversed, each one comes after all paths
    // that lead to it, so its arrival sum is final when the loop gets there.
    std::reverse(order.begin(), order.end());
    // Tells a real arrival sum from the zero placeholder, which would otherwise win every
    // comparison.
    std::unordered_map<const Path*, bool> reached{{first, true}};
    arrival[first] = start;
    bool found = false;
    for (Path* b : order) {
        // A path whose links from earlier paths are all closed is never reached and passes nothing
        // on.
        if (!reached[b]) continue;
        const float v = arrival[b];
        if (b->IsEnd()) {
            const float total = v + b->GetDistance(false, 0, bypass);
            if (!found || total < least) least = total;
            found = true;
            continue;
        }
        for (const engine::Ref<Path>& nextRef : b->nextPath) {
            Path* m = nextRef.get();
            if (!m || m == b) continue;
            // Only walking creeps are stopped by blocked paths and entries. The entry is checked
            // per previous path, so m may be closed from b and still open from another path.
            if (!bypass && (m->IsBlocked() || m->IsEntryBlocked(b))) continue;
            // The exit matters only where the path ends on a branching platform; elsewhere the one
            // exit has index 0.
            const int exit = b->HasBranchingPlatformEnd() ? b->NextPathIndexOf(m) : 0;
            const float w =
                v + b->GetDistance(false, exit, bypass) + glm::distance(b->GetLastWP(exit), m->GetFirstWP());
            // Keeps the smaller sum where ways merge: reached with 12 by one and 9 by another, m
            // goes on with 9.
            if (!reached[m] || w < arrival[m]) arrival[m] = w;
            reached[m] = true;
        }
    }
    return found;
}

// The chain listed first among those of least sum starts with the first next path (in next-path
// order) whose chains reach that sum, so the choice needs the least sum per next path only.
Path* Path::GetNextShortestPath(Path* path, bool bypass) {
    if (!path || path->IsEnd()) return nullptr;
    Path* best = nullptr;
    float bestSum = 0;
    for (const engine::Ref<Path>& nextRef : path->nextPath) {
        Path* n = nextRef.get();
        if (!n || n == path || (!bypass && (n->IsBlocked() || n->IsEntryBlocked(path)))) continue;
        float start = 0;
        const int exit = path->HasBranchingPlatformEnd() ? path->NextPathIndexOf(n) : 0;
        // On a branching platform the length of this path differs per exit and must count.
        // Otherwise it is the same for all candidates and can be left out of the comparison.
        if (path->HasBranchingPlatformEnd()) start = path->GetDistance(false, exit, bypass);
        start += glm::distance(path->GetLastWP(exit), n->GetFirstWP());
        float sum = 0;
        if (!LeastChainSum(n, start, bypass, sum)) continue;
        // The strict comparison leaves the earlier next path in place on equal sums.
        if (!best || sum < bestSum) {
            best = n;
            bestSum = sum;
        }
    }
    return best;
}

void Path::UpdateDistToEndOnAllPath() {
    for (const engine::Ref<Path>& ref : individualPathList) {
        Path* p = ref.get();
        // With fewer than two next paths there is nothing to choose, so nextShortestIdx is left as
        // it is.
        if (!p || p->IsEnd() || p->nextPath.size() < 2) continue;
        Path* next = GetNextShortestPath(p, false);
        const int idx = next ? p->NextPathIndexOf(next) : -1;
        // Creeps are sent on a new way only when the choice has changed. When all branches are
        // closed the index becomes -1.
        if (idx != p->nextShortestIdx) {
            p->nextShortestIdx = idx;
            p->UpdateCreepPathInBranchingPlatformEnd();
        }
    }
    // every path's validity first: the distance walk reads it on the paths further on
    for (const engine::Ref<Path>& p : individualPathList)
        if (p) p->hasValidDestination = HasValidDestination(p.get(), {});
    // Runs last because the walk follows both nextShortestIdx and hasValidDestination of the paths
    // further on, which the loops above have just renewed.
    for (const engine::Ref<Path>& p : individualPathList)
        if (p) p->cachedDistToEnd = p->CalculateDistToEnd(0);
}

// The bypass ignores blocking, so this needs no validity pass and tells no creeps.
void Path::UpdateBypassRouteOnAllPath() {
    for (const engine::Ref<Path>& ref : individualPathList) {
        Path* p = ref.get();
        if (!p || p->IsEnd() || p->nextPath.size() < 2) continue;
        Path* next = GetNextShortestPath(p, true);
        p->nextShortestIdxBypass = next ? p->NextPathIndexOf(next) : -1;
    }
}

// Each answer is remembered for the one question: paths that fork and merge again are reached by
// many ways, and asking again down each would grow with the number of ways.
static bool ValidDestinationFrom(Path* path, const std::vector<Path*>& ignoreList,
                                 std::unordered_map<const Path*, bool>& known) {
    // Tested before the end check, so a blocked path gives no valid destination even when it is
    // itself an end.
    if (!path || path->IsBlocked()) return false;
    if (path->IsEnd()) return true;
    if (auto it = known.find(path); it != known.end()) return it->second;
    known.emplace(path, false); // the network has no cycle; this only guards the walk
    bool valid = false;
    for (const engine::Ref<Path>& next : path->nextPath) {
        Path* n = next.get();
        if (!n || Contains(ignoreList, n) || n->IsEntryBlocked(path)) continue;
        if (ValidDestinationFrom(n, ignoreList, known)) {
            valid = true;
            break;
        }
    }
    known[path] = valid;
    return valid;
}

bool Path::HasValidDestination(Path* path, const std::vector<Path*>& ignoreList) {
    // A new map per call, since the remembered answers hold only for this ignoreList and the
    // present blocking.
    std::unordered_map<const Path*, bool> known;
    return ValidDestinationFrom(path, ignoreList, known);
}

bool Path::HasAlternatePath(Path* path, const std::vector<Path*>& ignoreList) {
    std::unordered_map<const Path*, bool> validKnown;
    // Shared by the whole upward walk, so a path reached through several forks is examined once.
    std::vector<const Path*> asked; // paths whose earlier paths have been looked at: none offered one
    auto alternate = [&](auto&& self, Path* at) -> bool {
        if (!at || at->IsStart()) return false;
        if (std::find(asked.begin(), asked.end(), at) != asked.end()) return false;
        asked.push_back(at);
        // Goes back one path at a time and looks for a sibling branch. If P forks into A and B,
        // the question for A finds B through P. When P offers no other open branch, the same
        // question is put for P itself.
        for (const engine::Ref<Path>& prevRef : at->prevPath) {
            Path* p = prevRef.get();
            if (!p) continue;
            for (const engine::Ref<Path>& nextRef : p->nextPath) {
                Path* n = nextRef.get();
                if (!n || n == at || Contains(ignoreList, n)) continue;
                // The cached flag rules out dead branches cheaply; the walk behind it is still
                // needed because the flag was worked out without the ignoreList.
                if (n->hasValidDestination && !n->IsEntryBlocked(p) &&
                    ValidDestinationFrom(n, ignoreList, validKnown))
                    return true;
            }
            if (self(self, p)) return true;
        }
        return false;
    };
    return alternate(alternate, path);
}

// ---- queries and waypoints ----------------------------------------------------------------------

bool Path::IsEntryBlocked(const Path* prevP) const {
    // A path that is not among the previous ones counts as not blocked.
    const int idx = IndexOf(prevPath, prevP);
    return idx >= 0 && std::size_t(idx) < blockedEntryPoint.size() && blockedEntryPoint[std::size_t(idx)];
}

bool Path::IsSecBlocked(int idx) const {
    return std::find(blockedSec.begin(), blockedSec.end(), idx) != blockedSec.end();
}

// Set by a last section that leads over a platform to several exits; this decides whether exit
// indices have a meaning for the path.
bool Path::HasBranchingPlatformEnd() const { return !wpSecList.empty() && wpSecList.back().branch; }

WPSection* Path::GetWpSec(int idx) {
    // The pointer goes into wpSecList and becomes invalid when BuildSections fills that list anew.
    return idx >= 0 && idx < GetWPCount() ? &wpSecList[std::size_t(idx)] : nullptr;
}

std::vector<glm::vec3> Path::GetWP(int idx, bool bypass) {
    WPSection* sec = GetWpSec(idx);
    return sec ? sec->GetWaypointList(nextShortestIdx, bypass) : std::vector<glm::vec3>{};
}

glm::vec3 Path::GetFirstWP() const {
    // Reads the waypoints and skips empty ones, so it works on a path that has not started yet.
    for (const engine::Ref<engine::Transform>& t : waypointTList)
        if (t) return t->position();
    return transform().position();
}

glm::vec3 Path::GetLastWP(int idx) const {
    // Any index is accepted, but it is replaced by 0 unless the path ends on a branching platform.
    // Before the sections exist, the last live waypoint is used.
    if (!wpSecList.empty()) return wpSecList.back().GetExitPoint(HasBranchingPlatformEnd() ? idx : 0);
    for (auto it = waypointTList.rbegin(); it != waypointTList.rend(); ++it)
        if (*it) return (*it)->position();
    return transform().position();
}

glm::vec3 Path::GetSpawnPoint() const {
    return wpSecList.empty() ? GetFirstWP() : wpSecList.front().GetEntryPoint();
}

std::vector<glm::vec3> Path::GetAllWaypointList() {
    std::vector<glm::vec3> out;
    if (wpSecList.empty()) return out;
    out.push_back(wpSecList[0].GetExitPoint(0));
    for (std::size_t i = 1; i < wpSecList.size(); ++i) {
        const WPSection& sec = wpSecList[i];
        out.push_back(sec.GetEntryPoint());
        if (!sec.isPlatform) continue;
        const std::vector<glm::vec3> route = sec.GetWaypointList(nextShortestIdx, false);
        // The first route point is left out because the section's entry point has just been added
        // in its place.
        if (route.size() > 1) out.insert(out.end(), route.begin() + 1, route.end());
    }
    return out;
}

Path* Path::GetNextShortestPath() const {
    // The index can be -1 when no branch leads on, hence the range check.
    return nextShortestIdx >= 0 && std::size_t(nextShortestIdx) < nextPath.size()
               ? nextPath[std::size_t(nextShortestIdx)].get()
               : nullptr;
}

Path* Path::GetNextShortestPathFlying() const {
    return nextShortestIdxBypass >= 0 && std::size_t(nextShortestIdxBypass) < nextPath.size()
               ? nextPath[std::size_t(nextShortestIdxBypass)].get()
               : nullptr;
}

int Path::NextPathIndexOf(const Path* p) const { return IndexOf(nextPath, p); }

// ---- distances ----------------------------------------------------------------------------------

void Path::UpdateDistance(bool bypass) {
    float d = 0;
    // Only the pass along the platform routes fills this list again, so the bypass pass must leave
    // it alone.
    if (!bypass) cachedDistList.clear();
    for (std::size_t i = 1; i < wpSecList.size(); ++i) {
        const WPSection& sec = wpSecList[i];
        d += glm::distance(wpSecList[i - 1].GetExitPoint(0), sec.GetEntryPoint());
        if (bypass || !sec.isPlatform) continue;
        if (sec.branch) {
            // Each exit gets its own total. With gaps adding up to 7 and routes of 5 and 6 the
            // list holds 12 and 13, while cachedDistance stays at 7, without the last platform.
            for (const std::vector<glm::vec3>& route : sec.wpListList)
                cachedDistList.push_back(d + PolylineLength(route));
        } else {
            d += PolylineLength(sec.wpList);
        }
    }
    if (bypass)
        cachedDistanceBypass = d;
    else
        cachedDistance = d;
}

float Path::GetDistance(bool recalculate, int nextPathIdx, bool bypass) {
    if (recalculate) UpdateDistance(bypass);
    if (bypass) return cachedDistanceBypass;
    // A negative index asks for the branch currently chosen, which may itself be -1.
    if (nextPathIdx < 0) nextPathIdx = nextShortestIdx;
    if (!HasBranchingPlatformEnd()) return cachedDistance;
    // -1 (no branch leads on) has no length
    if (nextPathIdx < 0 || std::size_t(nextPathIdx) >= cachedDistList.size()) return Infinity;
    return cachedDistList[std::size_t(nextPathIdx)];
}

float Path::GetDistanceToEnd(bool recalculate) {
    if (recalculate) UpdateDistToEnd();
    return cachedDistToEnd;
}

void Path::UpdateDistToEnd() { cachedDistToEnd = CalculateDistToEnd(0); }

// Follows the chosen branch from path to path, adding each length and the gap to the next first
// waypoint to dist. A path without a valid destination, or an index that names no next path, makes
// the result Infinity.
float Path::CalculateDistToEnd(float dist) {
    Path* cur = this;
    // the network has no cycle (cut at start-up), so this walk ends; the bound is a safeguard
    for (std::size_t steps = 0; cur && cur->hasValidDestination && steps <= individualPathList.size();
         ++steps) {
        if (cur->IsEnd()) return dist + cur->GetDistance(false, 0, false);
        const int idx = cur->nextShortestIdx;
        if (idx < 0 || std::size_t(idx) >= cur->nextPath.size() || !cur->nextPath[std::size_t(idx)])
            return Infinity;
        Path* next = cur->nextPath[std::size_t(idx)].get();
        // The chosen index is also the exit, so the length and the gap below belong to the same
        // way across a branching platform.
        dist += cur->GetDistance(false, idx, false);
        dist += glm::distance(cur->GetLastWP(idx), next->GetFirstWP());
        cur = next;
    }
    return Infinity;
}

// ---- blocking bookkeeping -----------------------------------------------------------------------

void Path::AddBlockedEntry(const Path* prevP) {
    // Does nothing for a path that is not linked as a previous one.
    const int idx = IndexOf(prevPath, prevP);
    if (idx >= 0 && std::size_t(idx) < blockedEntryPoint.size()) blockedEntryPoint[std::size_t(idx)] = true;
}

void Path::RemoveBlockedEntry(const Path* prevP) {
    const int idx = IndexOf(prevPath, prevP);
    if (idx >= 0 && std::size_t(idx) < blockedEntryPoint.size()) blockedEntryPoint[std::size_t(idx)] = false;
}

void Path::AddBlockSec(int idx) {
    // Each index is kept once, so a single RemoveBlockSec opens the section however often it was
    // blocked.
    if (!IsSecBlocked(idx)) blockedSec.push_back(idx);
}

void Path::RemoveBlockSec(int idx) { std::erase(blockedSec, idx); }

// ---- creeps -------------------------------------------------------------------------------------

void Path::OnCreepEnter(UnitCreep* creep) { creepOnPath.emplace_back(creep); }

void Path::OnCreepExit(UnitCreep* creep) {
    const int idx = IndexOf(creepOnPath, creep);
    // Removes one entry only; a creep that is not on the list is ignored.
    if (idx >= 0) creepOnPath.erase(creepOnPath.begin() + idx);
}

// Returns a copy without the references that have gone empty, so callers may change creepOnPath
// while they walk it.
std::vector<UnitCreep*> Path::LiveCreeps() const {
    std::vector<UnitCreep*> out;
    for (const engine::Ref<UnitCreep>& c : creepOnPath)
        if (c) out.push_back(c.get());
    return out;
}

void Path::UpdateCreepPathInBranchingPlatformEnd() {
    const int last = GetWPCount() - 1;
    // Only creeps whose wpIdx is the last section are re-routed, as that is where the branches
    // part.
    for (UnitCreep* c : LiveCreeps())
        if (c->wpIdx == last) c->ForceAltPath();
}

// ---- tower changes ------------------------------------------------------------------------------

void Path::UpdatePlatformPath(BuildPlatform* platform, UnitTower* tower) {
    bool updated = false;
    for (std::size_t i = 0; i < wpSecList.size(); ++i) {
        WPSection& sec = wpSecList[i];
        if (!sec.isPlatform || sec.platform.get() != platform) continue;
        if (sec.branch && nextPath.empty()) continue;
        // With a tower given, sections whose route it does not touch are left alone; without one,
        // every section on the platform is routed anew.
        if (tower && !sec.RouteTouchedBy(tower->transform().position())) continue;

        sec.UpdatePlatformPath();
        updated = true;
        const int idx = static_cast<int>(i);
        // re-routing creeps may move them between lists, so each pass walks a snapshot
        if (idx == GetWPCount() - 1 && HasBranchingPlatformEnd() && sec.AnyRoute()) {
            for (UnitCreep* c : LiveCreeps())
                if (c->wpIdx == idx) c->ForceAltPath();
        } else if (!sec.AnyRoute()) {
            for (UnitCreep* c : LiveCreeps()) {
                // Creeps past this section are not affected by its closing.
                if (c->wpIdx > idx || c->EnableBypass()) continue; // the bypass never turns back
                // The others turn back only if they are at the first section or get no route from
                // the section. A creep that still gets one keeps going.
                if (c->wpIdx == 0 || sec.GetPathForUnit(c, true, -1).empty()) c->Reverse();
            }
        } else {
            for (UnitCreep* c : LiveCreeps())
                if (c->wpIdx == idx) c->ForceAltPath();
        }
    }
    // Towers do not change the bypass length, so only the walking one is measured again.
    // cachedDistToEnd is not touched here; callers needing it must ask for that update as well.
    if (updated) UpdateDistance(false);
}

bool Path::CheckForNode(BuildPlatform* platform, int nodeIdx) {
    // One failing section on this platform decides the answer; a path that does not use the
    // platform gives true.
    for (WPSection& sec : wpSecList)
        if (sec.isPlatform && sec.platform.get() == platform && !sec.CheckForNode(nodeIdx)) return false;
    return true;
}

bool Path::CheckForNodeAltPath(BuildPlatform* platform, int nodeIdx, const std::vector<Path*>& ignoreList) {
    for (WPSection& sec : wpSecList)
        if (sec.isPlatform && sec.platform.get() == platform && !sec.CheckForNodeAlt(nodeIdx, ignoreList))
            return false;
    return true;
}

} // namespace Zelvorn

// Runs during static initialisation, as does the registration of the reset that empties the shared
// path lists.
static const Zelvorn::GameRegistration kPathRegistration{engine::ComponentRegistry::Register<Zelvorn::Path>};
static const Zelvorn::StaticReset kPathReset{Zelvorn::Path::ResetForTests};
