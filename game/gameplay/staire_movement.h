// The endless mode's stair. Every enabling draws new contents (one coin, usually a diamond,
// one to four obstacles never in their lanes) from what the run's track source hands it, and
// sets the speed of the run score's tier.
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/stair_lanes.h"

#include <engine/random.h>

namespace game {

template <Mode M>
class StaireMovementT : public StairLanes {
 public:
  const char* typeName() const override { return "StaireMovement"; }
  void onEnable() override;

 private:
  void drawContents(engine::Random& rng, int tierScore);
  int drawCoin(engine::Random& rng);
  int drawDiamondAvoiding(engine::Random& rng, int coin);
  void drawObstacles(engine::Random& rng, int coin, int diamond, int count);
};

using StaireMovement = StaireMovementT<Mode::Endless>;

}  // namespace game
