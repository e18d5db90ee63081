// Registers the game with the engine: generated assets and every scene by build index.
#pragma once

#include "core/game_options.h"
#include "core/scene_index.h"

#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {

inline constexpr int kLaunchScene = scenes::kSplashScene;

// The textures the launch scene's first frame shows: a front end that draws paints these
// ahead first, and the rest once that frame is on screen.
std::vector<std::string> LaunchTextures();

// The scenes read the launch options handed in here (the defaults when none are).
void RegisterGame(engine::Engine& engine, const GameOptions& options = {});

// The build indices of the scenes RegisterGame registers, in ascending order.
std::vector<int> SceneIndices();

}  // namespace game
