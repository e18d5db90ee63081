// The launch scene (build index 0): the splash art seen by a camera that pulls back from it,
// then the main scene. It also creates the survivors (scenes/survivors.h).
#pragma once

#include "core/game_options.h"
#include "core/scene_index.h"

#include <engine/engine.h>

namespace game::scenes {


namespace splash_paths {
inline constexpr const char* Camera = "Splash Camera";
inline constexpr const char* Art = "Splash";        // carries the SplashManager; spins
inline constexpr const char* Logo = "Splash/Logo";  // textured quad facing the camera
inline constexpr const char* Name = "Splash/Name";  // the game's name under the logo
}  // namespace splash_paths

// The art sits this far in front of the camera's start, facing it: it fills most of the
// portrait width at first and shrinks as the camera pulls back along -z.
inline constexpr float kSplashArtZ = 10.0f;

void BuildSplashScene(engine::Engine& e, const GameOptions& options);

}  // namespace game::scenes
