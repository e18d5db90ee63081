// The main scene's UI: the menu, the HUD, the game-over screen and the quit popup.
#pragma once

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
  // game over
  engine::GameObject* gameOver = nullptr;
  engine::Label* overScore = nullptr;
  engine::Label* overBest = nullptr;
  engine::Label* overGems = nullptr;
  engine::Button* restart = nullptr;
  engine::Button* overShare = nullptr;
  engine::Button* overSoundOn = nullptr;
  engine::Button* overSoundOff = nullptr;
  // quit popup
  engine::GameObject* quitPopup = nullptr;
  engine::Button* quitYes = nullptr;
  engine::Button* quitNo = nullptr;
  engine::Button* quitClose = nullptr;
};

MainSceneUi BuildMainSceneUi(engine::Engine& e);
// Attaches the screens' components (menu, HUD, game over) to the built UI.
void AttachMainSceneScreens(engine::Engine& e, const MainSceneUi& ui);

}  // namespace game::scenes
