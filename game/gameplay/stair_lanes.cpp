#include "gameplay/stair_lanes.h"

#include <algorithm>

namespace game {

void StairLanes::onDisable() {
  DestroyeAllHardel_Coin();
  SetMoving(false);
}

void StairLanes::DestroyeAllHardel_Coin() {
  for (auto* o : obstacleCont) o->SetActive(false);
  for (auto* c : coinCont) c->SetActive(false);
  for (auto* d : diamondCont) d->SetActive(false);
}

void StairLanes::CoinColorReset(engine::GameObject& coin) {
  engine::ColorOverride block;
  block.SetColor("_Color", coinColor);
  if (auto* r = coin.GetComponent<engine::MeshRenderer>()) r->SetPropertyBlock(block);
}

// A sliding stair bounces between x = -1 and 1. Every enabling stops the slide, so no stair
// of today's track slides (nor is called each frame); the motion is kept for tracks that
// set it.
void StairLanes::onUpdate() {
  if (!moving_) return;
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

}  // namespace game
