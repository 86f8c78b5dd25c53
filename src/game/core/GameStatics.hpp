// The process-wide state of the game (handler lists, singletons, carry-over, progress) back to its
// start state, in one call: tests call it between cases. Every holder of such state adds its reset here.
#pragma once

namespace Zelvorn {
void ResetAllForTests();
} // namespace Zelvorn
