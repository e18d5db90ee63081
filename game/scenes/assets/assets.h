// Every texture and sound the game uses, generated (the game ships no asset files): the
// sounds at start-up, the sprites and splash art when first drawn (or ahead, on other
// threads, by a front end that draws), the ball skins when first needed (skins.h).
#pragma once

#include "scenes/assets/icons.h"
#include "scenes/assets/skins.h"
#include "scenes/assets/sounds.h"
#include "scenes/assets/splash.h"

#include <engine/settings.h>

namespace game::assets {

// The ball material every renderer of a skinned ball shares: a change of its texture shows
// on all of them at once.
inline constexpr const char* kBallMaterial = "BallMaterial";

// The sounds; the UI sprites and the splash art as textures painted later.
void AddAll(engine::Assets& assets);
// The shared ball material in the stored skin ("BallTextureName"), or in the default one
// when none is stored or the name is no skin's: the one skin painted at launch.
void AddBallMaterial(engine::Assets& assets, const engine::Settings& settings);

}  // namespace game::assets
