// UIAbilityButton: the ability bar. So far it holds the cooldown readout its buttons show.
#pragma once

#include <string>

namespace Zelvorn {

struct UIAbilityButton {
    // Whole minutes and whole seconds left: 75.4 s reads "1:15".
    static std::string CooldownText(float seconds);
};

} // namespace Zelvorn
