#include "engine/transform.h"

#include "engine/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

namespace engine {
namespace {
// Decomposes a rotation matrix built as Ry * Rx * Rz into degrees.
Vec3 eulerFromMatrix(const glm::mat3& m) {
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: fold z into y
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
  Mat4 m = glm::translate(Mat4(1.0f), localPosition + anchorOffset);
  if (localEulerAngles != Vec3(0.0f)) m *= glm::mat4_cast(quatFromEuler(localEulerAngles));
  if (localScale != Vec3(1.0f)) m = glm::scale(m, localScale);
  return m;
}

namespace {
// Bitwise, so -0 and 0 (which may build different matrices) differ and NaN equals itself.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

const Transform::WorldCache& Transform::refreshed() const {
  const GameObject* parentObject = owner_->parent();
  const Transform* parent = parentObject ? &parentObject->transform() : nullptr;
  // The parent first: its stamp tells whether anything above this transform changed.
  const std::uint64_t parentStamp = parent ? parent->refreshed().stamp : 0;
  WorldCache& c = cache_;
  if (c.valid && c.parent == parent && c.parentStamp == parentStamp && sameBits(c.position, localPosition) &&
      sameBits(c.euler, localEulerAngles) && sameBits(c.scale, localScale) && sameBits(c.anchor, anchorOffset))
    return c;
  c.world = parent ? parent->cache_.world * localMatrix() : localMatrix();
  c.position = localPosition;
  c.euler = localEulerAngles;
  c.scale = localScale;
  c.anchor = anchorOffset;
  c.parent = parent;
  c.parentStamp = parentStamp;
  c.valid = true;
  ++c.stamp;
  return c;
}

std::uint64_t Transform::worldStamp() const { return refreshed().stamp; }

Mat4 Transform::localToWorld() const { return refreshed().world; }

Vec3 Transform::position() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return localPosition + anchorOffset;
  return Vec3(parent->transform().refreshed().world * Vec4(localPosition + anchorOffset, 1.0f));
}

void Transform::setPosition(const Vec3& world) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    localPosition = world - anchorOffset;
    return;
  }
  localPosition = Vec3(glm::inverse(parent->transform().refreshed().world) * Vec4(world, 1.0f)) - anchorOffset;
}

Quat Transform::rotation() const {
  Quat q = quatFromEuler(localEulerAngles);
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) q = quatFromEuler(p->transform().localEulerAngles) * q;
  return q;
}

Vec3 Transform::eulerAngles() const {
  if (!owner_->parent()) return localEulerAngles;
  return eulerFromMatrix(glm::mat3_cast(rotation()));
}

void Transform::setEulerAngles(const Vec3& worldDegrees) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    localEulerAngles = worldDegrees;
    return;
  }
  const Quat local = glm::inverse(parent->transform().rotation()) * quatFromEuler(worldDegrees);
  localEulerAngles = eulerFromMatrix(glm::mat3_cast(local));
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const GameObject* p = owner_->parent(); p; p = p->parent()) s *= p->transform().localScale;
  return s;
}

void Transform::Translate(const Vec3& delta) { setPosition(position() + rotation() * delta); }

void Transform::Rotate(const Vec3& degrees) { localEulerAngles += degrees; }

}  // namespace engine
