#include "contact_tracker.h"

#include "engine/object.h"
#include "engine/physics.h"

#include <cmath>
#include <limits>
#include <numeric>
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
  const bool remade = std::exchange(made_, made) != made;
  if (std::exchange(stale_, false)) {
    rebuild(taking);
    return;
  }
  std::swap(unsettled_, wasUnsettled_);
  unsettled_.clear();
  if (remade) patch(taking);
  for (const std::uint32_t i : wasUnsettled_) lookAt(i);
  for (const Collider* c : changed)
    if (const auto i = indexOf(*c)) lookAt(*i);
  if (std::exchange(triggersStale_, false)) listTriggers();
}

// After a collider came or went: every one is tracked anew.
void ContactTracker::rebuild(const std::vector<Collider*>& taking) {
  live_.clear();
  reach_.Clear();
  unsettled_.clear();
  ++generation_;
  for (std::uint32_t i = 0; i < taking.size(); ++i) {
    Tracked& t = live_.emplace_back();
    join(*taking[i], t, i);
    reach_.Add(reachOf(t));
  }
  reach_.Sort();
  listTriggers();
}

// Some colliders joined the ones taking part, or left: both lists are in registration order,
// so one walk tells the ones that stay, which keep what was worked out for them at their new
// places, from the ones that join, tracked anew. The ones that stay and still need a look
// get it as they would have without the change (they are unsettled or were reported). The
// ones before the first change keep their places as they are.
void ContactTracker::patch(const std::vector<Collider*>& taking) {
  const std::size_t count = live_.size(), unchanged = std::min(count, taking.size());
  std::size_t first = 0;
  while (first < unchanged && live_[first].collider == taking[first]) ++first;
  previous_.assign(live_.begin() + static_cast<std::ptrdiff_t>(first), live_.end());
  live_.resize(first);
  renumbered_.resize(count);
  std::iota(renumbered_.begin(), renumbered_.begin() + static_cast<std::ptrdiff_t>(first), 0u);
  std::fill(renumbered_.begin() + static_cast<std::ptrdiff_t>(first), renumbered_.end(), SweepOrder::kGone);
  std::size_t was = 0;
  for (std::size_t i = first; i < taking.size(); ++i) {
    Collider& c = *taking[i];
    while (was < previous_.size() && previous_[was].collider != &c &&
           previous_[was].collider->registered_ < c.registered_)
      ++was;  // it left
    if (was < previous_.size() && previous_[was].collider == &c) {
      renumbered_[first + was] = static_cast<std::uint32_t>(i);
      live_.push_back(previous_[was++]);
      c.liveIndex_ = static_cast<std::uint32_t>(i);
    } else {
      join(c, live_.emplace_back(), static_cast<std::uint32_t>(i));
    }
  }
  renumber(wasUnsettled_);
  reach_.Renumber(renumbered_, live_.size());
  for (const std::uint32_t i : moved_) reach_.Set(i, reachOf(live_[i]));
  triggersStale_ = true;
}

// Tracks c anew as live_[i].
void ContactTracker::join(Collider& c, Tracked& t, std::uint32_t i) {
  c.liveIndex_ = i;
  c.liveIn_ = generation_;
  t.collider = &c;
  t.transform = &c.gameObject().transform();
  t.trigger = c.isTrigger();
  t.lookedAt = evaluation_;
  track(t);
  moved_.push_back(i);
  if (!t.still) unsettled_.push_back(i);
}

// Of the indices before a patch, those of the colliders that stay, at their new places.
void ContactTracker::renumber(std::vector<std::uint32_t>& indices) const {
  std::size_t kept = 0;
  for (const std::uint32_t i : indices)
    if (renumbered_[i] != SweepOrder::kGone) indices[kept++] = renumbered_[i];
  indices.resize(kept);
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
  renumbered_.reserve(colliders);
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
  reach_.OverlappingAt(i, out);
}

void ContactTracker::Evaluated() {
  for (const std::uint32_t i : moved_) {  // the others are where they were evaluated already
    live_[i].collider->lastEvaluated_ = live_[i].shape.centre;
    live_[i].collider->evaluatedOnce_ = true;
  }
}

}  // namespace engine
