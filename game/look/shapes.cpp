#include "look/shapes.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace game::look {

namespace {

using namespace engine::mesh;
using engine::MeshData;
using vec2 = engine::Vec2;
using vec3 = engine::Vec3;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

MeshData makeGem() {
  // An eight-sided cut: a flat table on top, a short crown down to the girdle (turned half a
  // facet so the crown catches the light in kites), and a deep pavilion to the point.
  constexpr int kSides = 8;
  constexpr float kTableY = 0.5f, kTableR = 0.27f, kGirdleY = 0.18f, kGirdleR = 0.5f, kPointY = -0.5f;
  MeshData m;
  m.shiny = true;  // it sparkles as the ball does
  const float step = kTau / kSides;
  const vec3 tableCentre(0, kTableY, 0), point(0, kPointY, 0);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step;
    const vec3 t0 = Ring(a0, kTableR, kTableY), t1 = Ring(a1, kTableR, kTableY);
    const vec3 g0 = Ring(a0 - step * 0.5f, kGirdleR, kGirdleY), g1 = Ring(a0 + step * 0.5f, kGirdleR, kGirdleY);
    const vec3 g2 = Ring(a1 + step * 0.5f, kGirdleR, kGirdleY);
    const vec3 mid = Ring(a0 + step * 0.5f, 1.0f, 0.0f);
    AddFacet(m, tableCentre, t0, t1, {0, 1, 0});   // table
    AddFacet(m, t0, g0, g1, Ring(a0, 1.0f, 0.6f));  // crown: star and kite facets
    AddFacet(m, t0, g1, t1, mid + vec3(0, 0.9f, 0));
    AddFacet(m, g1, point, g2, Ring(a1, 1.0f, -0.8f));  // pavilion
  }
  return m;
}

MeshData makeBevelledBox(float bevel) {
  MeshData m;
  const float in = 0.5f - bevel;  // where a face's flat part ends
  auto axis = [](int i, float s) {
    vec3 v(0.0f);
    v[i] = s;
    return v;
  };
  auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
    AddQuadFace(m, AddVertex(m, a, n, FrontUv(a)), AddVertex(m, b, n, FrontUv(b)), AddVertex(m, c, n, FrontUv(c)), AddVertex(m, d, n, FrontUv(d)));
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
                AddTriangle(m, AddVertex(m, a, n, FrontUv(a)), AddVertex(m, b, n, FrontUv(b)), AddVertex(m, cc, n, FrontUv(cc)));
        }
      }
    }
  }
  return m;
}

MeshData makeCoin(int segments) {
  constexpr float kFaceR = 0.38f;     // the sunken face, inside the rim
  constexpr float kFaceY = 0.25f;     // its height from the middle (the rim stands at 0.5)
  constexpr float kRimSlope = 0.44f;  // the rim's inner wall meets the face a little inside
  MeshData m;
  const float step = kTau / static_cast<float>(segments);
  // The milled edge, smooth like the cylinder's.
  const std::size_t side = m.vertices.size();
  for (int s = 0; s <= segments; ++s) {
    const float a = step * static_cast<float>(s), u = static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, Ring(a, 0.5f, 0.5f), Ring(a, 1.0f, 0.0f), {u, 0});
    AddVertex(m, Ring(a, 0.5f, -0.5f), Ring(a, 1.0f, 0.0f), {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const auto top = static_cast<std::uint16_t>(side + 2 * s);
    AddQuadFace(m, top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3), static_cast<std::uint16_t>(top + 1));
  }
  for (float y : {1.0f, -1.0f}) {
    const vec3 up(0, y, 0);
    auto uv = [](vec3 p) { return vec2(p.x + 0.5f, p.z + 0.5f); };
    for (int s = 0; s < segments; ++s) {
      const float a0 = step * static_cast<float>(s), a1 = a0 + step;
      // The rim's flat top, then its inner wall sloping down to the face, then the face.
      const vec3 o0 = Ring(a0, 0.5f, y * 0.5f), o1 = Ring(a1, 0.5f, y * 0.5f);
      const vec3 r0 = Ring(a0, kRimSlope, y * 0.5f), r1 = Ring(a1, kRimSlope, y * 0.5f);
      const vec3 f0 = Ring(a0, kFaceR, y * kFaceY), f1 = Ring(a1, kFaceR, y * kFaceY);
      AddQuadFace(m, AddVertex(m, o0, up, uv(o0)), AddVertex(m, o1, up, uv(o1)), AddVertex(m, r1, up, uv(r1)),
                  AddVertex(m, r0, up, uv(r0)));
      // The wall faces inwards and up: towards the coin's axis and out of the face.
      const vec3 wall = glm::normalize(-Ring(a0 + step * 0.5f, 1.0f, 0.0f) * (0.5f - kFaceY) + up * (kRimSlope - kFaceR));
      AddQuadFace(m, AddVertex(m, r0, wall, uv(r0)), AddVertex(m, r1, wall, uv(r1)), AddVertex(m, f1, wall, uv(f1)),
                  AddVertex(m, f0, wall, uv(f0)));
      const vec3 centre(0, y * kFaceY, 0);
      AddTriangle(m, AddVertex(m, centre, up, uv(centre)), AddVertex(m, f0, up, uv(f0)), AddVertex(m, f1, up, uv(f1)));
    }
  }
  return m;
}

std::shared_ptr<const MeshData> share(MeshData data) { return std::make_shared<const MeshData>(std::move(data)); }

}  // namespace

const std::shared_ptr<const MeshData>& GemMesh() {
  static const auto mesh = share(makeGem());
  return mesh;
}

const std::shared_ptr<const MeshData>& BevelledBoxMesh() {
  static const auto mesh = share(makeBevelledBox(0.1f));
  return mesh;
}

const std::shared_ptr<const MeshData>& CoinMesh() {
  static const auto mesh = share(makeCoin(28));
  return mesh;
}

}  // namespace game::look
