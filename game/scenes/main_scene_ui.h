// The main scene's UI: the menu, the HUD, the game-over screen and the quit popup.
#pragma once

#include "core/game_options.h"
#include "scenes/run_panels.h"

#include <engine/engine.h>

namespace game::scenes {

struct MainSceneUi {
  engine::GameObject* canvas = nullptr;
  // main menu
  engine::GameObject* startScreen = nullptr;
  engine::Button* playButton = nullptr;
  engine::Button* settingsButton = nullptr;
  engine::GameObject* settingsPanel = nullptr;
  engine::Button* musicOn = nullptr;
  engine::Button* musicOff = nullptr;
  engine::Button* menuShare = nullptr;
  engine::Button* shopButton = nullptr;
  engine::Button* levelsButton = nullptr;
  engine::Button* dailyButton = nullptr;
  engine::Label* menuBest = nullptr;
  engine::Label* menuGems = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* handStart = nullptr;
  engine::GameObject* handEnd = nullptr;
  engine::Button* nightButton = nullptr;
  engine::Button* dayButton = nullptr;
  // HUD
  engine::GameObject* hud = nullptr;
  engine::Label* hudScore = nullptr;
  engine::Label* hudGems = nullptr;
  GameOverUi over;
  QuitPopupUi quit;
};

MainSceneUi BuildMainSceneUi(engine::Engine& e);
// Attaches the screens' components (menu, HUD, game over) to the built UI.
void AttachMainSceneScreens(engine::Engine& e, const MainSceneUi& ui, const GameOptions& options);

}  // namespace game::scenes
