// DamageTable: the process-wide factor by which damage of a damage type is multiplied against an
// armour type, read once from the damage table database (whose lists it shares, not copies).
// Implementer's choices: without the database asset every factor is 1; an armour type with fewer
// modifiers than there are damage types logs one warning at load, and its missing factors are 1.
#pragma once

#include "game/units/DAType.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Zelvorn {

struct DamageTable_DB;

class DamageTable {
public:
    // Negative ids count as 0; ids beyond the lists give 1. Initialises the table on first use.
    static float GetModifier(int armorID, int dmgID);
    // The armour type's name, "" for an unknown id. Initialises the table on first use.
    static std::string GetArmorName(int armorID);
    // Loads the table once per process; a missing asset is not retried.
    static void Init();

    // The lists as they stand (none before Init or without the asset); they do not initialise.
    static std::vector<ArmorType>* GetAllArmorType() { return armorTypeList; }
    static std::vector<DamageType>* GetAllDamageType() { return damageTypeList; }

    static void ResetForTests();

private:
    static void WarnShortArmorTypes();

    static inline std::vector<ArmorType>* armorTypeList = nullptr;
    static inline std::vector<DamageType>* damageTypeList = nullptr;
    static inline bool init = false;
    // Keeps the database whose lists the table points into alive, even if the database is reset.
    static inline std::shared_ptr<DamageTable_DB> source;
};

} // namespace Zelvorn
