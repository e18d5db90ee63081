// The main scene (build index 1): the waiting staircase under the main menu, the run, the
// HUD, the game-over screen and the quit popup, as panels of one scene.
#pragma once

#include "core/game_options.h"
#include "core/scene_index.h"

#include <engine/engine.h>

namespace game::scenes {


// Object paths other code (tests, the bot, automation) addresses.
namespace paths {
inline constexpr const char* Canvas = "Canvas";
inline constexpr const char* StartScreen = "Canvas/StartScreen";
inline constexpr const char* PlayButton = "Canvas/StartScreen/PlayButton";
inline constexpr const char* MenuTitle = "Canvas/StartScreen/Title";
inline constexpr const char* SettingsButton = "Canvas/StartScreen/SettingsButton";
inline constexpr const char* SettingsPanel = "Canvas/StartScreen/SettingsPanel";
inline constexpr const char* MusicOn = "Canvas/StartScreen/SettingsPanel/MusicOn";
inline constexpr const char* MusicOff = "Canvas/StartScreen/SettingsPanel/MusicOff";
inline constexpr const char* MenuShare = "Canvas/StartScreen/SettingsPanel/Share";
inline constexpr const char* ShopButton = "Canvas/StartScreen/ShopButton";
inline constexpr const char* LevelsButton = "Canvas/StartScreen/LevelsButton";
inline constexpr const char* DailyButton = "Canvas/StartScreen/DailyButton";
inline constexpr const char* DailyCaption = "Canvas/StartScreen/DailyButton/Caption";
inline constexpr const char* MenuBest = "Canvas/StartScreen/BestCard/Best";
inline constexpr const char* MenuGems = "Canvas/StartScreen/GemsCard/Gems";
inline constexpr const char* Hand = "Canvas/StartScreen/Hand";
inline constexpr const char* HandStart = "Canvas/StartScreen/HandStart";
inline constexpr const char* HandEnd = "Canvas/StartScreen/HandEnd";
inline constexpr const char* NightButton = "Canvas/StartScreen/NightButton";
inline constexpr const char* DayButton = "Canvas/StartScreen/DayButton";
inline constexpr const char* Hud = "Canvas/GamePlay";
inline constexpr const char* HudScore = "Canvas/GamePlay/Score";
inline constexpr const char* HudGems = "Canvas/GamePlay/GemsCard/Gems";
inline constexpr const char* GameOver = "Canvas/GameOver";
inline constexpr const char* OverCard = "Canvas/GameOver/Card";
inline constexpr const char* OverScore = "Canvas/GameOver/Card/Score";
inline constexpr const char* OverBest = "Canvas/GameOver/Card/Best";
inline constexpr const char* OverGems = "Canvas/GameOver/Card/Gems";
inline constexpr const char* OverTodaysBest = "Canvas/GameOver/Card/TodaysBest";
// Restart, share and the sound buttons are children of the panel itself, while the score, best and
// gems lie under its card.
inline constexpr const char* Restart = "Canvas/GameOver/Restart";
inline constexpr const char* OverShare = "Canvas/GameOver/Share";
inline constexpr const char* OverSoundOn = "Canvas/GameOver/SoundOn";
inline constexpr const char* OverSoundOff = "Canvas/GameOver/SoundOff";
inline constexpr const char* QuitPopup = "Canvas/QuitPopup";
inline constexpr const char* QuitYes = "Canvas/QuitPopup/Dialog/Yes";
inline constexpr const char* QuitNo = "Canvas/QuitPopup/Dialog/No";
inline constexpr const char* QuitClose = "Canvas/QuitPopup/Dialog/Close";
// A root object, outside the canvas. Here it carries the Camera component itself, unlike the
// challenge scenes, where that is on a Lens child.
inline constexpr const char* Camera = "Main Camera";
}  // namespace paths

void BuildMainScene(engine::Engine& e, const GameOptions& options);

}  // namespace game::scenes
