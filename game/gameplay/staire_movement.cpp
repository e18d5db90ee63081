#include "gameplay/staire_movement.h"

#include "gameplay/game_controller.h"

#include <algorithm>

namespace game {

template <Mode M>
int StaireMovementT<M>::drawCoin() {
  const int c = engine().random().Range(0, static_cast<int>(coinCont.size()));
  CoinColorReset(*coinCont[c]);
  coinCont[c]->SetActive(true);
  return c;
}

template <Mode M>
int StaireMovementT<M>::drawDiamondAvoiding(int coin) {
  int d;
  do d = engine().random().Range(0, static_cast<int>(diamondCont.size()));
  while (d == coin);
  diamondCont[d]->SetActive(true);
  return d;
}

// Only the lane drawn last is excluded, so a lane placed two draws earlier may come again:
// it is then activated again and still counts.
template <Mode M>
void StaireMovementT<M>::drawObstacles(int coin, int diamond, int count) {
  int placed = 0;
  while (placed < count) {
    const int k = engine().random().Range(0, static_cast<int>(obstacleCont.size()));
    if (k == coin || k == diamond || k == temporaryIndex) continue;
    temporaryIndex = k;
    obstacleCont[k]->SetActive(true);
    ++placed;
  }
}

template <Mode M>
void StaireMovementT<M>::onEnable() {
  auto* run = GameControllerT<M>::_instance;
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

template <Mode M>
void StaireMovementT<M>::onDisable() {
  DestroyeAllHardel_Coin();
  IsMoving = false;
}

template <Mode M>
void StaireMovementT<M>::DestroyeAllHardel_Coin() {
  for (auto* o : obstacleCont) o->SetActive(false);
  for (auto* c : coinCont) c->SetActive(false);
  for (auto* d : diamondCont) d->SetActive(false);
}

template <Mode M>
void StaireMovementT<M>::CoinColorReset(engine::GameObject& coin) {
  engine::ColorOverride block;
  block.SetColor("_Color", coinColor);
  if (auto* r = coin.GetComponent<engine::MeshRenderer>()) r->SetPropertyBlock(block);
}

template <Mode M>
void StaireMovementT<M>::onUpdate() {
  if (!IsMoving) return;
  engine::Transform& t = transform();
  t.Translate(engine::Vec3(destination * engine().time().deltaTime, 0, 0));
  engine::Vec3 p = t.position();
  p.x = std::clamp(p.x, -1.0f, 1.0f);
  t.setPosition(p);
  if (p.x == 1.0f)
    destination = -2.0f;
  else if (p.x == -1.0f)
    destination = 2.0f;
}

template class StaireMovementT<Mode::Endless>;

}  // namespace game
