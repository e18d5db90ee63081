#include "gameplay/stair_movement.h"

#include "gameplay/game_controller.h"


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
  if (s <= 30) {
    const int c = drawCoin();
    const int d = drawDiamondAvoiding(c);
    drawObstacles(c, d, rng.Range(1, 3));
  } else if (s <= 40) {
    const int c = drawCoin();
    const int d = drawDiamondAvoiding(c);
    drawObstacles(c, d, rng.Range(1, 4));
    run->IncreaseSpeedOfBall(1.2f);
  } else {
    const int c = drawCoin();
    const int n = rng.Range(1, 5);  // drawn before the diamond in this tier
    const int d = n != 4 ? drawDiamondAvoiding(c) : 0;  // four obstacles: no diamond, lane 0 kept free
    drawObstacles(c, d, n);
    run->IncreaseSpeedOfBall(1.4f);
  }
  IsMoving = false;
}

}  // namespace game
