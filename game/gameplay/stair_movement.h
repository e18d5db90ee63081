// The endless mode's stair. Every enabling draws new contents for the current score (one
// coin, usually a diamond, one to four obstacles never in their lanes) and sets the speed of
// the tier.
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/stair_lanes.h"

namespace game {

class StaireMovement : public StairLanes {
 public:
  const char* typeName() const override { return "StaireMovement"; }
  void onEnable() override;

 private:
  int drawCoin();
  int drawDiamondAvoiding(int coin);
  void drawObstacles(int coin, int diamond, int count);
};


}  // namespace game
