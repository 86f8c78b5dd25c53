// The game's start-up registrations: each component type registers with the engine's component
// registry from its own .cpp, by one line at file scope with a name taken from the type (sources
// are compiled in batches, so file-local names must not clash):
//     static const Zelvorn::GameRegistration kTowerManagerRegistration{
//         engine::ComponentRegistry::Register<TowerManager>};
// Other start-up tables (texture painters) add their step the same way. Constructing one only
// appends the step to a list built on first use, so the order of static start-up does not matter.
#pragma once

namespace Zelvorn {

struct GameRegistration {
    explicit GameRegistration(void (*step)());
};

// Runs every registration step; safe to call more than once.
void RegisterGameComponents();

} // namespace Zelvorn
