// How the ball reads in flight, none of it a rule: a shadow on the stair below that shrinks
// and fades as the ball rises (so a player sees where it will land), a squash at each
// landing (deepest in the frame the ball touches the stair, about its foot, recovering on
// the way up) and a stretch only while it moves fast, and a faint trail once the game runs
// fast. High up and at speed, where the ball flies over the sky beside the track, a bright
// ring on the stair where the bounce will come down keeps the landing spot plain. It draws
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
  float shadowMinScale = 0.55f;                       // the shadow's size there, of its full size
  float shadowMinAlpha = 0.5f;                        // and its alpha, of its full alpha
  engine::Color32 markerColor{255, 214, 40, 245};     // the landing ring, once the ball is high
  engine::Color32 markerCore{10, 6, 30, 120};         // the disc inside it: a dark middle
  float markerDiameter = 1.2f;                        // world units
  float markerWidth = 0.12f;                          // of the ring
  float markerFromHeight = 0.1f;                      // of shadowFadeHeight: below it no ring
  float markerFullHeight = 0.35f;                     // and from it the ring at full strength
  engine::Color32 shadowColor{10, 6, 30, 170};        // on the stair, under a landing ball
  float squashSeconds = 0.12f;                        // scaled seconds of the recovery from a landing
  float squashDepth = 0.3f;                           // height lost at the deepest, at the touch
  float stretchFromSpeed = 6.0f;                      // world units a second: slower is no stretch
  float stretchPerSpeed = 0.01f;                      // height gained per world unit a second above that
  float stretchMax = 0.1f;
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
  engine::Decal* marker = nullptr;      // the landing ring
  engine::Decal* markerCore = nullptr;  // and the disc inside it
  std::array<engine::Decal*, kTrail> trail{};

  const char* typeName() const override { return ModeClassName<M, BallLookT>("BallLook"); }
  // Where the shadow lies: world centre of its disc and its size and alpha for a ball at
  // `ball` (centre), or alpha 0 when no stair lies below.
  struct ShadowPlace {
    engine::Vec3 centre{0.0f};
    float scale = 0.0f;
    std::uint8_t alpha = 0;
    float height = 0.0f;  // the ball's foot above the stair, of shadowFadeHeight (0..1)
  };
  ShadowPlace PlaceShadow(engine::Vec3 ball) const;
  // Where the bounce in progress comes down: on the fall's end, or after the rise on the end
  // of the fall that follows (the ball's x as it is now).
  engine::Vec3 LandingPoint() const;
  // Where the landing ring lies, in the same terms (alpha 0: not shown).
  ShadowPlace PlaceMarker(engine::Vec3 ball) const;
  // The ball's drawn height, of its size: below 1 squashed, above 1 stretched.
  float drawnHeight() const { return drawnHeight_; }

 protected:
  void onEnable() override;
  void onUpdate() override;
  // The touch of a stair is the landing: the squash is deepest in that very frame.
  void onContactBegin(engine::Collider& other) override;

 private:
  void squash(float localY);
  void shape(float sy);
  void mark(engine::Vec3 ball);
  float drawnHeight_ = 1.0f;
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
