// RscItem: one resource type of the resource database, in id order (index = resource id).
// The icon is the name of an icon generated at start-up, as the game has no image assets.
#pragma once

#include <string>

namespace Zelvorn {

struct RscItem {
    std::string name;
    std::string icon;
    bool enableCarry = true; // carried to the next level when that level's manager has carryOver on

    template <class Ar> void Fields(Ar& ar) {
        ar("name", name);
        ar("icon", icon);
        ar("enableCarry", enableCarry);
    }
};

} // namespace Zelvorn
