// The challenge scenes (build indices in the modes' rows): the staircase of the mode's run under its
// start screen, the HUD, the result panel with the winner screen, an unused game-over panel
// and the quit popup. One builder, instantiated per mode; how the scenes look apart is data.
#pragma once

#include "core/game_options.h"
#include "core/mode.h"
#include "core/scene_index.h"

#include <engine/engine.h>

namespace game::scenes {

namespace challenge_paths {  // for the tests, the bot and automation
inline constexpr const char* Camera = "Main Camera";     // carries the mode's camera controller
inline constexpr const char* Lens = "Main Camera/Lens";  // the camera proper, rolled by the scene
inline constexpr const char* StartScreen = "Canvas/StartScreen";
inline constexpr const char* PlayButton = "Canvas/StartScreen/PlayButton";
inline constexpr const char* Title = "Canvas/StartScreen/Card/Title";
inline constexpr const char* Level = "Canvas/StartScreen/Card/Level";
inline constexpr const char* Hud = "Canvas/GamePlay";
inline constexpr const char* HudScore = "Canvas/GamePlay/Score";
inline constexpr const char* HudGems = "Canvas/GamePlay/GemsCard/Gems";
inline constexpr const char* Result = "Canvas/Result";         // carries the winner screen
inline constexpr const char* Banner = "Canvas/Result/Banner";  // the winner screen's text
inline constexpr const char* GameOver = "Canvas/GameOver";
inline constexpr const char* QuitPopup = "Canvas/QuitPopup";
}  // namespace challenge_paths

// How a mode's scene looks apart from the others, from its row.
template <Mode M>
constexpr const ModeLook& ChallengeSceneOf() {
  return DefOf(M).look;
}

// The builder of a challenge mode's scene.
using SceneBuilder = void (*)(engine::Engine&, const GameOptions&);
SceneBuilder ChallengeSceneBuilder(Mode m);

}  // namespace game::scenes
