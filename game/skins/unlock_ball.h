// One skin tile of the shop. Its object's name is the skin key, stored as "true" once the
// skin is bought. The locked face buys the skin for kSkinPrice diamonds of the stored
// balance; the unlocked face chooses it: the indicator moves here, the ball material takes
// the texture named by the face's sprite, and the choice is stored.
#pragma once

#include <engine/engine.h>

#include <memory>
#include <vector>

namespace game {

inline constexpr int kSkinPrice = 200;  // diamonds
// A refused purchase shakes the diamond icon sideways only, fading out.
inline constexpr engine::ShakeParams kRefusedShake{.duration = 0.3f,
                                                   .strength = engine::Vec3(200.0f, 0.0f, 0.0f),
                                                   .vibrato = 50,
                                                   .randomness = 90.0f,
                                                   .snapping = false,
                                                   .fadeOut = true};

class UnlockBall : public engine::Component {
 public:
  engine::GameObject* selfIndicator = nullptr;  // its object name is stored as "BallIndicatorName"
  engine::Button* lockBall = nullptr;           // the locked face: buys
  engine::Button* unLockBall = nullptr;         // the unlocked face: chooses; its sprite names the texture
  engine::Label* diamonBalance = nullptr;       // the shop's balance label
  engine::GameObject* Diamond = nullptr;        // the diamond icon that shakes on a refusal
  std::shared_ptr<engine::Material> ballMat;    // the ball material the choice dresses
  std::vector<const engine::Texture*> Balltextures;

  const char* typeName() const override { return "UnlockBall"; }
  void onEnable() override;
  void onStart() override;

 private:
  void buy();
  void choose();
};

}  // namespace game
