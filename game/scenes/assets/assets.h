// Every texture and sound the game uses, generated at start-up (the game ships no asset
// files).
#pragma once

#include "scenes/assets/icons.h"
#include "scenes/assets/skins.h"
#include "scenes/assets/sounds.h"
#include "scenes/assets/splash.h"

namespace game::assets {

void AddAll(engine::Assets& assets);

}  // namespace game::assets
