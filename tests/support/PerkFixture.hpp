// Test fixture for perks: the tower fixture (game control, resource manager with Gold and Mana)
// plus perk records made in code and a perk manager started on them.
#pragma once

#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"
#include "support/TowerFixture.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class PerkFixture : public TowerFixture {
protected:
    using Perk = Zelvorn::Perk;
    using PerkType = Zelvorn::_PerkType;
    using EffType = Zelvorn::Perk::_EffType;
    using Status = Zelvorn::Perk::_Status;

    // A perk as the database gives it: its effect neutral for its effType.
    static Perk MakePerk(int id, PerkType type, EffType effType = EffType::Multiplier,
                         const std::function<void(Perk&)>& configure = {}) {
        Perk p;
        p.prefabID = id;
        p.name = "Perk" + std::to_string(id);
        p.type = type;
        p.effType = effType;
        p.effect.effType = effType == EffType::Multiplier ? Zelvorn::Effect::_EffType::Multiplier
                                                          : Zelvorn::Effect::_EffType::Modifier;
        p.effect.Reset(true);
        if (configure) configure(p);
        return p;
    }

    // Installs `perks` as the database and starts a manager on them; two frames run its level start.
    Zelvorn::PerkManager* MakePerkManager(std::vector<Perk> perks,
                                          const std::function<void(Zelvorn::PerkManager&)>& configure = {}) {
        Zelvorn::Perk_DB::SetForTests(std::move(perks));
        return StartPerkManager(configure);
    }

    // A manager on the database as it is.
    Zelvorn::PerkManager* StartPerkManager(const std::function<void(Zelvorn::PerkManager&)>& configure = {}) {
        auto pm = std::make_unique<Zelvorn::PerkManager>();
        if (configure) configure(*pm);
        auto* m = static_cast<Zelvorn::PerkManager*>(
            engine::CreateObject("PerkManager")->AddComponent(std::move(pm)));
        RunStartUp();
        return m;
    }

    // Buys the perk with that prefabID without paying, as a wave unlock does.
    static bool Grant(int prefabID) {
        auto* list = Zelvorn::PerkManager::GetPerkList();
        for (std::size_t i = 0; list && i < list->size(); ++i)
            if ((*list)[i].prefabID == prefabID)
                return Zelvorn::PerkManager::instance->_PurchasePerk(static_cast<int>(i), false);
        return false;
    }
};

} // namespace testing_support
