/*
 * Keeps reset functions in a list built on first use, so static start-up order between source
 * files does not matter.
 */
#include "game/util/GameStatics.hpp"

#include <vector>

namespace Zelvorn {

namespace {
std::vector<void (*)()>& StaticResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

StaticReset::StaticReset(void (*reset)()) { StaticResets().push_back(reset); }

void ResetAllForTests() {
    for (void (*reset)() : StaticResets()) reset();
}

} // namespace Zelvorn
