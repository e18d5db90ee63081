// The day/night look the player chose on the main menu, kept under "EnvironmentMode": only
// the main scene reads and switches it; the other scenes keep their own look.
#pragma once

#include <engine/settings.h>

namespace game::day_night {

inline constexpr const char* kNight = "Night";
inline constexpr const char* kMorning = "Morning";

// "Night" gives the night look; any other value, or none, the day look.
bool NightStored(const engine::Settings& store);

}  // namespace game::day_night
