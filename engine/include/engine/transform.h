// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include "engine/math.h"

#include <cstdint>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  // Local values, relative to the parent (world values for an object without a parent).
  Vec3 localPosition{0.0f};
  Vec3 localEulerAngles{0.0f};  // degrees, applied z, x, y
  Vec3 localScale{1.0f};
  // Set by the UI layout: where the parent's anchor point lies in the parent's frame.
  // Zero for every object that is not a UI element.
  Vec3 anchorOffset{0.0f};

  Vec3 position() const;  // world
  void setPosition(const Vec3& world);
  Vec3 eulerAngles() const;  // world, degrees
  void setEulerAngles(const Vec3& worldDegrees);
  Vec3 lossyScale() const;   // product of the scales up the chain
  Quat rotation() const;     // world

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;

  // Moves by delta along the object's own axes (rotation and scale of the parents apply).
  void Translate(const Vec3& delta);
  // Adds degrees to the local Euler angles (a turn about the object's own axes).
  void Rotate(const Vec3& degrees);

  GameObject& gameObject() const { return *owner_; }

  // Changes whenever localToWorld() would return a different matrix (this transform's or an
  // ancestor's local values changed, or the parent did), so callers may cache what they
  // derive from it. Never 0.
  std::uint64_t worldStamp() const;

 private:
  // The world matrix as last computed, with what it was computed from. The local fields are
  // public and written directly, so the cache is checked by comparing their bits rather
  // than kept by a dirty flag.
  struct WorldCache {
    Vec3 position{0.0f}, euler{0.0f}, scale{1.0f}, anchor{0.0f};
    const Transform* parent = nullptr;
    std::uint64_t parentStamp = 0;
    std::uint64_t stamp = 0;  // counts recomputations; 0: never computed
    bool valid = false;
    Mat4 world{1.0f};
  };
  friend class GameObject;
  const WorldCache& refreshed() const;
  // The object was moved under another parent: recompute on the next use (the old parent
  // may be freed and its address reused).
  void parentChanged() { cache_.valid = false; }

  GameObject* owner_;
  mutable WorldCache cache_;
};

}  // namespace engine
