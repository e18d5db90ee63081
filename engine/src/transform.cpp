#include "engine/transform.h"

#include "engine/engine.h"
#include "engine/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {
namespace {
// Decomposes a rotation matrix built as Ry * Rx * Rz into degrees.
Vec3 eulerFromMatrix(const glm::mat3& m) {
  auto at = [&](int row, int col) { return m[col][row]; };
  // Element (1, 2) is -sin x; rounding can push it just past 1, where asin would give NaN.
  const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: fold z into y
    // Here cos x nears 0, so only y - z (looking down, y + z looking up) can be recovered: x 90, y
    // 50, z 20 comes back as y 30, z 0.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0.0f) d[i] += 360.0f;
  return d;
}
}  // namespace

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_ + anchorOffset_);
  if (localEulerAngles_ != Vec3(0.0f)) m *= glm::mat4_cast(quatFromEuler(localEulerAngles_));
  if (localScale_ != Vec3(1.0f)) m = glm::scale(m, localScale_);
  return m;
}

// The colliders of a dirty transform are listed as moved already (the contact pass reads
// the stamp, which cleans it, when it takes them off the list), or take no part and are
// looked at anew when they come back: only the step from clean to dirty is reported.
void Transform::markDirty() {
  if (cache_.dirty) return;  // its descendants are dirty already
  cache_.dirty = true;
  if (colliders_ != 0) owner_->engine().physics().Moved(*owner_);
  for (GameObject* child : owner_->children()) child->transform().markDirty();
}

const Transform::WorldCache& Transform::recompute() const {
  const GameObject* parent = owner_->parent();
  WorldCache& c = cache_;
  c.world = parent ? parent->transform().refreshed().world * localMatrix() : localMatrix();
  c.dirty = false;
  ++c.stamp;
  return c;
}

Mat4 Transform::localToWorld() const { return refreshed().world; }

Vec3 Transform::position() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return localPosition_ + anchorOffset_;
  return Vec3(parent->transform().refreshed().world * Vec4(localPosition_ + anchorOffset_, 1.0f));
}

void Transform::setPosition(const Vec3& world) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    setLocalPosition(world - anchorOffset_);
    return;
  }
  // localMatrix adds the anchor offset in the parent's space, so it comes off after the inverse.
  setLocalPosition(Vec3(glm::inverse(parent->transform().refreshed().world) * Vec4(world, 1.0f)) - anchorOffset_);
}

Quat Transform::rotation() const {
  Quat q = quatFromEuler(localEulerAngles_);
  // Parents multiply from the left, so the child's own turn applies first.
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) q = quatFromEuler(p->transform().localEulerAngles_) * q;
  return q;
}

Vec3 Transform::eulerAngles() const {
  if (!owner_->parent()) return localEulerAngles_;
  return eulerFromMatrix(glm::mat3_cast(rotation()));
}

void Transform::setEulerAngles(const Vec3& worldDegrees) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    setLocalEulerAngles(worldDegrees);
    return;
  }
  const Quat local = glm::inverse(parent->transform().rotation()) * quatFromEuler(worldDegrees);
  setLocalEulerAngles(eulerFromMatrix(glm::mat3_cast(local)));
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) s *= p->transform().localScale_;
  return s;
}

// The delta runs along the object's own axes, unscaled: at a yaw of 90, a z of 1 moves it 1 along
// world x.
void Transform::Translate(const Vec3& delta) { setPosition(position() + rotation() * delta); }

void Transform::Rotate(const Vec3& degrees) { setLocalEulerAngles(localEulerAngles_ + degrees); }

}  // namespace engine
