// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <cstring>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  // Local values, relative to the parent (world values for an object without a parent).
  // Written through the setters, which mark the world matrices of this transform and its
  // descendants for recomputation, so a read checks one flag instead of the parent chain.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& v) { write(localPosition_, v); }
  const Vec3& localEulerAngles() const { return localEulerAngles_; }  // degrees, applied z, x, y
  void setLocalEulerAngles(const Vec3& degrees) { write(localEulerAngles_, degrees); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& v) { write(localScale_, v); }
  // Set by the UI layout: where the parent's anchor point lies in the parent's frame.
  // Zero for every object that is not a UI element.
  const Vec3& anchorOffset() const { return anchorOffset_; }
  void setAnchorOffset(const Vec3& v) { write(anchorOffset_, v); }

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

  // Changes whenever localToWorld() may return a different matrix (a local value of this
  // transform or an ancestor was written with different bits, or the parent changed), so
  // callers may cache what they derive from it. Never 0.
  std::uint64_t worldStamp() const { return refreshed().stamp; }

 private:
  struct WorldCache {
    Mat4 world{1.0f};
    std::uint64_t stamp = 0;  // counts recomputations; 0: never computed
    // Set when a local value here or above changed since the matrix was computed. Whenever
    // a transform is dirty, so are all of its descendants: marking stops at a dirty one.
    bool dirty = true;
  };
  friend class GameObject;
  friend class Physics;  // counts the colliders on this object
  // Writing the same bits changes nothing (the UI layout rewrites its offsets every pass).
  // Bitwise, so -0 and 0 (which may build different matrices) differ and NaN equals itself.
  void write(Vec3& field, const Vec3& v) {
    if (std::memcmp(&field, &v, sizeof(Vec3)) == 0) return;
    field = v;
    markDirty();
  }
  void markDirty();
  const WorldCache& refreshed() const {
    return cache_.dirty ? recompute() : cache_;
  }
  const WorldCache& recompute() const;
  // The object was moved under another parent: recompute on the next use.
  void parentChanged() { markDirty(); }

  Vec3 localPosition_{0.0f};
  Vec3 localEulerAngles_{0.0f};
  Vec3 localScale_{1.0f};
  Vec3 anchorOffset_{0.0f};
  GameObject* owner_;
  // Colliders on this object: a change of its world matrix is reported to the physics
  // world for them, so the contact pass looks only at the colliders that moved.
  std::uint32_t colliders_ = 0;
  mutable WorldCache cache_;
};

}  // namespace engine
