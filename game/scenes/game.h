// Registers the game with the engine: generated assets and every scene by build index.
#pragma once

#include "core/scene_index.h"

#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {

// Launch options the game reads, with their defaults in one place.
namespace options {
inline constexpr const char* StoreLink = "store_link";
inline constexpr const char* AdAppId = "ad_app_id";
inline constexpr const char* AdUnitId = "ad_unit_id";
inline constexpr const char* DefaultStoreLink = "https://skystep.example/download";
inline constexpr const char* DefaultAdAppId = "skystep-app-0001";
inline constexpr const char* DefaultAdUnitId = "skystep-interstitial-0001";
}  // namespace options

inline constexpr int kLaunchScene = scenes::kSplashScene;

// The textures the launch scene's first frame shows: a front end that draws paints these
// ahead first, and the rest once that frame is on screen.
std::vector<std::string> LaunchTextures();

void RegisterGame(engine::Engine& engine);

// The build indices of the scenes RegisterGame registers, in ascending order.
std::vector<int> SceneIndices();

}  // namespace game
