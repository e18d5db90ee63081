// The endless mode's stair. Every enabling draws new contents for the current score (one
// coin, usually a diamond, one to four obstacles never in their lanes) and sets the speed of
// the tier.
#pragma once

#include "core/challenge_rules.h"
#include "gameplay/mode_types.h"
#include "gameplay/stair_lanes.h"

namespace game {

// The endless stair's tiers: the game speeds up past 30 and again past 40 points. The top
// tier draws its obstacle count before the diamond, and a full count of obstacles leaves the
// diamond out.
inline constexpr DifficultyTier kEndlessTiers[] = {{0, 2, 0.0f}, {31, 3, 1.2f}, {41, 4, 1.4f}};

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
