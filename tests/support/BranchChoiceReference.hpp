// The branch choice as it was made by listing route chains: walk every listed chain through `path`
// and take the next path of the first chain of least sum, in chain order. The reference the chainless
// choice (Path::GetNextShortestPath) is checked against in the tests and timed against in the
// route benchmarks.
#pragma once

#include "game/paths/Path.hpp"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>

namespace testing_support {

inline Zelvorn::Path* ChoiceByListingChains(Zelvorn::Path* path, bool bypass) {
    const Zelvorn::Path::Chain* best = nullptr;
    std::size_t bestPos = 0;
    float bestSum = 0;
    for (const Zelvorn::Path::Chain& chain : Zelvorn::Path::GetCompletePathList()) {
        const auto at =
            std::find_if(chain.begin(), chain.end(), [&](const auto& p) { return p.get() == path; });
        if (at == chain.end() || at + 1 == chain.end()) continue;
        const std::size_t pos = std::size_t(at - chain.begin());
        float sum = 0;
        if (path->HasBranchingPlatformEnd())
            sum = path->GetDistance(false, path->NextPathIndexOf(chain[pos + 1].get()), bypass);
        bool open = true;
        for (std::size_t c = pos; c + 1 < chain.size(); ++c) {
            Zelvorn::Path* a = chain[c].get();
            Zelvorn::Path* b = chain[c + 1].get();
            if (!bypass && (b->IsBlocked() || b->IsEntryBlocked(a))) {
                open = false;
                break;
            }
            const int exitToB = a->HasBranchingPlatformEnd() ? a->NextPathIndexOf(b) : 0;
            sum += glm::distance(a->GetLastWP(exitToB), b->GetFirstWP());
            int exitOfB = 0;
            if (c + 2 < chain.size() && b->HasBranchingPlatformEnd())
                exitOfB = b->NextPathIndexOf(chain[c + 2].get());
            sum += b->GetDistance(false, exitOfB, bypass);
        }
        if (open && (!best || sum < bestSum)) {
            best = &chain;
            bestPos = pos;
            bestSum = sum;
        }
    }
    return best ? (*best)[bestPos + 1].get() : nullptr;
}

} // namespace testing_support
