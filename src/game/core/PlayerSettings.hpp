// PlayerSettings: the player's interface choices - interface size, the colour-safe palette and the
// floating damage numbers - kept in the preference store beside the two volumes. They are read from
// the store on first use (or by Load at start-up) and every change is stored at once; the interface
// size goes to the canvas scale, so every button and text grows with it.
// Choice: a stored size that is not one of the offered sizes reads as the nearest offered one.
#pragma once

#include <array>

namespace Zelvorn::PlayerSettings {

inline constexpr std::array<float, 3> kInterfaceSizes{1.0f, 1.25f, 1.5f};

inline constexpr const char* kInterfaceSizeKey = "Zelvorn_InterfaceSize";
inline constexpr const char* kColourSafeKey = "Zelvorn_ColourSafe";
inline constexpr const char* kDamageNumbersKey = "Zelvorn_DamageNumbers";

// Reads the store again and applies the interface size.
void Load();

float InterfaceSize();
void SetInterfaceSize(float size);
bool ColourSafe();
void SetColourSafe(bool on);
bool DamageNumbers(); // on unless the player turned them off
void SetDamageNumbers(bool on);

void ResetForTests();

} // namespace Zelvorn::PlayerSettings
