// Autoplay: a built-in player the app adds to a level (`--autoplay`). It plays as a player would,
// only through the tower manager's, the towers' and the spawn manager's public operations: it
// builds towers on the free platform nodes that see most of the creeps' routes, keeps mines for
// the tiles the routes need, upgrades and replaces towers when it can spare the resources, sells
// its resource towers once the last wave is out, and calls the next wave early while the field is
// clear and no life has been lost. With a perk manager it spends its perk points on perks as soon as
// it has them, and with an ability manager it fires abilities at the densest clusters of creeps and
// at damaged towers, only through those managers' public operations. Every choice among equals draws from the game's seeded random
// source, so one seed gives one game. It decides on fixed steps, so frame lengths do not matter, and
// its own state goes into the wave saves, so a resumed game is played on as the uninterrupted one.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <glm/vec3.hpp>
#include <vector>

namespace Zelvorn {
class BuildPlatform;
class Path;
class UnitTower;
} // namespace Zelvorn

namespace app {

class Autoplay : public engine::Component {
    ENGINE_COMPONENT(Autoplay)
public:
    float decisionInterval = 0.25f; // seconds of game time between two decisions
    float spareFraction = 0.35f;    // of the gold kept back from upgrades while towers are few

    template <class Ar> void Fields(Ar& ar) {
        ar("decisionInterval", decisionInterval);
        ar("spareFraction", spareFraction);
    }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // One decision: a perk and an ability when they are due, then at most one build, upgrade or sale,
    // then perhaps an early wave.
    void Decide();

    int builtCount = 0, upgradeCount = 0, soldCount = 0, earlyWaveCount = 0;
    int perkCount = 0, abilityCount = 0;

private:
    struct Spot {
        Zelvorn::BuildPlatform* platform;
        int nodeID;
        glm::vec3 pos;
    };

    // The level's platforms and paths, found once: a level makes none after it has loaded, and a
    // scene-wide search at every decision cost the player a tenth of a long game.
    void FindLevelParts();
    std::vector<Spot> FreeSpots() const;
    std::vector<glm::vec3> RoutePoints() const;
    bool TryBuild();
    bool TryUpgrade();
    bool TrySell();
    void TryEarlyWave();
    bool TryPerk();
    bool TryAbility();
    // The template of the plan's current kind to build now; none when nothing of that kind is
    // affordable (`waitForIt` then tells whether one would be buildable with more resources).
    Zelvorn::UnitTower* NextTemplate(bool& waitForIt);

    // What the player decides from that the level does not hold, written with each wave save and
    // taken back when one is restored, so a resumed game is played on as it was.
    engine::Json SaveState() const;
    void RestoreState(const engine::Json& state);

    std::vector<engine::Ref<Zelvorn::BuildPlatform>> platforms_; // in scene order, inactive ones too
    std::vector<engine::Ref<Zelvorn::Path>> paths_;
    bool levelPartsFound_ = false;
    float timer_ = 0;
    int planStep_ = 0;
    int startLife_ = -1;
};

} // namespace app
