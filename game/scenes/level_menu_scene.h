// The level menu (build index 2): the diamond balance, a back button to the main scene and
// one section per challenge mode with a button per level (challenge/levels.h).
#pragma once

#include "core/game_options.h"

#include <engine/engine.h>

namespace game::scenes {

namespace level_menu_paths {  // for the tests, the bot and automation
inline constexpr const char* Camera = "Level Camera";
inline constexpr const char* Canvas = "Canvas";
// The menu panel carries the LevelCont: the back button and the balance are its fields.
inline constexpr const char* Menu = "Canvas/LevelMenu";
inline constexpr const char* Title = "Canvas/LevelMenu/Title";
inline constexpr const char* Back = "Canvas/LevelMenu/Back";
inline constexpr const char* Gems = "Canvas/LevelMenu/Balance/Gems";
// A mode's section is "Canvas/LevelMenu/<mode>" with its "Title"; a level's button, number
// and crown below it are levels::LevelButtonPath, LevelLabelPath and LevelCrownPath.
}  // namespace level_menu_paths

void BuildLevelMenuScene(engine::Engine& e, const GameOptions& options);

}  // namespace game::scenes
