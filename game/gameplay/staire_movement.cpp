#include "gameplay/staire_movement.h"

#include "gameplay/game_controller.h"


namespace game {

template <Mode M>
int StaireMovementT<M>::drawCoin(engine::Random& rng) {
  const int c = rng.Range(0, static_cast<int>(coinCont.size()));
  CoinColorReset(*coinCont[c]);
  coinCont[c]->SetActive(true);
  return c;
}

template <Mode M>
int StaireMovementT<M>::drawDiamondAvoiding(engine::Random& rng, int coin) {
  int d;
  do d = rng.Range(0, static_cast<int>(diamondCont.size()));
  while (d == coin);
  diamondCont[d]->SetActive(true);
  return d;
}

// Only the lane drawn last is excluded, so a lane placed two draws earlier may come again:
// it is then activated again and still counts.
template <Mode M>
void StaireMovementT<M>::drawObstacles(engine::Random& rng, int coin, int diamond, int count) {
  int placed = 0;
  while (placed < count) {
    const int k = rng.Range(0, static_cast<int>(obstacleCont.size()));
    if (k == coin || k == diamond || k == temporaryIndex) continue;
    temporaryIndex = k;
    obstacleCont[k]->SetActive(true);
    ++placed;
  }
}

// The tier table: contents by the tier score the track source gives (the run's score in the
// endless run), speed by the run's score.
template <Mode M>
void StaireMovementT<M>::drawContents(engine::Random& rng, int tierScore) {
  if (tierScore <= 30) {
    const int c = drawCoin(rng);
    const int d = drawDiamondAvoiding(rng, c);
    drawObstacles(rng, c, d, rng.Range(1, 3));
  } else if (tierScore <= 40) {
    const int c = drawCoin(rng);
    const int d = drawDiamondAvoiding(rng, c);
    drawObstacles(rng, c, d, rng.Range(1, 4));
  } else {
    const int c = drawCoin(rng);
    const int n = rng.Range(1, 5);  // drawn before the diamond in this tier
    const int d = n != 4 ? drawDiamondAvoiding(rng, c) : 0;  // four obstacles: no diamond, lane 0 kept free
    drawObstacles(rng, c, d, n);
  }
}

template <Mode M>
void StaireMovementT<M>::onEnable() {
  auto* run = GameControllerT<M>::_instance;
  const int s = run ? run->currentScore : 0;
  const TrackSource::StairDraw draw = run ? run->track.NextStair(engine().random(), s) : TrackSource::StairDraw{&engine().random(), s};
  drawContents(*draw.random, draw.tierScore);
  if (s > 40) run->IncreaseSpeedOfBall(1.4f);
  else if (s > 30) run->IncreaseSpeedOfBall(1.2f);
  IsMoving = false;
}

template class StaireMovementT<Mode::Endless>;

}  // namespace game
