// TDItem: the base record of every database item (effects, abilities, perks): its template id,
// run-time id, icon, name and description. The icon is the name of a generated icon, since the
// game's art is made at start-up.
#pragma once

#include <string>

namespace Zelvorn {

struct TDItem {
    int prefabID = -1;   // identifier of the item within its database
    int instanceID = -1; // identifier of a run-time instance
    std::string icon;
    std::string name = "Item";
    std::string desp = "Item's description";

    // Copies the identity fields; derived records call it from their own Clone.
    static void Clone(const TDItem& src, TDItem& tgt) {
        tgt.prefabID = src.prefabID;
        tgt.instanceID = src.instanceID;
        tgt.icon = src.icon;
        tgt.name = src.name;
        tgt.desp = src.desp;
    }

    template <class Ar> void Fields(Ar& ar) {
        ar("prefabID", prefabID);
        ar("instanceID", instanceID);
        ar("icon", icon);
        ar("name", name);
        ar("desp", desp);
    }
};

} // namespace Zelvorn
