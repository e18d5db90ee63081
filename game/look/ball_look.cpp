#include "look/ball_look.h"

#include "gameplay/ball_bounce.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/mode_types.h"
#include "gameplay/run_state.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

template <Mode M>
const std::vector<engine::GameObject*>* ringOf() {
  RunState* run = CurrentRun<M>;
  return run ? &run->stairContainer : nullptr;
}

engine::Mat4 disc(engine::Vec3 centre, float diameter) {
  return glm::scale(glm::translate(engine::Mat4(1.0f), centre), engine::Vec3(diameter, 0.02f, diameter));
}

}  // namespace

template <Mode M>
typename BallLookT<M>::ShadowPlace BallLookT<M>::PlaceShadow(engine::Vec3 ball) const {
  ShadowPlace place;
  const auto* ring = ringOf<M>();
  if (!ring) return place;
  const float bottom = ball.y - def.radius;
  const engine::Vec3 half = def.stairSize * 0.5f;
  if (std::abs(ball.x) > half.x - 0.15f) return place;  // beside the track: nothing below
  bool found = false;
  float top = 0.0f;
  for (const engine::GameObject* s : *ring) {
    if (!s->activeInHierarchy()) continue;
    const engine::Vec3 p = s->transform().position();
    const float t = p.y + half.y;
    // The gap between two stairs counts to the stair ahead, where the fall ends.
    if (ball.z < p.z - half.z - 0.25f || ball.z > p.z + half.z || t > bottom + 0.05f) continue;
    if (!found || t > top) top = t;
    found = true;
  }
  if (!found) return place;
  const float h = std::clamp((bottom - top) / def.shadowFadeHeight, 0.0f, 1.0f);
  place.centre = engine::Vec3(ball.x, top + 0.02f, ball.z);
  place.scale = 1.0f - (1.0f - def.shadowMinScale) * h;
  place.alpha = static_cast<std::uint8_t>(std::lround(def.shadowColor.a * (1.0f - (1.0f - def.shadowMinAlpha) * h)));
  place.height = h;
  return place;
}

template <Mode M>
void BallLookT<M>::onEnable() {
  seen_ = false;
  // Filling the history with one place keeps the trail from stretching back to where the ball was
  // before.
  past_.fill(transform().position());
  squashAge_ = 1e9f;
}

template <Mode M>
void BallLookT<M>::onUpdate() {
  const engine::Vec3 at = transform().position();
  const ShadowPlace place = PlaceShadow(at);
  if (shadow) {
    shadow->color = def.shadowColor;
    shadow->color.a = place.alpha;
    shadow->placement = disc(place.centre, def.radius * 2.0f * place.scale);
  }
  mark(at);
  squash(transform().localPosition().y);
  updateTrail(at);
}

template <Mode M>
engine::Vec3 BallLookT<M>::LandingPoint() const {
  const engine::Vec3 at = transform().position();
  const auto* bounce = gameObject().template GetComponent<BallScriptTestT<M>>();
  const auto* carrier = ModeTypes<M>::Carrier::ballParentScriptTestObj;
  if (!bounce || !carrier || !bounce->ball_move_curve) return at;
  if (bounce->ball_move_curve == &bounce->ball_goes_down_curve) return engine::Vec3(at.x, bounce->end_pos.y, bounce->end_pos.z);
  return engine::Vec3(at.x, carrier->end_pos.y, carrier->end_pos.z + bounce->moving_speed_in_z * 0.5f);
}

template <Mode M>
typename BallLookT<M>::ShadowPlace BallLookT<M>::PlaceMarker(engine::Vec3 ball) const {
  const engine::Vec3 landing = LandingPoint();
  ShadowPlace place = PlaceShadow(engine::Vec3(landing.x, ball.y, landing.z));
  const float k = place.alpha == 0 ? 0.0f
                                   : std::clamp((place.height - def.markerFromHeight) / (def.markerFullHeight - def.markerFromHeight), 0.0f, 1.0f);
  place.alpha = static_cast<std::uint8_t>(std::lround(def.markerColor.a * k));
  return place;
}

// The ring grows in as the ball rises; with no stair where it comes down, it does not show.
template <Mode M>
void BallLookT<M>::mark(engine::Vec3 ball) {
  const ShadowPlace place = PlaceMarker(ball);
  const float k = static_cast<float>(place.alpha) / std::max<float>(def.markerColor.a, 1.0f);
  const auto faded = [k](engine::Color32 c) {
    c.a = static_cast<std::uint8_t>(std::lround(c.a * k));
    return c;
  };
  if (marker) {
    marker->color = faded(def.markerColor);
    marker->placement = disc(place.centre - engine::Vec3(0.0f, 0.008f, 0.0f), def.markerDiameter);
  }
  if (markerCore) {  // over the ring's middle, so only a bright rim of the ring shows
    markerCore->color = faded(def.markerCore);
    markerCore->placement = disc(place.centre, def.markerDiameter - 2.0f * def.markerWidth);
  }
}

template <Mode M>
void BallLookT<M>::onContactBegin(engine::Collider& other) {
  const engine::GameObject& obj = other.gameObject();
  if (!obj.CompareTag("Stair") && !obj.CompareTag("WinnerStair")) return;
  squashAge_ = 0.0f;
  shape(1.0f - def.squashDepth);  // drawn after the contacts: this frame shows the deepest squash
}

// After the touch the ball recovers as it rises; in the air it stretches only when fast.
template <Mode M>
void BallLookT<M>::squash(float localY) {
  const float dt = engine().time().deltaTime;
  const float vy = seen_ && dt > 0.0f ? (localY - lastY_) / dt : 0.0f;
  seen_ = true;
  lastY_ = localY;
  lastVy_ = vy;
  squashAge_ += dt;
  const float stretch = std::clamp((std::abs(vy) - def.stretchFromSpeed) * def.stretchPerSpeed, 0.0f, def.stretchMax);
  float sy = 1.0f + stretch;
  if (squashAge_ < def.squashSeconds) {
    const float left = 1.0f - squashAge_ / def.squashSeconds;
    sy = 1.0f - def.squashDepth * left * left;  // quick at first, settling into the round ball
  }
  shape(sy);
}

template <Mode M>
void BallLookT<M>::shape(float sy) {
  drawnHeight_ = sy;
  const float sxz = 1.0f / std::sqrt(sy);  // the volume stays
  auto* look = gameObject().template GetComponent<engine::MeshRenderer>();
  if (!look) return;
  // Scaled about the ball's foot, so a squashed ball stays on the stair and a stretched one
  // grows up from it.
  const float foot = -def.radius * (1.0f - sy);
  look->drawTransform = glm::scale(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, foot, 0.0f)), engine::Vec3(sxz, sy, sxz));
}

template <Mode M>
void BallLookT<M>::updateTrail(engine::Vec3 at) {
  const bool fast = engine().time().timeScale >= def.trailFromTimeScale;
  // Runs from the back so that no entry is overwritten before it is copied. The history is kept at
  // low speed too, so the trail has real places when it appears.
  for (std::size_t i = past_.size() - 1; i > 0; --i) past_[i] = past_[i - 1];
  past_[0] = at;  // a ghost every second frame behind the ball
  for (std::size_t i = 0; i < kTrail; ++i) {
    engine::Decal* ghost = trail[i];
    if (!ghost) continue;
    // With four ghosts, fade runs 0.8, 0.6, 0.4, 0.2; the + 1 keeps the last one from vanishing.
    const float fade = 1.0f - static_cast<float>(i + 1) / static_cast<float>(kTrail + 1);
    ghost->color = def.trailColor;
    ghost->color.a = fast ? static_cast<std::uint8_t>(std::lround(def.trailColor.a * fade)) : 0;
    const float size = def.radius * 2.0f * (0.6f + 0.4f * fade);
    // Reads up to past_[2 * kTrail], so past_ needs at least 2 * kTrail + 1 entries.
    ghost->placement = glm::scale(glm::translate(engine::Mat4(1.0f), past_[2 * (i + 1)]), engine::Vec3(size));
  }
}

template <Mode M>
void AddBallLook(engine::GameObject& ball, const BallLookDefinition& def) {
  auto& look = ball.AddComponent<BallLookT<M>>();
  look.def = def;
  look.shadow = &ball.AddComponent<engine::Decal>(engine::Shape::Cylinder);
  look.marker = &ball.AddComponent<engine::Decal>(engine::Shape::Cylinder);
  look.markerCore = &ball.AddComponent<engine::Decal>(engine::Shape::Cylinder);
  for (auto& ghost : look.trail) ghost = &ball.AddComponent<engine::Decal>(engine::Shape::Sphere);
}

SKYSTEP_FOR_EACH_MODE(BallLookT);
#define SKYSTEP_ADD_BALL_LOOK(_, M) template void AddBallLook<M>(engine::GameObject&, const BallLookDefinition&);
SKYSTEP_EACH_MODE(SKYSTEP_ADD_BALL_LOOK, _)
#undef SKYSTEP_ADD_BALL_LOOK

}  // namespace game
