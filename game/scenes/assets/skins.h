// The ball skins: a table of looks over the pattern painters, painted when first asked
// for, so that the number of skins costs the launch nothing.
#pragma once

#include "scenes/assets/skin_painters.h"

#include <engine/assets.h>

#include <string>
#include <vector>

namespace game::assets {

inline constexpr const char* kDefaultSkin = "Skin_Default";  // the ball a new player starts with

// Every skin's texture name, in shop order, the default first.
const std::vector<std::string>& SkinNames();
// The named skin's texture, painted on the first call and found again after; null when
// the name is no skin's.
const engine::Texture* PaintSkin(engine::Assets& assets, const std::string& name);
// Paints every skin not yet painted (the shop shows them all); returns them in shop order.
std::vector<const engine::Texture*> PaintAllSkins(engine::Assets& assets);
// The skins painted so far, in shop order.
std::vector<const engine::Texture*> PaintedSkins(const engine::Assets& assets);

}  // namespace game::assets
