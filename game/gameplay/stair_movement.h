// The endless mode's stair. Every enabling draws new contents (one coin, usually a diamond,
// one to four obstacles never in their lanes) from what the run's track source hands it, and
// sets the speed of the run score's tier.
#pragma once

#include "core/challenge_rules.h"
#include "gameplay/mode_types.h"
#include "gameplay/stair_lanes.h"

#include <engine/random.h>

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
  void drawContents(engine::Random& rng, int tierScore);
  int drawCoin(engine::Random& rng);
  int drawDiamondAvoiding(engine::Random& rng, int coin);
  void drawObstacles(engine::Random& rng, int coin, int diamond, int count);
};

}  // namespace game
