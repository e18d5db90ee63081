// UI sprites: anti-aliased icons on a transparent background. Glyphs the UI tints are
// white; the coin, crown and diamond carry their own colours; the drag-hint hand is white
// with a dark outline so it reads on any sky.
#pragma once

#include "engine/assets.h"

namespace game::assets {

constexpr int kIconSize = 128;      // pixels, square
constexpr int kHandIconSize = 160;  // "Icon_Hand", square

// Adds "Icon_Hand", "Icon_Crown", "Icon_Lock", "Icon_Diamond", "Icon_SoundOn",
// "Icon_SoundOff", "Icon_Day", "Icon_Night", "Icon_Share", "Icon_Settings", "Icon_Play",
// "Icon_Restart", "Icon_Close", "Icon_Back", "Icon_Cart", "Icon_Levels", "Icon_Coin",
// "Icon_Ring" and "Icon_Check", each painted when first looked up (Assets::AddTextureLater).
void AddUiSprites(engine::Assets& assets);

}  // namespace game::assets
