// Damage and armour types of the damage table. Their ids are their positions in the two lists of
// the damage table database; ArmorType::modifiers holds one damage factor per damage-type id.
#pragma once

#include <string>
#include <vector>

namespace Zelvorn {

struct DAType {
    std::string name;

    template <class Ar> void Fields(Ar& ar) { ar("name", name); }
};

struct DamageType : DAType {};

struct ArmorType : DAType {
    std::vector<float> modifiers; // indexed by damage-type id

    template <class Ar> void Fields(Ar& ar) {
        DAType::Fields(ar);
        ar("modifiers", modifiers);
    }
};

} // namespace Zelvorn
