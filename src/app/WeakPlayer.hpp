// WeakPlayer: the player who knows only one move, for measuring how forgiving a level is
// (`--weak-player`). Every `buildInterval` seconds of game time it builds the cheapest tower that
// fights (turret or area) it can afford on the next platform in turn, on its first free tile -
// platforms in scene order, pads (platforms no route crosses) before the crossing ones, tiles in
// node order - and does nothing else: no upgrades, sales, perks, abilities or early waves. It decides on fixed steps, so the same
// seed gives the same game at every frame rate.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace app {

class WeakPlayer : public engine::Component {
    ENGINE_COMPONENT(WeakPlayer)
public:
    float buildInterval = 5; // seconds of game time between two builds

    template <class Ar> void Fields(Ar& ar) { ar("buildInterval", buildInterval); }

    void FixedUpdate() override;

    // One build when a tower is affordable and a tile is free; true when it built.
    bool BuildCheapest();

    int builtCount = 0;

private:
    float untilNext_ = 0;
    int nextPlatform_ = 0; // the platform after the last one built on
};

} // namespace app
