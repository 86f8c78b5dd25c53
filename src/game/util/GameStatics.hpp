// The process-wide state of the game (handler lists, singletons, carry-over, progress) back to its
// start state, in one call: tests call it between cases. Each holder of such state adds its reset
// from its own .cpp, by one line at file scope with a name taken from the type:
//     static const Zelvorn::StaticReset kTowerManagerReset{TowerManager::ResetForTests};
// (the content databases add theirs inside ContentDB). Resets run in the order they were added.
#pragma once

namespace Zelvorn {

void ResetAllForTests();

struct StaticReset {
    explicit StaticReset(void (*reset)());
};

} // namespace Zelvorn
