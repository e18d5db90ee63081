// The game-over screen, on its panel: the run's score, the best score and the diamond
// balance; the camera levelled; after a second the game-over sound, the restart button
// (with a shake) and the share and sound buttons growing in. Sharing sends the best score
// as it stood when the screen first showed. One template for the endless mode and each
// challenge mode (GameOverScreen, CommonGameOverScreen, ...): a copy reads its own mode's run
// score and levels its own mode's camera; every copy restarts in the main scene.
#pragma once

#include "core/game_options.h"
#include "core/mode.h"
#include "core/scene_index.h"

#include <engine/engine.h>

#include <functional>
#include <string>

namespace game {

template <Mode M>
class GameOverScreenT : public engine::Component {
 public:
  std::string storeLink = kDefaultStoreLink;  // ends the best-score text
  engine::ShareSheet::Request shareRequest;  // the best-score text, frozen on the first frame
  engine::Label* currentScoreText = nullptr;
  engine::Label* gemsText = nullptr;
  engine::Label* highScoreText = nullptr;
  engine::Button* restartBtn = nullptr;
  engine::Button* shareBtn = nullptr;
  engine::Button* soundOn = nullptr;   // shown while audible; mutes
  engine::Button* soundOff = nullptr;  // shown while muted; restores the sound
  // The text the share button offers; empty: the best-score text.
  std::function<std::string(engine::Engine&)> shareText;

  static constexpr int kRestartScene = scenes::kMainScene;  // the main scene, built afresh
  static constexpr float kRevealDelay = 1.0f;  // scaled seconds before the buttons appear

  // Waits a second, then plays the game-over sound and brings in the buttons.
  engine::Routine AllButtonVisible();

  const char* typeName() const override { return ModeClassName<M, GameOverScreenT>("GameOverScreen"); }
  void onEnable() override;
  void onStart() override;
  void onDisable() override;
};

using GameOverScreen = GameOverScreenT<Mode::Endless>;
using CommonGameOverScreen = GameOverScreenT<Mode::Common>;
using ReverseGameOverScreen = GameOverScreenT<Mode::Reverse>;
using UpsideDownGameOverScreen = GameOverScreenT<Mode::UpsideDown>;
using PerfectBounceGameOverScreen = GameOverScreenT<Mode::PerfectBounce>;

}  // namespace game
