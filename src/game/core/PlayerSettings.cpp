/*
 * Caches the player's interface choices in one process-wide record in front of the preference
 * store. Getters and setters go through Loaded, which fills the record on first use; setters then
 * update the record and the store together, and the interface size is also passed to the canvas.
 */
#include "game/core/PlayerSettings.hpp"

#include "engine/io/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/util/GameStatics.hpp"

#include <cmath>

namespace Zelvorn::PlayerSettings {

namespace {

struct StoredPlayerSettings {
    bool loaded = false;
    float interfaceSize = 1.0f;
    bool colourSafe = false;
    bool damageNumbers = true;
};

StoredPlayerSettings& Stored() {
    static StoredPlayerSettings settings;
    return settings;
}

float NearestInterfaceSize(float size) {
    float best = kInterfaceSizes[0];
    // Only a strictly nearer size replaces the best so far: 1.4 gives 1.5, while 1.125, midway
    // between two sizes, stays at 1.0. NaN or infinity never passes the test and gives the first
    // size.
    for (float offered : kInterfaceSizes)
        if (std::isfinite(size) && std::fabs(offered - size) < std::fabs(best - size)) best = offered;
    return best;
}

StoredPlayerSettings& Loaded() {
    StoredPlayerSettings& s = Stored();
    if (!s.loaded) Load();
    return s;
}

} // namespace

void Load() {
    // Uses Stored, not Loaded, because Loaded calls this function.
    StoredPlayerSettings& s = Stored();
    s.loaded = true;
    s.interfaceSize = NearestInterfaceSize(engine::Prefs::GetFloat(kInterfaceSizeKey, 1.0f));
    s.colourSafe = engine::Prefs::GetInt(kColourSafeKey, 0) != 0;
    s.damageNumbers = engine::Prefs::GetInt(kDamageNumbersKey, 1) != 0;
    engine::ui::Canvas::SetInterfaceScale(s.interfaceSize);
}

float InterfaceSize() { return Loaded().interfaceSize; }

void SetInterfaceSize(float size) {
    StoredPlayerSettings& s = Loaded();
    s.interfaceSize = NearestInterfaceSize(size);
    engine::Prefs::SetFloat(kInterfaceSizeKey, s.interfaceSize);
    engine::ui::Canvas::SetInterfaceScale(s.interfaceSize);
}

bool ColourSafe() { return Loaded().colourSafe; }

void SetColourSafe(bool on) {
    Loaded().colourSafe = on;
    engine::Prefs::SetInt(kColourSafeKey, on ? 1 : 0);
}

bool DamageNumbers() { return Loaded().damageNumbers; }

void SetDamageNumbers(bool on) {
    Loaded().damageNumbers = on;
    engine::Prefs::SetInt(kDamageNumbersKey, on ? 1 : 0);
}

// Clears the loaded flag too, so the next getter reads the store again; the stored preferences and
// the canvas scale are left as they are.
void ResetForTests() { Stored() = StoredPlayerSettings{}; }

} // namespace Zelvorn::PlayerSettings

static const Zelvorn::StaticReset kPlayerSettingsReset{Zelvorn::PlayerSettings::ResetForTests};
