// Colliders, bodies and the trigger contact pass. Contacts are evaluated once per frame by
// sweeping every collider from where it was at the previous evaluation, so no frame rate or
// time scale lets a small, fast trigger step over a thin box: a frame of the longest length
// the engine accepts sweeps as far as the colliders moved. Only Physics::Teleport, creation
// and activation place a collider without a sweep.
#include "engine/physics.h"


#include "engine/engine.h"
#include "engine/object.h"
#include "contact_tracker.h"
#include "overlap.h"
#include "registered_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {
namespace {

bool takesPart(const Collider& c) { return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().destroyed(); }
bool takesPart(const Rigidbody& b) { return b.enabled() && b.gameObject().activeInHierarchy() && !b.gameObject().destroyed(); }

bool isWithin(const GameObject& obj, const GameObject& root) {
  for (const GameObject* o = &obj; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

float maxAbsAxis(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

Vec3 worldCentre(const Collider& c) { return Vec3(c.transform().localToWorld() * Vec4(c.center(), 1.0f)); }

// Calls f on each of obj's `count` colliders (its transform counts them), in their order: the
// components after the last one are not looked at (a moving ball has its collider second).
template <class F>
void forEachCollider(const GameObject& obj, std::uint32_t count, F&& f) {
  for (auto it = obj.components().begin(); count > 0 && it != obj.components().end(); ++it) {
    const Component::Kind kind = (*it)->kind();
    if (kind != Component::Kind::BoxCollider && kind != Component::Kind::SphereCollider) continue;
    f(static_cast<Collider&>(**it));
    --count;
  }
}

// Every component of obj hears about the contact with `other` (index loop: a handler may add
// components).
void notify(GameObject& obj, Collider& other, bool begin) {
  auto& comps = obj.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    if (begin)
      comps[i]->onContactBegin(other);
    else
      comps[i]->onContactEnd(other);
  }
}

}  // namespace

// ---------------------------------------------------------------- colliders

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (hasObject()) engine().physics().Changed(*this);
}

void Collider::reshaped() {
  if (hasObject()) engine().physics().Changed(*this);
}

void Collider::attached() { engine().physics().Register(this); }
void Collider::detached() { engine().physics().Unregister(this); }
// Deactivated or disabled: out of every contact without an end event, and not swept from
// its old place when it comes back.
void Collider::onDisable() { engine().physics().Forget(this); }

const Bounds* Collider::cachedBounds(std::uint64_t stamp) const {
  const BoundsCache& k = boundsCache_;
  return k.stamp == stamp && k.shapeStamp == shapeStamp_ ? &k.bounds : nullptr;
}

const Bounds& Collider::rememberBounds(std::uint64_t stamp, const Bounds& b, float worldRadius) const {
  boundsCache_ = BoundsCache{stamp, shapeStamp_, b, b.center(), b.extents(), worldRadius};
  return boundsCache_.bounds;
}

const Collider::BoundsCache& Collider::refreshedBounds() const {
  if (!cachedBounds(transform().worldStamp())) worldBounds();
  return boundsCache_;
}

Bounds BoxCollider::worldBounds() const {
  const std::uint64_t stamp = transform().worldStamp();
  if (const Bounds* b = cachedBounds(stamp)) return *b;
  const Vec3 c = worldCentre(*this);
  const Vec3 half = glm::abs(size_ * transform().lossyScale()) * 0.5f;
  return rememberBounds(stamp, Bounds{c - half, c + half});
}

float SphereCollider::worldRadius() const { return radius_ * maxAbsAxis(transform().lossyScale()); }

Bounds SphereCollider::worldBounds() const {
  const std::uint64_t stamp = transform().worldStamp();
  if (const Bounds* b = cachedBounds(stamp)) return *b;
  const Vec3 c = worldCentre(*this);
  const float radius = worldRadius();
  const Vec3 r(radius);
  return rememberBounds(stamp, Bounds{c - r, c + r}, radius);
}

// ---------------------------------------------------------------- bodies

void Rigidbody::attached() { engine().physics().Register(this); }
void Rigidbody::detached() { engine().physics().Unregister(this); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  if (mode == ForceMode::Impulse)
    velocity += force / mass;
  else
    pendingForce_ += force;
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (isKinematic || radius <= 0.0f) return;
  const Vec3 position = transform().position();
  const float distance = glm::length(position - centre);
  if (distance >= radius) return;
  // The push comes from a point below the real centre, which tilts it upwards.
  const Vec3 away = position - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
  const float len = glm::length(away);
  const Vec3 direction = len > 1e-6f ? away / len : Vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

// ---------------------------------------------------------------- the physics world

void Physics::Register(Collider* c) {
  c->evaluatedOnce_ = false;
  c->registered_ = ++registrations_;
  ++c->transform().colliders_;
  colliders_.push_back(c);
  // Room for every collider turning, so that activating objects later allocates nothing.
  for (auto* list : {&turned_, &takingPart_})
    if (list->capacity() < colliders_.size()) list->reserve(2 * colliders_.size());
  takingPartStamp_.reset();
  tracker_->Invalidate();
}

void Physics::Unregister(Collider* c) {
  Forget(c);
  --c->transform().colliders_;
  if (std::exchange(c->listedChanged_, false)) EraseRegistered(changed_, c);
  if (std::exchange(c->listedTurned_, false)) EraseRegistered(turned_, c);
  EraseRegistered(colliders_, c);
  takingPartStamp_.reset();
  tracker_->Invalidate();
}

// The colliders taking part, in registration order. Made from every collider when one came
// or went; otherwise, once something was enabled, disabled, activated, deactivated or
// destroyed, only the colliders of the objects that turned are asked again, so a stair
// recycled among hundreds of pooled colliders costs its own few. One that drops out comes
// back unswept.
const std::vector<Collider*>& Physics::takingPart() {
  const std::uint64_t stamp = activity_.stamp();
  if (takingPartStamp_ == stamp) return takingPart_;
  if (!takingPartStamp_) {
    takingPart_.clear();
    for (Collider* c : colliders_) c->takesPart_ = false;
    retakePart(colliders_);
  } else {
    retakePart(turned_);
  }
  for (Collider* c : turned_) c->listedTurned_ = false;
  turned_.clear();
  takingPartStamp_ = stamp;
  return takingPart_;
}

// Brings takingPart_ up to date for the candidates, keeping registration order; the list
// counts as made anew only when one joined or left.
void Physics::retakePart(const std::vector<Collider*>& candidates) {
  bool made = false;
  for (Collider* c : candidates) {
    const bool taking = takesPart(*c);
    if (!taking) c->evaluatedOnce_ = false;
    if (std::exchange(c->takesPart_, taking) == taking) continue;
    made = true;
    const auto at = std::lower_bound(takingPart_.begin(), takingPart_.end(), c->registered_,
                                     [](const Collider* k, std::uint64_t r) { return k->registered_ < r; });
    if (taking)
      takingPart_.insert(at, c);
    else
      takingPart_.erase(at);
  }
  if (made) ++takingPartMade_;
}

void Physics::Turned(const GameObject& obj) {
  forEachCollider(obj, obj.transform().colliders_, [&](Collider& c) {
    if (!std::exchange(c.listedTurned_, true)) turned_.push_back(&c);
  });
}

void Physics::Register(Rigidbody* b) { bodies_.push_back(b); }
void Physics::Unregister(Rigidbody* b) { EraseRegistered(bodies_, b); }

void Physics::Changed(Collider& c) {
  if (std::exchange(c.listedChanged_, true)) return;
  changed_.push_back(&c);
}

void Physics::Moved(const GameObject& obj) {
  forEachCollider(obj, obj.transform().colliders_, [&](Collider& c) { Changed(c); });
}

void Physics::Forget(Collider* c) {
  c->evaluatedOnce_ = false;
  Changed(*c);  // should it come back before the next pass, it is placed there
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [c](const Contact& k) { return k.trigger == c || k.other == c; }),
                  contacts_.end());
}

void Physics::Teleport(GameObject& obj, const Vec3& worldPosition) {
  obj.transform().setPosition(worldPosition);
  for (Collider* c : colliders_)
    if (isWithin(c->gameObject(), obj)) {
      c->evaluatedOnce_ = false;
      Changed(*c);
    }
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius) const {
  std::vector<Collider*> hits;
  for (Collider* c : colliders_)
    if (takesPart(*c) && BoundsTouchSphere(c->worldBounds(), centre, radius)) hits.push_back(c);
  return hits;
}

void Physics::Step(float dt) {
  for (Rigidbody* b : bodies_) {
    const Vec3 force = std::exchange(b->pendingForce_, Vec3(0.0f));
    if (b->isKinematic || !takesPart(*b)) continue;
    // Semi-implicit Euler: the new velocity moves the body this step.
    const Vec3 gravityPart = b->useGravity ? gravity : Vec3(0.0f);
    b->velocity += (gravityPart + force / b->mass) * dt;
    if (b->drag > 0.0f) b->velocity *= std::max(0.0f, 1.0f - b->drag * dt);
    b->transform().setPosition(b->transform().position() + b->velocity * dt);
  }
}

// ---------------------------------------------------------------- trigger contacts

namespace {

struct ContactEvent {
  Collider* trigger;
  Collider* other;
  bool begin;
  float when = 1.0f;  // 0..1 along the frame's motion: events are delivered in this order
};

// A contact of a placed collider ends where it was before any movement of the frame.
constexpr float kLeftByPlacement = -1.0f;

// When along the relative motion the moving shape enters and leaves the other (slab test
// of the centre's path against the boxes' summed extents), as fractions 0..1 of the motion.
// Several contacts that start in one evaluation are then delivered in the order they
// happened: a falling ball meets the coin above a stair before the stair itself.
std::pair<float, float> entryAndExit(const OverlapShape& a, const OverlapShape& b, const Vec3& motion) {
  float enter = 0.0f, exit = 1.0f;
  const Vec3 start = a.centre - motion;
  for (int i = 0; i < 3; ++i) {
    const float half = a.extents[i] + b.extents[i];
    const float p0 = start[i] - b.centre[i];
    const float d = motion[i];
    if (std::abs(d) < 1e-9f) continue;
    float t1 = (-half - p0) / d, t2 = (half - p0) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
  }
  return {std::clamp(enter, 0.0f, 1.0f), std::clamp(exit, 0.0f, 1.0f)};
}

using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;

PairKey keyOf(const Collider* a, const Collider* b) {
  const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

// True when the relative path of a's centre (p0 to p1, in b's frame) clearly misses the box
// of the summed extents: the segment's own box lies outside it on some axis by more than
// rounding could account for, so SweptOverlap would say no both at rest and swept.
bool clearlyApart(const Vec3& p0, const Vec3& p1, const Vec3& half) {
  // Height first: the pairs asked about are near in depth already (the tracker hands over
  // only those), and most of them part in height, a stair's things from the stairs above and
  // below (the answer does not depend on the order).
  for (const int i : {1, 0, 2}) {
    const float margin = 1e-5f * (std::abs(half[i]) + std::abs(p0[i]) + std::abs(p1[i])) + 1e-6f;
    const float reach = half[i] + margin;
    if (std::min(p0[i], p1[i]) > reach || std::max(p0[i], p1[i]) < -reach) return true;
  }
  return false;
}

// A stable sort by entry time. A frame has a handful of events at most, and unlike
// std::stable_sort this needs no temporary buffer.
void sortByWhen(std::vector<ContactEvent>& events) {
  for (std::size_t i = 1; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    std::size_t k = i;
    for (; k > 0 && e.when < events[k - 1].when; --k) events[k] = events[k - 1];
    events[k] = e;
  }
}

}  // namespace

struct Physics::Scratch {
  std::vector<std::pair<PairKey, Contact>> previous;
  std::vector<Contact> current;
  std::vector<ContactEvent> events;
  std::vector<std::uint32_t> nearby;  // of one trigger
};

Physics::Physics(const ActivityCount& activity)
    : tracker_(std::make_unique<ContactTracker>()), activity_(activity), scratch_(std::make_unique<Scratch>()) {}
Physics::~Physics() = default;

void Physics::EvaluateContacts() {
  Scratch& s = *scratch_;
  const std::uint64_t evaluation = ++evaluation_;
  // Room grows with the registered colliders, not frame by frame.
  if (colliders_.size() > reserved_) {
    reserved_ = colliders_.size();
    tracker_->Reserve(reserved_);
    s.nearby.reserve(reserved_);
    changed_.reserve(reserved_);
    turned_.reserve(reserved_);
    takingPart_.reserve(reserved_);
  }
  const std::vector<Collider*>& taking = takingPart();  // before its count is read
  tracker_->Update(taking, takingPartMade_, changed_);
  for (Collider* c : changed_) c->listedChanged_ = false;
  changed_.clear();
  const std::vector<Tracked>& live = tracker_->live();

  // The previous frame's contacts, by unordered pair; those of colliders no longer taking
  // part simply are not found again, so they end silently. Colliders in one are marked, so
  // most pairs need no search.
  std::vector<std::pair<PairKey, Contact>>& previous = s.previous;
  previous.clear();
  for (const Contact& k : contacts_) {
    previous.emplace_back(keyOf(k.trigger, k.other), k);
    k.trigger->inContactAt_ = k.other->inContactAt_ = evaluation;
  }
  std::sort(previous.begin(), previous.end(), [](auto& a, auto& b) { return a.first < b.first; });
  auto findPrevious = [&](const Collider* a, const Collider* b) -> const Contact* {
    if (a->inContactAt_ != evaluation || b->inContactAt_ != evaluation) return nullptr;
    const PairKey key = keyOf(a, b);
    auto it = std::lower_bound(previous.begin(), previous.end(), key, [](auto& e, const PairKey& k) { return e.first < k; });
    return it != previous.end() && it->first == key ? &it->second : nullptr;
  };

  std::vector<Contact>& current = s.current;
  std::vector<ContactEvent>& events = s.events;
  current.clear();
  events.clear();
  // Only pairs with a trigger are tested; a pair of two triggers once, from the earlier one.
  // Of a trigger's pairs, those with the colliders near it and with those it was touching,
  // in the colliders' order: every other pair would be skipped as clearly apart.
  std::vector<std::uint32_t>& nearby = s.nearby;
  for (const std::uint32_t i : tracker_->triggers()) {
    const Collider* trigger = live[i].collider;
    nearby.clear();
    if (trigger->inContactAt_ == evaluation)
      for (const Contact& k : contacts_) {
        const Collider* partner = k.trigger == trigger ? k.other : k.other == trigger ? k.trigger : nullptr;
        if (!partner) continue;
        if (const auto j = tracker_->indexOf(*partner)) nearby.push_back(*j);
      }
    tracker_->AddNearby(i, nearby);
    std::sort(nearby.begin(), nearby.end());
    nearby.erase(std::unique(nearby.begin(), nearby.end()), nearby.end());
    for (const std::uint32_t j : nearby) {
      if (j == i || (live[j].collider->isTrigger() && j < i)) continue;
      const Tracked& t = live[i];
      const Tracked& o = live[j];
      if (&t.collider->gameObject() == &o.collider->gameObject()) continue;
      const Contact* was = findPrevious(t.collider, o.collider);
      const Vec3 motion = t.motion - o.motion;
      // Far apart and not touching before: no event either way (the usual case).
      if (!was) {
        const Vec3 p1 = t.shape.centre - o.shape.centre;
        if (clearlyApart(p1 - motion, p1, t.shape.extents + o.shape.extents)) continue;
      }
      const bool now = SweptOverlap(t.shape, o.shape, Vec3(0.0f));
      const Contact pair = was ? *was : Contact{t.collider, o.collider};
      if (now) {
        current.push_back(pair);
        if (!was) events.push_back({pair.trigger, pair.other, true, entryAndExit(t.shape, o.shape, motion).first});
      } else if (was) {
        const float when = t.placed || o.placed ? kLeftByPlacement : entryAndExit(t.shape, o.shape, motion).second;
        events.push_back({pair.trigger, pair.other, false, when});
      } else if (SweptOverlap(t.shape, o.shape, motion)) {
        // Passed through since the previous evaluation: in and out within one frame.
        const auto [enter, exit] = entryAndExit(t.shape, o.shape, motion);
        events.push_back({pair.trigger, pair.other, true, enter});
        events.push_back({pair.trigger, pair.other, false, std::max(exit, enter)});
      }
    }
  }
  sortByWhen(events);
  std::swap(contacts_, current);  // the old list becomes next pass's scratch
  tracker_->Evaluated();

  // Deliver only once the whole frame's list is known; a handler may deactivate an object,
  // which then hears nothing more (and no end event: see Collider::onDisable).
  for (const ContactEvent& e : events) {
    if (!takesPart(*e.trigger) || !takesPart(*e.other)) continue;
    notify(e.trigger->gameObject(), *e.other, e.begin);
    if (!takesPart(*e.trigger) || !takesPart(*e.other)) continue;
    notify(e.other->gameObject(), *e.trigger, e.begin);
  }
}

}  // namespace engine
