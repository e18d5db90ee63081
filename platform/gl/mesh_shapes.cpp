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

MeshData MakeBevelledBox(float bevel) {
  MeshData m;
  const float in = 0.5f - bevel;  // where a face's flat part ends
  auto axis = [](int i, float s) {
    vec3 v(0.0f);
    v[i] = s;
    return v;
  };
  auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
    auto uv = [](vec3 p) { return vec2(p.x + 0.5f, 0.5f - p.y); };
    addQuadFace(m, addVertex(m, a, n, uv(a)), addVertex(m, b, n, uv(b)), addVertex(m, c, n, uv(c)), addVertex(m, d, n, uv(d)));
  };
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (float si : {1.0f, -1.0f}) {
      // The flat face, inset by the bevel on every side.
      const vec3 c = axis(i, si * 0.5f);
      quad(c + axis(j, -in) + axis(k, -in), c + axis(j, in) + axis(k, -in), c + axis(j, in) + axis(k, in),
           c + axis(j, -in) + axis(k, in), axis(i, si));
      for (float sj : {1.0f, -1.0f}) {
        // The chamfer between this face and its neighbour across axis j, along axis k.
        const vec3 onI = axis(i, si * 0.5f) + axis(j, sj * in), onJ = axis(i, si * in) + axis(j, sj * 0.5f);
        quad(onI + axis(k, -in), onI + axis(k, in), onJ + axis(k, in), onJ + axis(k, -in),
             glm::normalize(axis(i, si) + axis(j, sj)));
        for (float sk : {1.0f, -1.0f}) {
          if (i != 0) continue;  // each corner once: from the x faces
          const vec3 s3(si, sj, sk);
          const vec3 a(si * 0.5f, sj * in, sk * in), b(si * in, sj * 0.5f, sk * in), cc(si * in, sj * in, sk * 0.5f);
          const vec3 n = glm::normalize(s3);
          auto uv = [](vec3 p) { return vec2(p.x + 0.5f, 0.5f - p.y); };
          addTriangle(m, addVertex(m, a, n, uv(a)), addVertex(m, b, n, uv(b)), addVertex(m, cc, n, uv(cc)));
        }
      }
    }
  }
  return m;
}

MeshData MakeCoin(int segments) {
  constexpr float kFaceR = 0.38f;     // the sunken face, inside the rim
  constexpr float kFaceY = 0.25f;     // its height from the middle (the rim stands at 0.5)
  constexpr float kRimSlope = 0.44f;  // the rim's inner wall meets the face a little inside
  MeshData m;
  const float step = kTau / static_cast<float>(segments);
  // The milled edge, smooth like the cylinder's.
  const std::size_t side = m.vertices.size();
  for (int s = 0; s <= segments; ++s) {
    const float a = step * static_cast<float>(s), u = static_cast<float>(s) / static_cast<float>(segments);
    addVertex(m, ring(a, 0.5f, 0.5f), ring(a, 1.0f, 0.0f), {u, 0});
    addVertex(m, ring(a, 0.5f, -0.5f), ring(a, 1.0f, 0.0f), {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const auto top = static_cast<std::uint16_t>(side + 2 * s);
    addQuadFace(m, top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3), static_cast<std::uint16_t>(top + 1));
  }
  for (float y : {1.0f, -1.0f}) {
    const vec3 up(0, y, 0);
    auto uv = [](vec3 p) { return vec2(p.x + 0.5f, p.z + 0.5f); };
    for (int s = 0; s < segments; ++s) {
      const float a0 = step * static_cast<float>(s), a1 = a0 + step;
      // The rim's flat top, then its inner wall sloping down to the face, then the face.
      const vec3 o0 = ring(a0, 0.5f, y * 0.5f), o1 = ring(a1, 0.5f, y * 0.5f);
      const vec3 r0 = ring(a0, kRimSlope, y * 0.5f), r1 = ring(a1, kRimSlope, y * 0.5f);
      const vec3 f0 = ring(a0, kFaceR, y * kFaceY), f1 = ring(a1, kFaceR, y * kFaceY);
      addQuadFace(m, addVertex(m, o0, up, uv(o0)), addVertex(m, o1, up, uv(o1)), addVertex(m, r1, up, uv(r1)),
                  addVertex(m, r0, up, uv(r0)));
      // The wall faces inwards and up: towards the coin's axis and out of the face.
      const vec3 wall = glm::normalize(-ring(a0 + step * 0.5f, 1.0f, 0.0f) * (0.5f - kFaceY) + up * (kRimSlope - kFaceR));
      addQuadFace(m, addVertex(m, r0, wall, uv(r0)), addVertex(m, r1, wall, uv(r1)), addVertex(m, f1, wall, uv(f1)),
                  addVertex(m, f0, wall, uv(f0)));
      const vec3 centre(0, y * kFaceY, 0);
      addTriangle(m, addVertex(m, centre, up, uv(centre)), addVertex(m, f0, up, uv(f0)), addVertex(m, f1, up, uv(f1)));
    }
  }
  return m;
}

MeshData MakeShape(engine::Shape shape) {
  switch (shape) {
    case engine::Shape::Box: return MakeBox();
    case engine::Shape::Sphere: return MakeSphere();
    case engine::Shape::Cylinder: return MakeCylinder();
    case engine::Shape::Gem: return MakeGem();
    case engine::Shape::Quad: return MakeQuad();
    case engine::Shape::BevelledBox: return MakeBevelledBox();
    case engine::Shape::Coin: return MakeCoin();
  }
  return MakeBox();
}

}  // namespace platform::gl
