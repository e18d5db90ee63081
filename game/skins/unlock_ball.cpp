#include "skins/unlock_ball.h"

#include "core/settings_keys.h"
#include "core/play_sound.h"
#include "skins/ball_selection_controller.h"

namespace game {

namespace {

void showFace(engine::Button* shown, engine::Button* hidden) {
  if (hidden) hidden->gameObject().SetActive(false);
  if (shown) shown->gameObject().SetActive(true);
}

}  // namespace

void UnlockBall::onEnable() {
  // A bought skin's key may hold any value, even an empty one: only its presence counts.
  if (engine().settings().HasKey(gameObject().name())) showFace(unLockBall, lockBall);
}

void UnlockBall::onStart() {
  if (lockBall) lockBall->AddListener([this] { buy(); });
  if (unLockBall) unLockBall->AddListener([this] { choose(); });
}

void UnlockBall::buy() {
  PlaySound("ButtonClick");
  engine::Settings& store = engine().settings();
  if (!store.HasKey(keys::Gems) || store.GetInt(keys::Gems) < kSkinPrice) {
    if (Diamond) engine().tweens().ShakePosition(*Diamond, kRefusedShake);
    return;
  }
  // The balance as stored now, not as this tile saw it earlier: every purchase pays its own.
  const int balance = store.GetInt(keys::Gems) - kSkinPrice;
  engine().log().info("Gems after the purchase: " + std::to_string(balance));
  if (diamonBalance) diamonBalance->setText(std::to_string(balance));
  store.SetInt(keys::Gems, balance);
  store.SetString(gameObject().name(), "true");
  showFace(unLockBall, lockBall);
}

void UnlockBall::choose() {
  PlaySound("ButtonClick");
  if (auto* shop = BallSelectionController::_instance)
    for (engine::GameObject* indicator : shop->indicator)
      if (indicator) indicator->SetActive(false);
  if (selfIndicator) selfIndicator->SetActive(true);
  auto* face = unLockBall ? unLockBall->gameObject().GetComponent<engine::Image>() : nullptr;
  if (!face) return;
  for (const engine::Texture* texture : Balltextures) {
    if (!texture || texture->name != face->sprite) continue;
    if (ballMat) ballMat->mainTexture = texture->name;
    engine::Settings& store = engine().settings();
    store.SetString(keys::BallTextureName, texture->name);
    if (selfIndicator) store.SetString(keys::BallIndicatorName, selfIndicator->name());
    break;
  }
}

}  // namespace game
