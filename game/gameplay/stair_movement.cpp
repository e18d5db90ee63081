#include "gameplay/stair_movement.h"

#include "gameplay/game_controller.h"

#include <iterator>

namespace game {

int StaireMovement::drawCoin(engine::Random& rng) {
  const int c = rng.Range(0, static_cast<int>(coinCont.size()));
  CoinColorReset(*coinCont[c]);
  coinCont[c]->SetActive(true);
  return c;
}

int StaireMovement::drawDiamondAvoiding(engine::Random& rng, int coin) {
  int d;
  do d = rng.Range(0, static_cast<int>(diamondCont.size()));
  while (d == coin);
  diamondCont[d]->SetActive(true);
  return d;
}

// Only the lane drawn last is excluded, so a lane placed two draws earlier may come again:
// it is then activated again and still counts.
void StaireMovement::drawObstacles(engine::Random& rng, int coin, int diamond, int count) {
  int placed = 0;
  while (placed < count) {
    const int k = rng.Range(0, static_cast<int>(obstacleCont.size()));
    if (k == coin || k == diamond || k == temporaryIndex) continue;
    temporaryIndex = k;
    obstacleCont[k]->SetActive(true);
    ++placed;
  }
}

// The contents of the tier of tierScore (the run's score in the endless run, the stair's
// number along the day's track in the daily climb).
void StaireMovement::drawContents(engine::Random& rng, int tierScore) {
  const DifficultyTier& tier = TierFor(kEndlessTiers, tierScore);
  const bool top = &tier == &kEndlessTiers[std::size(kEndlessTiers) - 1];
  const int c = drawCoin(rng);
  if (!top) {
    const int d = drawDiamondAvoiding(rng, c);
    drawObstacles(rng, c, d, rng.Range(1, tier.maxObstacles + 1));
  } else {
    const int n = rng.Range(1, tier.maxObstacles + 1);
    const int d = n != tier.maxObstacles ? drawDiamondAvoiding(rng, c) : 0;  // a full count: no diamond, lane 0 kept free
    drawObstacles(rng, c, d, n);
  }
}

// The contents come from what the run's track source hands out; the speed always follows the
// run's score.
void StaireMovement::onEnable() {
  auto* run = GameController::_instance;
  const int s = run ? run->currentScore : 0;
  const TrackSource::StairDraw draw = run ? run->track.NextStair(engine().random(), s) : TrackSource::StairDraw{&engine().random(), s};
  drawContents(*draw.random, draw.tierScore);
  const DifficultyTier& tier = TierFor(kEndlessTiers, s);
  if (tier.timeScale > 0.0f && run) run->IncreaseSpeedOfBall(tier.timeScale);
  SetMoving(false);
}

}  // namespace game
