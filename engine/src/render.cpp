// Renderers, 3D text and cameras: their registration with the engine, renderer bounds and
// the camera's view, projection and screen mapping.
#include "engine/render.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "registered_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

// ---------------------------------------------------------------- mesh renderers

Material& MeshRenderer::material() {
  if (!own_) own_.emplace(sharedMaterial ? *sharedMaterial : Material{});
  return *own_;
}

Bounds MeshRenderer::worldBounds() const {
  // Most renderers stand still: reuse the box while nothing it depends on has changed.
  BoundsCache& c = boundsCache_;
  const std::uint64_t stamp = gameObject().transform().worldStamp();
  if (c.stamp == stamp && std::memcmp(&c.size, &localSize, sizeof(Vec3)) == 0 &&
      std::memcmp(&c.offset, &localOffset, sizeof(Vec3)) == 0)
    return c.bounds;
  // The unit shape's eight corners through the full transform, so rotation widens the box.
  // Corner i is m * (±0.5, ±0.5, ±0.5, 1), x signed by bit 0 of i, y by bit 1, z by bit 2,
  // summed as the matrix product sums it: (c0 * x + c1 * y) + (c2 * z + c3 * 1). The corners
  // share their half columns and pair sums instead of computing each afresh: the same
  // operations on the same operands, so every corner has the bits the product gives it.
  const Mat4 m = meshMatrix();
  const Vec4 x[2] = {m[0] * -0.5f, m[0] * 0.5f}, y[2] = {m[1] * -0.5f, m[1] * 0.5f};
  const Vec4 z[2] = {m[2] * -0.5f, m[2] * 0.5f}, t = m[3] * 1.0f;
  const Vec4 xy[4] = {x[0] + y[0], x[1] + y[0], x[0] + y[1], x[1] + y[1]};
  const Vec4 zt[2] = {z[0] + t, z[1] + t};
  Bounds b{Vec3(INFINITY), Vec3(-INFINITY)};
  for (int i = 0; i < 8; ++i) {
    const Vec3 w(xy[i & 3] + zt[i >> 2]);
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  c = BoundsCache{stamp, localSize, localOffset, b};
  return b;
}

void MeshRenderer::attached() {
  engine().renderers_.push_back(this);
  engine().watchedStale_ = true;
}
void MeshRenderer::detached() {
  EraseRegistered(engine().renderers_, this);
  engine().watchedStale_ = true;
}

// ---------------------------------------------------------------- 3D text

void TextMesh::attached() { engine().textMeshes_.push_back(this); }
void TextMesh::detached() { EraseRegistered(engine().textMeshes_, this); }

// ---------------------------------------------------------------- decals

void Decal::attached() { engine().decals_.push_back(this); }
void Decal::detached() { EraseRegistered(engine().decals_, this); }

// ---------------------------------------------------------------- cameras

void Camera::attached() { engine().cameras_.push_back(this); }
void Camera::detached() { EraseRegistered(engine().cameras_, this); }

Mat4 Camera::viewMatrix() const {
  // The inverse of the camera's placement (scale ignored), then z flipped: the camera looks
  // along its own +z while GL's eye space looks down -z. Only z is flipped, so the camera's
  // +x stays on the right of the screen.
  const Mat4 placement = glm::translate(Mat4(1.0f), transform().position()) * turnMatrix();
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

// A camera without a parent turns by its own local angles alone; one under a parent turns
// with the whole chain, which is read afresh.
Mat4 Camera::turnMatrix() const {
  const Transform& t = transform();
  if (gameObject().parent()) return glm::mat4_cast(t.rotation());
  const Vec3& euler = t.localEulerAngles();
  if (!turn_.valid || std::memcmp(&turn_.from, &euler, sizeof(Vec3)) != 0) {
    turn_.from = euler;
    turn_.matrix = glm::mat4_cast(t.rotation());
    turn_.valid = true;
  }
  return turn_.matrix;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const std::array<float, 4> from{fieldOfView, aspect, nearPlane, farPlane};
  if (!projection_.valid || std::memcmp(projection_.from.data(), from.data(), sizeof(from)) != 0) {
    projection_.from = from;
    projection_.matrix = glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
    projection_.valid = true;
  }
  return projection_.matrix;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int screenW, int screenH) const {
  const float aspect = screenH > 0 ? static_cast<float>(screenW) / static_cast<float>(screenH) : 1.0f;
  const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(aspect) * eye;
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const float ndcX = clip.x / w, ndcY = clip.y / w;
  // Pixels from the top left; z is the depth along the view direction (world units).
  return Vec3((ndcX * 0.5f + 0.5f) * static_cast<float>(screenW), (0.5f - ndcY * 0.5f) * static_cast<float>(screenH),
              -eye.z);
}

bool Camera::SeesBounds(const Bounds& b, float aspect) const {
  // The six frustum planes from the rows of projection * view, each as (normal, offset) with
  // the inside where dot(normal, p) + offset >= 0. A box is outside when its corner furthest
  // along a plane's normal is still behind that plane.
  const Mat4 pv = projectionMatrix(aspect) * viewMatrix();
  const glm::mat4 rows = glm::transpose(pv);
  const std::array<Vec4, 6> planes{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                   rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    const Vec3 furthest(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(n, furthest) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
