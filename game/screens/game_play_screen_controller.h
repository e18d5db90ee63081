// The HUD of a run: mirrors the mode's run score and diamond count into two labels every
// frame. One template for the endless mode and each challenge mode
// (GamePlayScreenController, CommonGamePlayScreenController, ...).
#pragma once

#include "gameplay/mode_types.h"
#include "screens/number_label.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class GamePlayScreenControllerT : public engine::Component {
 public:
  engine::Label* scoreText = nullptr;
  engine::Label* gemsText = nullptr;
  ShownNumber shownScore, shownGems;

  const char* typeName() const override { return ModeClassName<M, GamePlayScreenControllerT>("GamePlayScreenController"); }
  void onUpdate() override;
};

using GamePlayScreenController = GamePlayScreenControllerT<Mode::Endless>;
using CommonGamePlayScreenController = GamePlayScreenControllerT<Mode::Common>;
using ReverseGamePlayScreenController = GamePlayScreenControllerT<Mode::Reverse>;
using UpsideDownGamePlayScreenController = GamePlayScreenControllerT<Mode::UpsideDown>;
using PerfectBounceGamePlayScreenController = GamePlayScreenControllerT<Mode::PerfectBounce>;

}  // namespace game
