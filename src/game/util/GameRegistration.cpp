/*
 * Queues component registration steps during static start-up and runs them, in the order they were
 * added, when RegisterGameComponents is called.
 */
#include "game/util/GameRegistration.hpp"

#include <vector>

namespace Zelvorn {

namespace {
std::vector<void (*)()>& GameRegistrationSteps() {
    static std::vector<void (*)()> steps;
    return steps;
}
} // namespace

GameRegistration::GameRegistration(void (*step)()) { GameRegistrationSteps().push_back(step); }

void RegisterGameComponents() {
    for (void (*step)() : GameRegistrationSteps()) step();
}

} // namespace Zelvorn
