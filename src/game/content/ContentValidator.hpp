// ContentValidator: checks the content in the assets folder as a designer would want it checked
// before playing - every database, template and scene - and answers one line per problem, each
// naming its file (relative to the assets folder) and, where there is one, its object, component
// and field, in the loader's own form ("DB/PerkDB.json, field 'perkList[2].prereq': ...").
// What it checks: every file loads and its references resolve; ids are unique within a database;
// stat blocks are sound (min <= max, ranges, cooldowns, durations and costs not negative, chances in
// 0..1, unit hit points above 0, effect, armour and damage ids that exist); perks name perks,
// towers, abilities and effects that exist and their prerequisites form no cycle; in every scene
// with a level controller, every start path and spawn path reaches a destination with nothing
// built and every wave names creeps of DB/CreepDB.json; the per-difficulty starts fit the level
// (at most three, life within the cap); every level on the menu strip exists and has the managers
// it needs and its HUD.
// Choices: level scenes are loaded into the world as a run would (start-up hooks run, no frame);
// warnings and errors logged while a level starts count as problems of that level, so a level
// that would complain in play does not validate.
#pragma once

#include <string>
#include <vector>

namespace Zelvorn {

class ContentValidator {
public:
    // Checks the content of the engine's assets folder. Needs the component types registered and a
    // data folder that may be written (levels starting up create their save folders).
    static std::vector<std::string> ValidateAll();

private:
    std::vector<std::string> problems_;

    void Report(const std::string& file, const std::string& object, const std::string& component,
                const std::string& field, const std::string& message);
    void ReportLine(const std::string& line);

    void CheckDatabases();
    void CheckTemplates();
    void CheckTowers();
    void CheckCreeps();
    void CheckAbilities();
    void CheckEffects();
    void CheckPerks();
    void CheckScenes();
    void CheckLevel(const std::string& scene, bool onMenu);
    void CheckDifficultyFields(const std::string& file);
    std::vector<std::string> MenuLevelScenes();
};

} // namespace Zelvorn
