// The game's sound effects, synthesised when first played.
#pragma once

#include "engine/assets.h"

namespace game::assets {

// Adds "ButtonClick", "BallHitStairs", "BallHitObstacle", "CoinCollect", "DiamondCollect"
// and "GameOver": mono 44.1 kHz clips, peaks at or below 0.8, the same every launch.
void AddSounds(engine::Assets& assets);

}  // namespace game::assets
