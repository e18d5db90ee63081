// The game-over screen, on its panel: the run's score, the best score and the diamond
// balance; the camera levelled; after a second the game-over sound, the restart button
// (with a shake) and the share and sound buttons growing in. Sharing sends the best score
// as it stood when the screen first showed.
#pragma once

#include "scenes/scene_index.h"

#include <engine/engine.h>

namespace game {

class GameOverScreen : public engine::Component {
 public:
  engine::ShareSheet::Request shareRequest;  // the best-score text, frozen on the first frame
  engine::Label* currentScoreText = nullptr;
  engine::Label* gemsText = nullptr;
  engine::Label* highScoreText = nullptr;
  engine::Button* restartBtn = nullptr;
  engine::Button* shareBtn = nullptr;
  engine::Button* soundOn = nullptr;   // shown while audible; mutes
  engine::Button* soundOff = nullptr;  // shown while muted; restores the sound

  static constexpr int kRestartScene = scenes::kMainScene;  // the main scene, built afresh
  static constexpr float kRevealDelay = 1.0f;  // scaled seconds before the buttons appear

  // Waits a second, then plays the game-over sound and brings in the buttons.
  engine::Routine AllButtonVisible();

  const char* typeName() const override { return "GameOverScreen"; }
  void onEnable() override;
  void onStart() override;
  void onDisable() override;
};

}  // namespace game
