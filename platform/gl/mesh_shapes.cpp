#include "gl/mesh_shapes.h"

#include <cmath>
#include <numbers>

namespace platform::gl {

namespace {

using namespace engine::mesh;
using vec2 = engine::Vec2;
using vec3 = engine::Vec3;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// One flat face of the box: normal n, with right and down the directions of +u and +v.
void addBoxFace(MeshData& m, vec3 n, vec3 right, vec3 down) {
  const vec3 centre = n * 0.5f;
  const vec3 r = right * 0.5f, d = down * 0.5f;
  const auto a = AddVertex(m, centre - r - d, n, {0, 0});
  const auto b = AddVertex(m, centre + r - d, n, {1, 0});
  const auto c = AddVertex(m, centre + r + d, n, {1, 1});
  const auto e = AddVertex(m, centre - r + d, n, {0, 1});
  AddQuadFace(m, a, b, c, e);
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
      AddVertex(m, n * 0.5f, n, {u, v});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(r * row + s), b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row), d = static_cast<std::uint16_t>(c + 1);
      if (r != 0) AddTriangle(m, a, b, d);            // the top ring's upper triangle is degenerate
      if (r != rings - 1) AddTriangle(m, a, d, c);    // and so is the bottom ring's lower one
    }
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const vec3 n = Ring(u * kTau, 1.0f, 0.0f);
    AddVertex(m, Ring(u * kTau, 0.5f, 0.5f), n, {u, 0});
    AddVertex(m, Ring(u * kTau, 0.5f, -0.5f), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const auto top = static_cast<std::uint16_t>(2 * s);
    AddQuadFace(m, top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3),
                static_cast<std::uint16_t>(top + 1));
  }
  for (float side : {1.0f, -1.0f}) {
    const vec3 n(0, side, 0);
    const auto centre = AddVertex(m, {0, side * 0.5f, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const vec3 p = Ring(static_cast<float>(s) / static_cast<float>(segments) * kTau, 0.5f, side * 0.5f);
      AddVertex(m, p, n, {p.x + 0.5f, p.z + 0.5f});
    }
    for (int s = 0; s < segments; ++s)
      AddTriangle(m, centre, static_cast<std::uint16_t>(first + s), static_cast<std::uint16_t>(first + s + 1));
  }
  return m;
}

MeshData MakeQuad() {
  MeshData m;
  const vec3 n(0, 0, -1);
  const auto a = AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 0});
  const auto b = AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 0});
  const auto c = AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 1});
  const auto d = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 1});
  AddQuadFace(m, a, b, c, d);
  return m;
}

MeshData MakeShape(engine::Shape shape) {
  switch (shape) {
    case engine::Shape::Box: return MakeBox();
    case engine::Shape::Sphere: return MakeSphere();
    case engine::Shape::Cylinder: return MakeCylinder();
    case engine::Shape::Quad: return MakeQuad();
    case engine::Shape::Custom: break;  // the item carries its own mesh
  }
  return MakeBox();
}

}  // namespace platform::gl
