// The colliders taking part in the trigger contact pass, kept from one evaluation to the
// next while the same colliders take part: each one's world shape, how far it moved since
// the previous evaluation, and where along the track (z) its sweep lies, so that a collider
// that stays where it is costs nothing (the physics world lists the ones whose transform or
// shape changed), and a moving one is paired only with the colliders near it.
#pragma once

#include "overlap.h"
#include "sweep_order.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Transform;

struct Tracked {
  Collider* collider = nullptr;
  OverlapShape shape;
  Vec3 motion{0.0f};  // since the previous evaluation
  bool placed = true;  // new, just activated or teleported: not swept
  bool still = false;  // not placed, finite and unmoved: the next evaluation may keep it as it is
  bool trigger = false;  // as of the last look
  std::uint64_t lookedAt = 0;  // the evaluation that last looked at it
  // What the shape was worked out from: while these hold, so does the shape.
  const Transform* transform = nullptr;  // the collider's
  std::uint64_t stamp = 0;               // of the transform's world matrix
  std::uint64_t shapeStamp = 0;          // of the collider's local centre and size
};

class ContactTracker {
 public:
  // Brings every collider up to this evaluation (taking: the colliders taking part, in
  // order, live() follows that order; made: changes whenever taking may have changed;
  // changed: every collider whose transform, shape, trigger flag or placement changed since
  // the last Update, taking part or not; the others are where they were).
  void Update(const std::vector<Collider*>& taking, std::uint64_t made, const std::vector<Collider*>& changed);
  // Of live(), the triggers, in order, as of the last Update.
  const std::vector<std::uint32_t>& triggers() const { return triggers_; }
  // A collider came or went: the next Update starts anew, even with a list that looks the
  // same (a new collider may take the place of one destroyed).
  void Invalidate() { stale_ = true; }
  // Room for this many colliders, so that no evaluation allocates while fewer take part.
  void Reserve(std::size_t colliders);
  const std::vector<Tracked>& live() const { return live_; }
  // Where c is in live(), if it is there.
  std::optional<std::uint32_t> indexOf(const Collider& c) const;
  // Appends the indices of the colliders whose sweeps may reach live()[i]'s, in no order:
  // every collider outside them is clearly apart from it in depth.
  void AddNearby(std::uint32_t i, std::vector<std::uint32_t>& out) const;
  // The evaluation is over: what was tracked is where each collider was evaluated.
  void Evaluated();

 private:
  static bool holdsCurrentShape(const Tracked& t);
  static void track(Tracked& t);
  void rebuild(const std::vector<Collider*>& taking);
  void patch(const std::vector<Collider*>& taking);
  void join(Collider& c, Tracked& t, std::uint32_t i);
  void renumber(std::vector<std::uint32_t>& indices) const;
  void lookAt(std::uint32_t i);
  void listTriggers();

  std::vector<Tracked> live_;
  std::vector<Tracked> previous_;  // live_ before the last patch (kept for its room)
  std::vector<std::uint32_t> renumbered_;  // of each index before the last patch, its index after
  std::uint64_t made_ = 0;          // the taking list's `made` when last looked at
  bool stale_ = true;
  SweepOrder reach_;                // by index in live_
  std::vector<std::uint32_t> moved_;  // of live_, brought up to date in this evaluation
  // Of live_, those the last evaluation left moving, placed or not finite: the next one
  // looks at them again, changed or not (their motion becomes zero, or they stay unswept).
  std::vector<std::uint32_t> unsettled_, wasUnsettled_;
  std::vector<std::uint32_t> triggers_;
  bool triggersStale_ = false;
  std::uint64_t evaluation_ = 0;
  std::uint64_t generation_ = 0;    // counts the times live_ was made anew
};

}  // namespace engine
