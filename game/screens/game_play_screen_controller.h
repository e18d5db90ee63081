// The HUD of a run: mirrors the run's score and diamond balance into two labels every frame.
#pragma once

#include "gameplay/game_controller.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class GamePlayScreenControllerT : public engine::Component {
 public:
  engine::Label* scoreText = nullptr;
  engine::Label* gemsText = nullptr;

  void onUpdate() override {
    auto* run = GameControllerT<M>::_instance;
    if (!run) return;
    if (scoreText) scoreText->setText(std::to_string(run->currentScore));
    if (gemsText) gemsText->setText(std::to_string(run->numberOfGems));
  }
};

using GamePlayScreenController = GamePlayScreenControllerT<Mode::Endless>;

}  // namespace game
