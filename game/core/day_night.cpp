#include "core/day_night.h"

#include "core/settings_keys.h"

namespace game::day_night {

bool NightStored(const engine::Settings& store) { return store.GetString(keys::EnvironmentMode) == kNight; }

}  // namespace game::day_night
