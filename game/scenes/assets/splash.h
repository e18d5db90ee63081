// The splash screen's badge in the game's own look: the white ball hopping up the violet
// steps under the peach day sky. The scene draws the game's name beneath it in a label.
#pragma once

#include "engine/assets.h"

namespace game::assets {

constexpr int kSplashSize = 512;  // pixels, square
inline constexpr const char* kSplashLogo = "Splash_Logo";

// Adds "Splash_Logo", painted when first looked up (Assets::AddTextureLater).
void AddSplashArt(engine::Assets& assets);

}  // namespace game::assets
