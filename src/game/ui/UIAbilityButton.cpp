#include "game/ui/UIAbilityButton.hpp"

#include <cmath>
#include <cstdio>

namespace Zelvorn {

std::string UIAbilityButton::CooldownText(float seconds) {
    const long total = seconds > 0 && std::isfinite(seconds) ? static_cast<long>(std::floor(seconds)) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", total / 60, total % 60);
    return buf;
}

} // namespace Zelvorn
