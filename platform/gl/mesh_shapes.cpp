#include "gl/mesh_shapes.h"

#include <glm/glm.hpp>

#include <cmath>
#include <numbers>

namespace platform::gl {

namespace {

using glm::vec2;
using glm::vec3;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

std::uint16_t addVertex(MeshData& m, vec3 p, vec3 n, vec2 uv) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

// Adds a triangle, turning it so that it winds counter-clockwise around its vertices'
// normals (which point outwards): the generators then need not track winding by hand.
void addTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  auto pos = [&](std::uint16_t i) { return vec3(m.vertices[i].position[0], m.vertices[i].position[1], m.vertices[i].position[2]); };
  auto nrm = [&](std::uint16_t i) { return vec3(m.vertices[i].normal[0], m.vertices[i].normal[1], m.vertices[i].normal[2]); };
  const vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
  const vec3 outward = nrm(a) + nrm(b) + nrm(c);
  if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void addQuadFace(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

// One flat face of the box: normal n, with right and down the directions of +u and +v.
void addBoxFace(MeshData& m, vec3 n, vec3 right, vec3 down) {
  const vec3 centre = n * 0.5f;
  const vec3 r = right * 0.5f, d = down * 0.5f;
  const auto a = addVertex(m, centre - r - d, n, {0, 0});
  const auto b = addVertex(m, centre + r - d, n, {1, 0});
  const auto c = addVertex(m, centre + r + d, n, {1, 1});
  const auto e = addVertex(m, centre - r + d, n, {0, 1});
  addQuadFace(m, a, b, c, e);
}

vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// A flat-shaded triangle: its own three vertices with the face normal.
void addFacet(MeshData& m, vec3 a, vec3 b, vec3 c, vec3 outwardHint) {
  vec3 n = glm::normalize(glm::cross(b - a, c - a));
  if (glm::dot(n, outwardHint) < 0.0f) n = -n;
  // Planar uv from the facet's place on the gem (gems are rarely textured).
  auto uv = [](vec3 p) { return vec2(p.x + 0.5f, 0.5f - p.y); };
  addTriangle(m, addVertex(m, a, n, uv(a)), addVertex(m, b, n, uv(b)), addVertex(m, c, n, uv(c)));
}

}  // namespace

MeshData MakeBox() {
  MeshData m;
  // Faces as seen from outside, with the picture upright on the sides.
  addBoxFace(m, {0, 0, -1}, {1, 0, 0}, {0, -1, 0});   // front (towards a camera looking +z)
  addBoxFace(m, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0});   // back
  addBoxFace(m, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});    // right
  addBoxFace(m, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // left
  addBoxFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});    // top
  addBoxFace(m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});    // bottom
  return m;
}

MeshData MakeSphere(int segments, int rings) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * std::numbers::pi_v<float>;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {  // the seam column is doubled for its own u
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const vec3 n(std::sin(polar) * std::cos(u * kTau), std::cos(polar), std::sin(polar) * std::sin(u * kTau));
      addVertex(m, n * 0.5f, n, {u, v});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(r * row + s), b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row), d = static_cast<std::uint16_t>(c + 1);
      if (r != 0) addTriangle(m, a, b, d);            // the top ring's upper triangle is degenerate
      if (r != rings - 1) addTriangle(m, a, d, c);    // and so is the bottom ring's lower one
    }
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const vec3 n = ring(u * kTau, 1.0f, 0.0f);
    addVertex(m, ring(u * kTau, 0.5f, 0.5f), n, {u, 0});
    addVertex(m, ring(u * kTau, 0.5f, -0.5f), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const auto top = static_cast<std::uint16_t>(2 * s);
    addQuadFace(m, top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3),
                static_cast<std::uint16_t>(top + 1));
  }
  for (float side : {1.0f, -1.0f}) {
    const vec3 n(0, side, 0);
    const auto centre = addVertex(m, {0, side * 0.5f, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const vec3 p = ring(static_cast<float>(s) / static_cast<float>(segments) * kTau, 0.5f, side * 0.5f);
      addVertex(m, p, n, {p.x + 0.5f, p.z + 0.5f});
    }
    for (int s = 0; s < segments; ++s)
      addTriangle(m, centre, static_cast<std::uint16_t>(first + s), static_cast<std::uint16_t>(first + s + 1));
  }
  return m;
}

MeshData MakeGem() {
  // An eight-sided cut: a flat table on top, a short crown down to the girdle (turned half a
  // facet so the crown catches the light in kites), and a deep pavilion to the point.
  constexpr int kSides = 8;
  constexpr float kTableY = 0.5f, kTableR = 0.27f, kGirdleY = 0.18f, kGirdleR = 0.5f, kPointY = -0.5f;
  MeshData m;
  const float step = kTau / kSides;
  const vec3 tableCentre(0, kTableY, 0), point(0, kPointY, 0);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step;
    const vec3 t0 = ring(a0, kTableR, kTableY), t1 = ring(a1, kTableR, kTableY);
    const vec3 g0 = ring(a0 - step * 0.5f, kGirdleR, kGirdleY), g1 = ring(a0 + step * 0.5f, kGirdleR, kGirdleY);
    const vec3 g2 = ring(a1 + step * 0.5f, kGirdleR, kGirdleY);
    const vec3 mid = ring(a0 + step * 0.5f, 1.0f, 0.0f);
    addFacet(m, tableCentre, t0, t1, {0, 1, 0});   // table
    addFacet(m, t0, g0, g1, ring(a0, 1.0f, 0.6f));  // crown: star and kite facets
    addFacet(m, t0, g1, t1, mid + vec3(0, 0.9f, 0));
    addFacet(m, g1, point, g2, ring(a1, 1.0f, -0.8f));  // pavilion
  }
  return m;
}

MeshData MakeQuad() {
  MeshData m;
  const vec3 n(0, 0, -1);
  const auto a = addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 0});
  const auto b = addVertex(m, {0.5f, 0.5f, 0}, n, {1, 0});
  const auto c = addVertex(m, {0.5f, -0.5f, 0}, n, {1, 1});
  const auto d = addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 1});
  addQuadFace(m, a, b, c, d);
  return m;
}

MeshData MakeShape(engine::Shape shape) {
  switch (shape) {
    case engine::Shape::Box: return MakeBox();
    case engine::Shape::Sphere: return MakeSphere();
    case engine::Shape::Cylinder: return MakeCylinder();
    case engine::Shape::Gem: return MakeGem();
    case engine::Shape::Quad: return MakeQuad();
  }
  return MakeBox();
}

}  // namespace platform::gl
