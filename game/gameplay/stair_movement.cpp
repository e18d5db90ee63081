#include "gameplay/stair_movement.h"

#include "gameplay/game_controller.h"

#include <iterator>

namespace game {

int StaireMovement::drawCoin() {
  const int c = engine().random().Range(0, static_cast<int>(coinCont.size()));
  CoinColorReset(*coinCont[c]);
  coinCont[c]->SetActive(true);
  return c;
}

int StaireMovement::drawDiamondAvoiding(int coin) {
  int d;
  do d = engine().random().Range(0, static_cast<int>(diamondCont.size()));
  while (d == coin);
  diamondCont[d]->SetActive(true);
  return d;
}

// Only the lane drawn last is excluded, so a lane placed two draws earlier may come again:
// it is then activated again and still counts.
void StaireMovement::drawObstacles(int coin, int diamond, int count) {
  int placed = 0;
  while (placed < count) {
    const int k = engine().random().Range(0, static_cast<int>(obstacleCont.size()));
    if (k == coin || k == diamond || k == temporaryIndex) continue;
    temporaryIndex = k;
    obstacleCont[k]->SetActive(true);
    ++placed;
  }
}

void StaireMovement::onEnable() {
  auto* run = GameController::_instance;
  const int s = run ? run->currentScore : 0;
  engine::Random& rng = engine().random();
  const DifficultyTier& tier = TierFor(kEndlessTiers, s);
  const bool top = &tier == &kEndlessTiers[std::size(kEndlessTiers) - 1];
  const int c = drawCoin();
  if (!top) {
    const int d = drawDiamondAvoiding(c);
    drawObstacles(c, d, rng.Range(1, tier.maxObstacles + 1));
  } else {
    const int n = rng.Range(1, tier.maxObstacles + 1);
    const int d = n != tier.maxObstacles ? drawDiamondAvoiding(c) : 0;  // a full count: no diamond, lane 0 kept free
    drawObstacles(c, d, n);
  }
  if (tier.timeScale > 0.0f && run) run->IncreaseSpeedOfBall(tier.timeScale);
  IsMoving = false;
}

}  // namespace game
