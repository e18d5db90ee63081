// Ball skins: equirectangular sphere textures (u around the ball, v from top to bottom).
#pragma once

#include "engine/assets.h"

#include <string>
#include <vector>

namespace game::assets {

constexpr int kSkinWidth = 256, kSkinHeight = 128;  // texels

// Adds the skins and returns their names in shop order; the first, "Skin_Default", is the
// ball a new player starts with.
std::vector<std::string> AddBallSkins(engine::Assets& assets);

}  // namespace game::assets
