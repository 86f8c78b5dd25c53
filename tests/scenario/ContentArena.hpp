// ContentArena: a small level built in code for trying shipped templates one at a time - a road
// from (-6,0,0) to (6,0,0) across a 5 x 3 platform at the origin (towers there maze the road), a
// 9 x 1 pad beside it at z = 2, every manager of a level (life capped at 30 with 20 to start; life
// and resources regenerate once a perk gives a rate), three authored waves of one Grunt, and the
// game started. The shipped databases are read from assets/DB.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/units/VisualObject.hpp"
#include "game/waves/SpawnManager.hpp"

#include <functional>
#include <string>
#include <vector>

namespace scenario {

class ContentArena {
public:
    // Builds the level in the active scene and starts it.
    ContentArena();

    // templates of the shipped databases, by name
    static Zelvorn::UnitCreep* CreepTemplate(const std::string& unitName);
    static Zelvorn::UnitTower* TowerTemplate(const std::string& unitName);

    // A creep of that template starting down the road now (wave index 99: no wave counts it).
    Zelvorn::UnitCreep* Spawn(const std::string& unitName);
    // A creep standing at `pos` on the road: it walks no further.
    Zelvorn::UnitCreep* Standing(const std::string& unitName, const glm::vec3& pos);
    // A tower of that template on the node nearest `at` (the platform for |z| < 1.5, else the pad),
    // built without paying and run until its construction completes.
    Zelvorn::UnitTower* Build(const std::string& unitName, const glm::vec3& at);

    // The perk or ability of that name: index in the manager's list, -1 when absent.
    static int PerkIndex(const std::string& name);
    static int AbilityIndex(const std::string& name);
    // Buys the perk for free, as a wave unlock does.
    static bool Grant(const std::string& perkName);
    // Makes the ability ready and fires it at `pos`.
    static bool Fire(const std::string& abilityName, const glm::vec3& pos);

    // Starts the next authored wave and destroys its Grunt: the wave is cleared and pays.
    void ClearAWave();

    // Runs frames of 1/50 s until `done` or `seconds` of game time; true when `done` held.
    static bool RunUntil(const std::function<bool()>& done, float seconds);
    static void Run(float seconds);

    // a visual of the template is out of the pool now (true when the template names none)
    static bool Showing(const Zelvorn::VisualObject& visual);
    // the clip was played since the arena started (true for no clip)
    static bool Played(const engine::AudioClipPtr& clip);
    static bool Hurt(const Zelvorn::Unit& u) { return u.IsDestroyed() || u.hp < u.GetFullHP(); }
    // Destroys a creep as an attack that empties its hit points does.
    static void Kill(Zelvorn::UnitCreep& creep);
    static std::vector<Zelvorn::UnitCreep*> LiveCreeps(const std::string& unitName);

    static int Gold() { return Zelvorn::RscManager::GetResourceList()[0]; }
    static int Crystal() { return Zelvorn::RscManager::GetResourceList()[1]; }

    Zelvorn::Path* road = nullptr;
    Zelvorn::BuildPlatform* maze = nullptr;
    Zelvorn::BuildPlatform* pad = nullptr;
};

} // namespace scenario
