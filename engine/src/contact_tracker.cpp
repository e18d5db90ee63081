#include "contact_tracker.h"

#include "engine/object.h"
#include "engine/physics.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Where along the track a collider's sweep lies, widened by more than any rounding of the
// contact pass's pair test: a pair whose two reaches are apart is clearly apart in depth,
// and the pair test would skip it. A shape that is not finite reaches everywhere.
SweepOrder::Range reachOf(const Tracked& t) {
  const float c = t.shape.centre.z, m = t.motion.z, e = t.shape.extents.z;
  const float pad = 1e-3f + 1e-4f * (std::abs(c) + std::abs(m) + std::abs(e));
  const SweepOrder::Range r{std::min(c, c - m) - e - pad, std::max(c, c - m) + e + pad};
  if (std::isfinite(r.low) && std::isfinite(r.high)) return r;
  return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// A listed collider whose stamps are still those its shape was worked out from (only its
// trigger flag changed, say) keeps its shape: two comparisons, no calls.
[[gnu::always_inline]] inline bool ContactTracker::holdsCurrentShape(const Tracked& t) {
  return t.stamp == t.transform->worldStamp() && t.shapeStamp == t.collider->shapeStamp_;
}

void ContactTracker::Update(const std::vector<Collider*>& taking, std::uint64_t made,
                            const std::vector<Collider*>& changed) {
  ++evaluation_;
  moved_.clear();
  if (std::exchange(stale_, false)) {
    rebuild(taking, false);
    return;
  }
  if (std::exchange(made_, made) != made && liveFor_ != taking) {
    rebuild(taking, true);
    return;
  }
  std::swap(unsettled_, wasUnsettled_);
  unsettled_.clear();
  for (const std::uint32_t i : wasUnsettled_) lookAt(i);
  for (const Collider* c : changed)
    if (const auto i = indexOf(*c)) lookAt(*i);
  if (std::exchange(triggersStale_, false)) listTriggers();
}

// With keep, a collider that was taking part already, at rest and unchanged, keeps what was
// worked out for it (its shape, and that it rests where it was evaluated); the others are
// tracked anew. Without, after a collider came or went, every one is.
void ContactTracker::rebuild(const std::vector<Collider*>& taking, bool keep) {
  liveFor_ = taking;
  std::swap(live_, previous_);
  live_.clear();
  reach_.Clear();
  unsettled_.clear();
  const std::uint64_t previousGeneration = generation_++;
  for (std::uint32_t i = 0; i < taking.size(); ++i) {
    Collider& c = *taking[i];
    const bool kept = keep && c.liveIn_ == previousGeneration && c.liveIndex_ < previous_.size() &&
                      previous_[c.liveIndex_].collider == &c && previous_[c.liveIndex_].still && c.evaluatedOnce_ &&
                      holdsCurrentShape(previous_[c.liveIndex_]);
    Tracked& t = kept ? live_.emplace_back(previous_[c.liveIndex_]) : live_.emplace_back();
    c.liveIndex_ = i;
    c.liveIn_ = generation_;
    t.trigger = c.isTrigger();
    t.lookedAt = evaluation_;
    if (!kept) {
      t.collider = &c;
      t.transform = &c.gameObject().transform();
      track(t);
      moved_.push_back(i);
      if (!t.still) unsettled_.push_back(i);
    }
    reach_.Add(reachOf(t));
  }
  reach_.Sort();
  listTriggers();
}

// Once per evaluation, however many reasons it has.
void ContactTracker::lookAt(std::uint32_t i) {
  Tracked& t = live_[i];
  if (std::exchange(t.lookedAt, evaluation_) == evaluation_) return;
  if (t.trigger != t.collider->isTrigger()) {
    t.trigger = t.collider->isTrigger();
    triggersStale_ = true;
  }
  if (t.still && t.collider->evaluatedOnce_ && holdsCurrentShape(t)) return;  // and so does its reach
  track(t);
  reach_.Set(i, reachOf(t));
  moved_.push_back(i);
  if (!t.still) unsettled_.push_back(i);
}

void ContactTracker::listTriggers() {
  triggers_.clear();
  for (std::uint32_t i = 0; i < live_.size(); ++i)
    if (live_[i].trigger) triggers_.push_back(i);
}

// Brings t's shape and motion up to this evaluation.
void ContactTracker::track(Tracked& t) {
  const Collider& c = *t.collider;
  const bool placed = !c.evaluatedOnce_;
  const Collider::BoundsCache& k = c.refreshedBounds();
  const bool sphere = c.kind() == Component::Kind::SphereCollider;
  t.shape.centre = k.boundsCentre;
  t.shape.extents = k.boundsExtents;
  t.shape.sphere = sphere;
  t.shape.radius = sphere ? k.worldRadius : 0.0f;
  t.stamp = k.stamp;
  t.shapeStamp = k.shapeStamp;
  t.placed = placed;
  t.motion = placed ? Vec3(0.0f) : t.shape.centre - c.lastEvaluated_;
  t.still = !placed && t.motion == Vec3(0.0f) && finite(t.shape.centre) && finite(t.shape.extents) &&
            std::isfinite(t.shape.radius);
}

void ContactTracker::Reserve(std::size_t colliders) {
  live_.reserve(colliders);
  previous_.reserve(colliders);
  liveFor_.reserve(colliders);
  reach_.Reserve(colliders);
  moved_.reserve(colliders);
  unsettled_.reserve(colliders);
  wasUnsettled_.reserve(colliders);
  triggers_.reserve(colliders);
}

std::optional<std::uint32_t> ContactTracker::indexOf(const Collider& c) const {
  if (c.liveIn_ != generation_ || c.liveIndex_ >= live_.size() || live_[c.liveIndex_].collider != &c) return std::nullopt;
  return c.liveIndex_;
}

void ContactTracker::AddNearby(std::uint32_t i, std::vector<std::uint32_t>& out) const {
  reach_.Overlapping(reach_.at(i), out);
}

void ContactTracker::Evaluated() {
  for (const std::uint32_t i : moved_) {  // the others are where they were evaluated already
    live_[i].collider->lastEvaluated_ = live_[i].shape.centre;
    live_[i].collider->evaluatedOnce_ = true;
  }
}

}  // namespace engine
