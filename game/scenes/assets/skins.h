// Ball skins: equirectangular sphere textures. u runs once round the ball (longitude from
// +x towards +z), v from the top (+y) to the bottom; the ball mesh maps them that way.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace game::assets {

constexpr int kSkinWidth = 256, kSkinHeight = 128;  // texels

// Adds the skins and returns their names in shop order; the first, "Skin_Default", is the
// ball a new player starts with.
std::vector<std::string> AddBallSkins(engine::Assets& assets);

}  // namespace game::assets
