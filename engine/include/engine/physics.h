// Trigger physics: box and sphere colliders, rigid bodies, contacts and explosion forces.
#pragma once

#include "engine/activity_count.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Rigidbody;
class ContactTracker;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  const Vec3& center() const { return center_; }  // local offset
  void setCenter(const Vec3& v) { write(center_, v); }
  // World-space axis-aligned bounds (rotation is not taken into account).
  virtual Bounds worldBounds() const = 0;
  Rigidbody* attachedRigidbody() const;
  // Leaves its contacts silently (no end event) when disabled or its object deactivated.
  void onDisable() override;

 protected:
  // Box or sphere: the physics world tells its colliders from other components by kind.
  Collider(Kind kind, bool trigger) : Component(NoFrames{}, kind), isTrigger_(trigger) {}
  void attached() override;
  void detached() override;
  // Writes a local value of the shape (the centre, a size); new bits change the shape stamp,
  // the same bits change nothing.
  template <class T>
  void write(T& field, const T& v) {
    if (std::memcmp(&field, &v, sizeof(T)) == 0) return;
    field = v;
    ++shapeStamp_;
    reshaped();
  }
  // worldBounds() as last computed, reused while the transform's world stamp and the shape
  // stamp are those it was computed from.
  const Bounds* cachedBounds(std::uint64_t stamp) const;
  const Bounds& rememberBounds(std::uint64_t stamp, const Bounds& b, float worldRadius = 0.0f) const;

 private:
  friend class Physics;
  friend class ContactTracker;
  struct BoundsCache {
    std::uint64_t stamp = 0, shapeStamp = 0;
    Bounds bounds;
    // The contact pass's view of the same shape, derived once per change of the bounds.
    Vec3 boundsCentre{0.0f}, boundsExtents{0.0f};
    float worldRadius = 0.0f;  // spheres only
  };
  // The cache as it stands after a look at the transform (worldBounds() when stale).
  const BoundsCache& refreshedBounds() const;
  void reshaped();  // tells the physics world, once attached
  bool isTrigger_ = false;
  mutable BoundsCache boundsCache_;
  Vec3 center_{0.0f};
  // Counts the writes of new local values (centre, size or radius): while it and the
  // transform's world stamp hold, so does the world shape, checked with two comparisons.
  std::uint64_t shapeStamp_ = 1;
  Vec3 lastEvaluated_{0.0f};  // world centre at the previous contact evaluation
  std::uint64_t inContactAt_ = 0;  // the evaluation that found it in a previous contact
  std::uint64_t liveIn_ = 0;  // the contact tracker's list it was put in, at liveIndex_
  std::uint32_t liveIndex_ = 0;
  bool evaluatedOnce_ = false;
  bool listedChanged_ = false;  // in the physics world's list of colliders to look at
  bool listedTurned_ = false;   // in the physics world's list of colliders that may have joined or left
  bool takesPart_ = false;      // in the physics world's list of those taking part
  std::uint64_t registered_ = 0;  // when it registered: the taking-part list's order
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec3 size = Vec3(1.0f), bool trigger = false) : Collider(Kind::BoxCollider, trigger), size_(size) {}
  const Vec3& size() const { return size_; }  // local size, scaled by the object's lossy scale
  void setSize(const Vec3& v) { write(size_, v); }
  Bounds worldBounds() const override;

 private:
  Vec3 size_;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, bool trigger = false) : Collider(Kind::SphereCollider, trigger), radius_(radius) {}
  float radius() const { return radius_; }  // scaled by the largest axis of the object's lossy scale
  void setRadius(float r) { write(radius_, r); }
  Bounds worldBounds() const override;
  float worldRadius() const;

 private:
  float radius_;
};

enum class ForceMode { Force, Impulse };

class Rigidbody : public Component {
 public:
  Rigidbody() : Component(NoFrames{}) {}
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;
  float drag = 0.0f;
  Vec3 velocity{0.0f};

  // Adds a force for the next physics step (ignored by kinematic bodies).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Pushes away from centre, falling off linearly to zero at radius; upwardsModifier pushes
  // as if the centre were that far below. A continuous force over one physics step.
  void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

 protected:
  void attached() override;
  void detached() override;

 private:
  friend class Physics;
  Vec3 pendingForce_{0.0f};
};

class Physics {
 public:
  // activity: the owning engine's count of what takes part in a frame.
  explicit Physics(const ActivityCount& activity);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};

  // Every active collider whose bounds overlap the sphere.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius) const;

  // Places obj at a world position without moving it there: the next contact pass tests its
  // colliders, and those of its descendants, where they are, not along the way from where
  // they were. Contacts they were in go on, or end if they no longer touch. Any other change
  // of position, however large, is a movement and is swept.
  void Teleport(GameObject& obj, const Vec3& worldPosition);

  // Internal: driven by the engine's frame loop.
  void Step(float dt);          // one physics step: forces, gravity, integration
  void EvaluateContacts();      // trigger contact starts and ends since the last evaluation
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* b);
  void Unregister(Rigidbody* b);
  // A collider's object left the hierarchy's active set: drop its contacts silently.
  void Forget(Collider* c);
  // The world matrix of obj's transform may have changed (its colliders' shapes with it).
  void Moved(const GameObject& obj);
  // The next contact pass looks at c again: its shape, its place or its part changed.
  void Changed(Collider& c);
  // obj was activated or deactivated, or one of its colliders enabled or disabled: its
  // colliders may have joined or left the ones taking part.
  void Turned(const GameObject& obj);

 private:
  struct Contact {
    Collider* trigger;
    Collider* other;
  };
  struct Scratch;  // the contact pass's working lists, kept so a frame allocates nothing
  std::unique_ptr<ContactTracker> tracker_;  // the colliders' shapes between contact passes
  const std::vector<Collider*>& takingPart();
  const ActivityCount& activity_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> changed_;  // since the last contact pass, each once (listedChanged_)
  std::size_t reserved_ = 0;        // the colliders the working lists have room for
  std::vector<Collider*> takingPart_;            // of colliders_, as of takingPartStamp_
  std::optional<std::uint64_t> takingPartStamp_;  // none: to be made
  std::uint64_t takingPartMade_ = 0;              // counts the times takingPart_ was made
  std::vector<Collider*> turned_;  // may have joined or left since takingPart_ was made (listedTurned_)
  std::uint64_t registrations_ = 0;
  void retakePart(const std::vector<Collider*>& candidates);
  std::vector<Rigidbody*> bodies_;
  std::vector<Contact> contacts_;
  std::unique_ptr<Scratch> scratch_;
  std::uint64_t evaluation_ = 0;  // counts contact passes (marks colliders in a contact)
};

}  // namespace engine
