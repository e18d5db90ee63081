// How the ball reads in flight, none of it a rule: a shadow on the stair below that shrinks
// and fades as the ball rises (so a player sees where it will land), a squash at each
// landing and a stretch in the air, and a faint trail once the game runs fast. It draws
// decals and the ball's drawn shape only: no object, position, collider or random draw.
// One copy per mode (BallLook, CommonBallLook, ...): each finds its own mode's stair ring.
#pragma once

#include "core/mode.h"

#include <engine/engine.h>
#include <engine/render.h>

#include <array>

namespace game {

struct BallLookDefinition {
  engine::Vec3 stairSize{5.0f, 0.5f, 1.8f};          // the stairs' box, world units
  float radius = 0.5f;                                // the drawn ball, world units
  float shadowFadeHeight = 6.5f;                      // above the stair: the top of a bounce
  float shadowMinScale = 0.4f;                        // the shadow's size there, of its full size
  float shadowMinAlpha = 0.25f;                       // and its alpha, of its full alpha
  engine::Color32 shadowColor{10, 6, 30, 170};        // on the stair, under a landing ball
  float squashSeconds = 0.08f;                        // scaled seconds of the landing squash
  float squashDepth = 0.28f;                          // height lost at the deepest
  float stretchPerSpeed = 0.02f;                      // height gained per world unit a second
  float stretchMax = 0.08f;
  float trailFromTimeScale = 1.5f;                    // the trail shows from this game speed
  engine::Color32 trailColor{255, 255, 255, 60};      // the nearest ghost
};

template <Mode M>
class BallLookT : public engine::Component {
 public:
  static constexpr std::size_t kTrail = 4;  // ghosts behind the ball
  BallLookT() : engine::Component(engine::Component::DrawOnly{}) {}
  BallLookDefinition def;
  engine::Decal* shadow = nullptr;
  std::array<engine::Decal*, kTrail> trail{};

  const char* typeName() const override { return ModeClassName<M, BallLookT>("BallLook"); }
  // Where the shadow lies: world centre of its disc and its size and alpha for a ball at
  // `ball` (centre), or alpha 0 when no stair lies below.
  struct ShadowPlace {
    engine::Vec3 centre{0.0f};
    float scale = 0.0f;
    std::uint8_t alpha = 0;
  };
  ShadowPlace PlaceShadow(engine::Vec3 ball) const;

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void squash(float localY);
  void updateTrail(engine::Vec3 at);
  float lastY_ = 0.0f, lastVy_ = 0.0f, squashAge_ = 1e9f;
  bool seen_ = false;
  std::array<engine::Vec3, 2 * kTrail + 1> past_{};  // the ball's last places, newest first
};

using BallLook = BallLookT<Mode::Endless>;

// Adds the ball's look (its decals and the component) to a ball being built.
template <Mode M>
void AddBallLook(engine::GameObject& ball, const BallLookDefinition& def);

}  // namespace game
