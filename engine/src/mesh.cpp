#include "engine/mesh.h"

#include <cmath>
#include <utility>

namespace engine::mesh {

std::uint16_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  auto pos = [&](std::uint16_t i) { return Vec3(m.vertices[i].position[0], m.vertices[i].position[1], m.vertices[i].position[2]); };
  auto nrm = [&](std::uint16_t i) { return Vec3(m.vertices[i].normal[0], m.vertices[i].normal[1], m.vertices[i].normal[2]); };
  const Vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
  const Vec3 outward = nrm(a) + nrm(b) + nrm(c);
  if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuadFace(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

void AddFacet(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outwardHint) {
  Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  if (glm::dot(n, outwardHint) < 0.0f) n = -n;
  AddTriangle(m, AddVertex(m, a, n, FrontUv(a)), AddVertex(m, b, n, FrontUv(b)), AddVertex(m, c, n, FrontUv(c)));
}

Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

}  // namespace engine::mesh
