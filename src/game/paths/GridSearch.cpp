#include "game/paths/GridSearch.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Zelvorn {

namespace {

// These limits lie between the distances 1, 1.41 and 2 tiles, so distance alone tells straight,
// diagonal and farther nodes apart. With a grid size of 2, a straight step of 2.0 is under 2.2,
// and a diagonal of 2.83 is under 3.0.
constexpr float StraightStep = 1.1f; // a step shorter than this many tiles is not diagonal
constexpr float DiagonalLimit = 1.5f;

float Dist2(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

bool Valid(const NodeGraph& graph, int n) { return n >= 0 && n < static_cast<int>(graph.size()); }

// Positions on a platform come from transforms, so "the same row" allows for rounding.
bool NearlyEqual(float a, float b, float gridSize) { return std::fabs(a - b) <= 1e-4f * gridSize; }

} // namespace

// ---- open set -----------------------------------------------------------------------------------

std::uint64_t GridSearch::Key(float f, float g) {
    // +0 for -0, so that equal scores give equal keys
    return (std::uint64_t(std::bit_cast<std::uint32_t>(f + 0.0f)) << 32) |
           std::bit_cast<std::uint32_t>(g + 0.0f);
}

// ---- search -------------------------------------------------------------------------------------

bool GridSearch::IsDiagonallyBlocked(const NodeGraph& graph, int srcN, int tgtN) const {
    if (!settings.diagonalNeighbour) return false;
    const NodeTD& src = graph[std::size_t(srcN)];
    const NodeTD& tgt = graph[std::size_t(tgtN)];
    const float straight = StraightStep * settings.gridSize;
    if (Dist2(src.pos, tgt.pos) < straight * straight) return false;
    for (int i = 0; i < src.neighbourCount; ++i) {
        const int n = src.neighbourNode[std::size_t(i)];
        // A shared corner is a straight neighbour: a diagonal one lies two tiles or more from any
        // other diagonal target, so it is skipped without loading it.
        if (n == tgtN || src.neighbourCost[std::size_t(i)] >= straight) continue;
        const NodeTD& corner = graph[std::size_t(n)];
        // One blocked corner is enough. For a step from (0,0) to (1,1) the corners are (1,0) and
        // (0,1), each one tile from the target.
        if (Dist2(corner.pos, tgt.pos) < straight * straight && corner.IsBlocked()) return true;
    }
    return false;
}

// The open set is a bucket queue on scoreF: bucket k holds the entries with scoreF in
// [k, k + 1) 32nds of a tile, so every entry of a lower bucket has the lower scoreF and the least
// key is found by scanning the lowest bucket that has entries. Open scores lie within a few tiles
// of each other, so a bucket holds one or two entries and pushing costs no reordering.
inline std::size_t GridSearch::BucketOf(float f) const {
    const float k = f * bucketsPerUnit_;
    // scores are never negative; beyond the last bucket they share it, which stays exact
    return k < float(MaxBuckets - 1) ? std::size_t(k) : MaxBuckets - 1;
}

inline void GridSearch::PushOpen(float f, float g, int slot, int node) {
    const std::size_t b = BucketOf(f);
    if (b >= buckets_.size()) buckets_.resize(std::max(b + 1, buckets_.size() * 2));
    std::vector<OpenEntry>& bucket = buckets_[b];
    if (bucket.empty()) usedBuckets_.push_back(b);
    bucket.push_back({Key(f, g), slot, node});
    lowestBucket_ = std::min(lowestBucket_, b);
    ++openEntries_;
}

GridSearch::OpenEntry GridSearch::PopOpen() {
    while (buckets_[lowestBucket_].empty()) ++lowestBucket_;
    std::vector<OpenEntry>& bucket = buckets_[lowestBucket_];
    std::size_t best = 0;
    for (std::size_t i = 1; i < bucket.size(); ++i)
        if (Later{}(bucket[best], bucket[i])) best = i;
    const OpenEntry top = bucket[best];
    bucket[best] = bucket.back(); // the order inside a bucket does not matter: it is scanned
    bucket.pop_back();
    --openEntries_;
    return top;
}

void GridSearch::ClearOpen() {
    for (std::size_t b : usedBuckets_) buckets_[b].clear();
    usedBuckets_.clear();
    lowestBucket_ = MaxBuckets;
    openEntries_ = 0;
    bucketsPerUnit_ = settings.gridSize > 0 ? 32 / settings.gridSize : 32;
}

// A node's mark for this search; the first look at a node in a search finds an old stamp and
// records whether it is blocked, so later looks read four bytes instead of the node.
inline std::uint32_t GridSearch::Mark(const NodeGraph& graph, int n) {
    std::uint32_t& mark = marks_[std::size_t(n)];
    if ((mark >> StampShift) != stamp_)
        mark = (stamp_ << StampShift) | (graph[std::size_t(n)].IsBlocked() ? BlockedBit : 0u);
    return mark;
}

inline void GridSearch::SetState(int n, std::uint32_t state) {
    std::uint32_t& mark = marks_[std::size_t(n)];
    mark = (mark & ~StateBits) | state;
}

void GridSearch::NewStamp(std::size_t count) {
    if (marks_.size() < count) {
        marks_.resize(count, 0);
        cells_.resize(count);
    }
    if (stamp_ >= MaxStamp) { // wrapped: old marks could match a reused stamp
        std::fill(marks_.begin(), marks_.end(), 0u);
        stamp_ = 0;
    }
    ++stamp_;
}

// The score update of every neighbour of `c` and the opening of the new ones, in one pass: the
// update of one neighbour reads nothing that opening another changes, so this is the same as
// updating all first and opening after.
void GridSearch::ExpandNeighbours(const NodeGraph& graph, int c, const glm::vec3& targetPos) {
    const NodeTD& cur = graph[std::size_t(c)];
    const SearchCell curCell = cells_[std::size_t(c)];
    const glm::vec3 curPos = cur.pos;
    const int count = cur.neighbourCount;
    const bool hasParent = curCell.parent >= 0;
    // The tables hold what the tests below would work out from positions, for the grid size they
    // were made for; a graph without them (or a parent outside the list) takes the long way.
    const bool tables = cur.tablesReady && cur.tableGridSize == settings.gridSize;
    // the parent's place in this node's list (the last, should a graph list one twice)
    int parentEntry = -1;
    if (tables && hasParent)
        for (int i = 0; i < count; ++i)
            if (cur.neighbourNode[std::size_t(i)] == curCell.parent) parentEntry = i;
    const bool tableStraight = parentEntry >= 0;
    const glm::vec3 inDir = hasParent && !tableStraight
                                ? glm::normalize(curPos - graph[std::size_t(curCell.parent)].pos)
                                : glm::vec3(0.0f);
    const unsigned straightBits = tableStraight ? unsigned(cur.straightOn >> (8 * parentEntry)) & 0xFFu : 0u;
    const bool diagonal = settings.diagonalNeighbour;
    const float penaltyCost = 2 * settings.gridSize;

    for (int i = 0; i < count; ++i) {
        const int n = cur.neighbourNode[std::size_t(i)];
        const std::uint32_t mark = Mark(graph, n);
        if ((mark & StateBits) == ClosedState || (mark & BlockedBit)) continue;

        bool diagonalBlocked = false;
        if (diagonal && tables) {
            if ((cur.diagonalMask >> i) & 1u)
                for (unsigned m = cur.cornerMask[std::size_t(i)]; m != 0 && !diagonalBlocked; m &= m - 1)
                    diagonalBlocked =
                        Mark(graph, cur.neighbourNode[std::size_t(std::countr_zero(m))]) & BlockedBit;
        } else if (diagonal) {
            diagonalBlocked = IsDiagonallyBlocked(graph, c, n);
        }
        const float penalty = diagonalBlocked ? penaltyCost : 0.0f;
        const NodeTD& nb = graph[std::size_t(n)];
        // going straight on is cheaper; computed for every neighbour rather than behind a test of
        // the angle, which would go either way at random (inDir is zero without a parent)
        float factor = 1.0f;
        if (tableStraight) {
            factor = (straightBits >> i) & 1u ? 0.95f : 1.0f;
        } else {
            const glm::vec3 d = inDir - glm::normalize(nb.pos - curPos);
            factor = hasParent && glm::dot(d, d) < 1e-10f ? 0.95f : 1.0f;
        }
        const float g = curCell.g + factor * (penalty + cur.neighbourCost[std::size_t(i)]);
        SearchCell& cell = cells_[std::size_t(n)];

        if ((mark & StateBits) == OpenState) {
            if (g < cell.g) {
                cell.parent = c;
                cell.g = g;
                cell.f = g + cell.h;
                // lazy re-insertion: the old entry stays and is skipped when it surfaces
                PushOpen(cell.f, cell.g, cell.slot, n);
            }
            continue;
        }
        // unassigned: scored afresh every time, as a node first reached
        cell.h = penalty + glm::distance(nb.pos, targetPos);
        cell.parent = c;
        cell.g = g;
        cell.f = g + cell.h;
        if (diagonalBlocked) continue; // scored, but never opened from here

        SetState(n, OpenState);
        int slot = nextSlot_;
        if (freeHead_ < freeSlots_.size())
            slot = freeSlots_[freeHead_++]; // the oldest freed slot
        else
            ++nextSlot_;
        cell.slot = slot;
        PushOpen(cell.f, cell.g, slot, n);
        // its adjacency is read when it is expanded, mostly soon: start loading it now
        __builtin_prefetch(&nb.neighbourNode);
    }
}

std::vector<int> GridSearch::Expand(const NodeGraph& graph, int startN, int endN) {
    NewStamp(graph.size());
    ClearOpen();
    freeSlots_.clear();
    freeHead_ = 0;
    nextSlot_ = 0;
    expanded_.clear();

    std::vector<int> route;
    if (startN == endN) {
        route.push_back(startN);
        return route;
    }

    const glm::vec3 targetPos = graph[std::size_t(endN)].pos;
    cells_[std::size_t(startN)] = SearchCell{};
    Mark(graph, startN);
    int cur = startN;
    bool found = false;
    for (;;) {
        SetState(cur, ClosedState);
        expanded_.push_back(cur);
        ExpandNeighbours(graph, cur, targetPos);

        int next = -1;
        while (openEntries_ > 0) {
            const OpenEntry top = PopOpen();
            const SearchCell& cand = cells_[std::size_t(top.node)];
            if ((marks_[std::size_t(top.node)] & StateBits) != OpenState || Key(cand.f, cand.g) != top.scores)
                continue; // stale
            next = top.node;
            freeSlots_.push_back(top.slot);
            break;
        }
        if (next < 0) break;
        if (next == endN) {
            found = true;
            break;
        }
        cur = next;
    }

    if (found)
        for (int n = endN; n >= 0; n = cells_[std::size_t(n)].parent) route.push_back(n);
    return route; // end first
}

int GridSearch::SlotOf(int n) const {
    if (n < 0 || std::size_t(n) >= marks_.size() || (marks_[std::size_t(n)] >> StampShift) != stamp_)
        return -1;
    const std::uint32_t state = marks_[std::size_t(n)] & StateBits;
    return state == Unassigned ? -1 : cells_[std::size_t(n)].slot;
}

std::vector<int> GridSearch::SearchNodes(NodeGraph& graph, int startN, int endN, int blockN) {
    if (!Valid(graph, startN) || !Valid(graph, endN) || graph[std::size_t(startN)].IsBlocked()) return {};
    const bool blockValid = Valid(graph, blockN);
    const bool blockWalkable = blockValid && graph[std::size_t(blockN)].walkable;
    if (blockValid) graph[std::size_t(blockN)].walkable = false;
    std::vector<int> route = Expand(graph, startN, endN);
    if (blockValid) graph[std::size_t(blockN)].walkable = blockWalkable;
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<glm::vec3> GridSearch::Search(NodeGraph& graph, int startN, int endN, int blockN, bool smoothing,
                                          std::vector<int>* routeNodes) {
    if (routeNodes) routeNodes->clear();
    if (!Valid(graph, startN) || !Valid(graph, endN) || graph[std::size_t(startN)].IsBlocked()) return {};
    const bool blockValid = Valid(graph, blockN);
    const bool blockWalkable = blockValid && graph[std::size_t(blockN)].walkable;
    if (blockValid) graph[std::size_t(blockN)].walkable = false;

    std::vector<int> nodes = Expand(graph, startN, endN); // end first
    if (routeNodes) routeNodes->assign(nodes.rbegin(), nodes.rend());
    std::vector<glm::vec3> path;
    if (smoothing && settings.smoothing == _Smoothing::Diagonal && !settings.diagonalNeighbour) {
        path = PathSmoothing(graph, std::move(nodes));
    } else {
        path.reserve(nodes.size());
        for (int n : nodes) path.push_back(graph[std::size_t(n)].pos);
        if (smoothing && settings.smoothing == _Smoothing::Free) PathSmoothingFree(path, false);
    }
    std::reverse(path.begin(), path.end());

    // the previous state, not just "walkable": a node that was not walkable stays so
    if (blockValid) graph[std::size_t(blockN)].walkable = blockWalkable;
    return path;
}

bool GridSearch::StillConnected(NodeGraph& graph, const std::vector<int>& route, int blockN) {
    if (route.empty()) return false;
    for (int n : route)
        if (!Valid(graph, n)) return false;
    // as in a search, the start is tested before blockN is taken out
    const bool startBlocked = graph[std::size_t(route[0])].IsBlocked();
    // the corner test reads walkability, so the extra tile is taken out as a search would take it
    const bool blockValid = Valid(graph, blockN);
    const bool blockWalkable = blockValid && graph[std::size_t(blockN)].walkable;
    if (blockValid) graph[std::size_t(blockN)].walkable = false;
    auto stepOpen = [&](int from, int to) {
        const std::span<const int> nbs = graph[std::size_t(from)].Neighbours();
        // a graph laid out again since the route was found may no longer link its steps
        return std::find(nbs.begin(), nbs.end(), to) != nbs.end() && !graph[std::size_t(to)].IsBlocked() &&
               !IsDiagonallyBlocked(graph, from, to);
    };

    // the route is whole up to `firstBreak` (exclusive) and again from `tail` on
    const std::size_t count = route.size();
    std::size_t firstBreak = startBlocked ? 0 : count;
    for (std::size_t i = 1; i < count && firstBreak == count; ++i)
        if (!stepOpen(route[i - 1], route[i])) firstBreak = i;
    std::size_t tail = count;
    if (firstBreak > 0 && firstBreak < count && !graph[std::size_t(route[count - 1])].IsBlocked()) {
        tail = count - 1;
        while (tail > firstBreak && stepOpen(route[tail - 1], route[tail])) --tail;
    }

    bool connected = firstBreak == count;
    const bool flood = firstBreak > 0 && firstBreak < count && tail < count;
    if (flood) {
        // Meeting the whole last part proves a route: start to the break, round it, on to the end.
        if (floodMark_.size() < graph.size()) floodMark_.resize(graph.size(), 0);
        if (floodStamp_ >= 0xFFFFFFFEu) {
            std::fill(floodMark_.begin(), floodMark_.end(), 0);
            floodStamp_ = 0;
        }
        const std::uint32_t seen = ++floodStamp_, goal = ++floodStamp_;
        for (std::size_t i = tail; i < count; ++i) floodMark_[std::size_t(route[i])] = goal;
        floodQueue_.clear();
        floodQueue_.push_back(route[firstBreak - 1]);
        floodMark_[std::size_t(route[firstBreak - 1])] = seen;
        for (std::size_t q = 0; q < floodQueue_.size() && !connected; ++q) {
            const int u = floodQueue_[q];
            for (int v : graph[std::size_t(u)].Neighbours()) {
                std::uint32_t& mark = floodMark_[std::size_t(v)];
                if (mark == seen || graph[std::size_t(v)].IsBlocked() || IsDiagonallyBlocked(graph, u, v))
                    continue;
                if (mark == goal) {
                    connected = true;
                    break;
                }
                mark = seen;
                floodQueue_.push_back(v);
            }
        }
    }
    if (blockValid) graph[std::size_t(blockN)].walkable = blockWalkable;
    // A flood that ends without meeting it has filled what lies beyond the break; on a flat grid
    // that is the start's side and proves there is no route, but steps on uneven ground need not
    // be open both ways, so the search settles it.
    if (flood && !connected) return !SearchNodes(graph, route.front(), route.back(), blockN).empty();
    return connected;
}

// ---- smoothing ----------------------------------------------------------------------------------

void GridSearch::PathSmoothingFree(std::vector<glm::vec3>& path, bool reverse) const {
    // Three parallel lines are tested, covering a strip 0.9 tiles wide. With a grid size of 2, the
    // outer lines lie 0.9 units to each side. A purely vertical step has no sideways offset, so
    // its lines coincide.
    const float side = 0.45f * settings.gridSize;
    auto clear = [&](const glm::vec3& a, const glm::vec3& b) {
        if (!stepClear) return true;
        glm::vec3 d = b - a;
        glm::vec3 perp(-d.z, 0, d.x);
        float len = glm::length(perp);
        if (len > 0) perp *= side / len;
        return stepClear(a, b) && stepClear(a + perp, b + perp) && stepClear(a - perp, b - perp);
    };
    // From each point the scan stops at the first later point that is not clear, so a clear one
    // beyond it is not considered. With i = 0 and last = 3, points 1 and 2 are erased. Writing i +
    // 2 < size avoids unsigned wrap-around on short paths.
    for (std::size_t i = 0; i + 2 < path.size(); ++i) {
        std::size_t last = 0;
        for (std::size_t j = i + 2; j < path.size(); ++j) {
            if (!clear(path[i], path[j])) break;
            last = j;
        }
        if (last > 0) path.erase(path.begin() + std::ptrdiff_t(i + 1), path.begin() + std::ptrdiff_t(last));
    }
    ResamplePath(path);
    // The second pass works from the other end and can cut at the points resampling has just
    // added. Its flag ends the recursion, and the second reversal restores the caller's order.
    if (!reverse) {
        std::reverse(path.begin(), path.end());
        PathSmoothingFree(path, true);
        std::reverse(path.begin(), path.end());
    }
}

void GridSearch::ResamplePath(std::vector<glm::vec3>& path) const {
    const float step = StraightStep * settings.gridSize;
    if (step <= 0) return; // a zero grid would insert points forever
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // An inserted point becomes the next start, so the rest of the gap is divided in turn. At
        // grid size 1, a gap of 3 gets points at 1.1 and 2.2, leaving 0.8.
        glm::vec3 d = path[i + 1] - path[i];
        float len = glm::length(d);
        // a gap of exactly one step (up to rounding) would get a point on top of the next one
        if (len > step * (1 + 1e-4f))
            path.insert(path.begin() + std::ptrdiff_t(i + 1), path[i] + d * (step / len));
    }
}

int GridSearch::GetDiagonalNode(const NodeGraph& graph, int from, const glm::vec3& dir) const {
    const NodeTD& cur = graph[std::size_t(from)];
    for (int n : cur.Neighbours()) {
        glm::vec3 off = graph[std::size_t(n)].pos - cur.pos;
        // Moving the right way along one axis is enough, since a diagonal is made of two straight
        // links: toward (1,1) the way leads through (1,0) or (0,1).
        bool toward = (dir.x != 0 && off.x * dir.x > 0) || (dir.z != 0 && off.z * dir.z > 0);
        if (!toward) continue;
        for (int nn : graph[std::size_t(n)].Neighbours()) {
            glm::vec3 step = graph[std::size_t(nn)].pos - cur.pos;
            // A neighbour links back to the starting node, and that zero vector cannot be
            // normalised.
            if (glm::dot(step, step) <= 0) continue;
            glm::vec3 d = glm::normalize(step) - dir;
            if (glm::dot(d, d) < 1e-8f) return nn;
        }
    }
    return -1;
}

std::vector<glm::vec3> GridSearch::PathSmoothing(const NodeGraph& graph, std::vector<int> nodes) const {
    const float g = settings.gridSize;
    auto isNeighbour = [&](int a, int b) {
        for (int n : graph[std::size_t(a)].Neighbours())
            if (n == b) return true;
        return false;
    };
    // Long diagonals may only use nodes whose linked neighbours are free as well, which is
    // stricter than the corner test for a single square.
    auto clearNode = [&](int n) {
        const NodeTD& node = graph[std::size_t(n)];
        if (node.neighbourCount == 0 || node.IsBlocked()) return false;
        for (int nb : node.Neighbours())
            if (graph[std::size_t(nb)].IsBlocked()) return false;
        return true;
    };

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The window grows until nodes i and j lie on an exact diagonal, and only that first match
        // is tried. The staircase (0,0), (1,0), (1,1), (2,1), (2,2) shrinks to (0,0), (1,1),
        // (2,2).
        for (std::size_t s = 2; i + s < nodes.size(); ++s) {
            const std::size_t j = i + s;
            const glm::vec3 pi = graph[std::size_t(nodes[i])].pos;
            const glm::vec3 pj = graph[std::size_t(nodes[j])].pos;
            const float dx = pj.x - pi.x, dz = pj.z - pi.z;
            const bool diagonal = !NearlyEqual(dx, 0, g) && !NearlyEqual(dz, 0, g) &&
                                  NearlyEqual(std::fabs(dx), std::fabs(dz), g);
            if (!diagonal) continue; // widen the window

            if (s == 2) {
                int shared = 0;
                bool allFree = true;
                for (int n : graph[std::size_t(nodes[i])].Neighbours()) {
                    if (!isNeighbour(nodes[j], n)) continue;
                    ++shared;
                    const NodeTD& corner = graph[std::size_t(n)];
                    if (!corner.IsWalkable() || corner.IsOccupied()) allFree = false;
                }
                // Both corners of the square must exist and be free before the middle node goes.
                // Beside a gap in the platform only one corner is shared, and the bend stays.
                if (shared >= 2 && allFree) nodes.erase(nodes.begin() + std::ptrdiff_t(i + 1));
            } else {
                const glm::vec3 dir = glm::normalize(glm::vec3(dx, 0, dz));
                std::vector<int> stepped;
                int cur = nodes[i];
                bool reached = false;
                // Walks the diagonal tile by tile, giving up at a missing or crowded node, and
                // node j must pass the same test. The count limit ends a walk that misses j.
                while (stepped.size() < s) {
                    int next = GetDiagonalNode(graph, cur, dir);
                    if (next < 0 || !clearNode(next)) break;
                    stepped.push_back(next);
                    cur = next;
                    if (next == nodes[j]) {
                        reached = true;
                        break;
                    }
                }
                // Nodes between i and j are replaced only after a complete walk. For (0,0), (1,0),
                // (2,0), (2,1), (2,2) the three middle nodes give way to (1,1).
                if (reached) {
                    stepped.pop_back(); // that is node j itself
                    nodes.erase(nodes.begin() + std::ptrdiff_t(i + 1), nodes.begin() + std::ptrdiff_t(j));
                    nodes.insert(nodes.begin() + std::ptrdiff_t(i + 1), stepped.begin(), stepped.end());
                }
            }
            break; // move on to the next i
        }
    }
    std::vector<glm::vec3> out;
    out.reserve(nodes.size());
    for (int n : nodes) out.push_back(graph[std::size_t(n)].pos);
    return out;
}

// ---- graph helpers ------------------------------------------------------------------------------

float GridSearch::GetHorizontalDistance(const glm::vec3& p1, const glm::vec3& p2) {
    return glm::length(glm::vec2(p1.x - p2.x, p1.z - p2.z));
}

int GridSearch::GetNearestNode(const glm::vec3& point, const NodeGraph& graph, int searchMode) {
    if (searchMode < 0 || searchMode > 2) return -1;
    int best = -1;
    float bestD = 0;
    for (const NodeTD& node : graph) {
        if (searchMode == 1 && !node.IsWalkable()) continue;
        if (searchMode == 2 && node.IsWalkable()) continue;
        float d = Dist2(point, node.pos);
        if (best < 0 || d < bestD) {
            // The ID is returned and then used as an index elsewhere, so every node's ID must
            // equal its position in the graph.
            best = node.ID;
            bestD = d;
        }
    }
    return best;
}

void GridSearch::ConnectNeighbours(NodeGraph& graph, int tilesPerRow, float gridSize, bool diagonal) {
    const int count = static_cast<int>(graph.size());
    const float limit = gridSize * (diagonal ? DiagonalLimit : StraightStep);
    const int t = tilesPerRow;
    for (NodeTD& node : graph) {
        node.neighbourCount = 0;
        if (!node.IsWalkable()) continue;
        const int id = node.ID;
        const int candidates[8] = {id + 1,     id - 1,     id + t,     id - t,
                                   id + t + 1, id + t - 1, id - t + 1, id - t - 1};
        for (int c : candidates) {
            if (c < 0 || c >= count) continue;
            float d = GetHorizontalDistance(node.pos, graph[std::size_t(c)].pos);
            if (d < limit) node.AddNeighbour(c, d);
        }
    }
    for (NodeTD& node : graph) MakeTables(graph, node, gridSize);
}

// The same expressions the search evaluates, so that the tables answer bit for bit as it would.
void GridSearch::MakeTables(const NodeGraph& graph, NodeTD& node, float gridSize) {
    const int count = node.neighbourCount;
    const float straight = StraightStep * gridSize;
    node.straightOn = 0;
    node.diagonalMask = 0;
    node.cornerMask.fill(0);
    for (int j = 0; j < count; ++j) {
        const NodeTD& nb = graph[std::size_t(node.neighbourNode[std::size_t(j)])];
        for (int p = 0; p < count; ++p) {
            const glm::vec3 inDir =
                glm::normalize(node.pos - graph[std::size_t(node.neighbourNode[std::size_t(p)])].pos);
            const glm::vec3 d = inDir - glm::normalize(nb.pos - node.pos);
            if (glm::dot(d, d) < 1e-10f) node.straightOn |= std::uint64_t(1) << (8 * p + j);
        }
        if (Dist2(node.pos, nb.pos) < straight * straight) continue;
        node.diagonalMask |= std::uint8_t(1u << j);
        for (int k = 0; k < count; ++k) {
            if (k == j || node.neighbourCost[std::size_t(k)] >= straight) continue;
            const NodeTD& corner = graph[std::size_t(node.neighbourNode[std::size_t(k)])];
            if (Dist2(corner.pos, nb.pos) < straight * straight)
                node.cornerMask[std::size_t(j)] |= std::uint8_t(1u << k);
        }
    }
    node.tableGridSize = gridSize;
    node.tablesReady = true;
}

NodeGraph GridSearch::MakeFlatGrid(int columns, int rows, float gridSize, bool diagonal) {
    NodeGraph graph;
    graph.reserve(std::size_t(std::max(0, columns * rows)));
    // Row by row order makes each ID match its index: with 4 columns, row 2 and column 1 give node
    // 9. A row or column count of zero or less leaves the graph empty.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            graph.emplace_back(r * columns + c, glm::vec3(float(c) * gridSize, 0, float(r) * gridSize));
    ConnectNeighbours(graph, columns, gridSize, diagonal);
    return graph;
}

// Sweeps the whole graph, whereas the searches above clear just the nodes they reached.
void GridSearch::ResetGraph(NodeGraph& graph) {
    for (NodeTD& node : graph) node.ResetSearch();
}

} // namespace Zelvorn
