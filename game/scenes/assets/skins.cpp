#include "scenes/assets/skins.h"
#include "scenes/assets/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace game::assets {

namespace {

using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
// Angle one texel spans at the equator (radians): edges are blended over about this much.
constexpr float kTexel = kPi / float(kSkinHeight);

// A point on the unit ball; +y is the top of the texture.
struct SpherePoint {
  Vec3 p;
  float latitude;       // radians, +pi/2 at the top
  float longitude;      // radians, 0..2pi with u
  float cosLatitude;    // the radius of the point's circle of latitude
  std::uint32_t texel;  // index, for per-texel grain
};

// How much of a texel lies inside an edge `d` radians away (negative inside).
float Inside(float d) { return std::clamp(0.5f - d / kTexel, 0.0f, 1.0f); }

// Paints an opaque skin texel by texel at the texel centres.
template <class Pattern>
engine::Texture PaintSkin(std::string name, Pattern&& pattern) {
  // Per-row and per-column trigonometry, computed once rather than per texel.
  std::array<float, kSkinHeight> sinColat{}, cosColat{};
  std::array<float, kSkinWidth> sinLon{}, cosLon{};
  for (int y = 0; y < kSkinHeight; ++y) {
    const float colatitude = (float(y) + 0.5f) / float(kSkinHeight) * kPi;
    sinColat[std::size_t(y)] = std::sin(colatitude), cosColat[std::size_t(y)] = std::cos(colatitude);
  }
  for (int x = 0; x < kSkinWidth; ++x) {
    const float longitude = (float(x) + 0.5f) / float(kSkinWidth) * 2.0f * kPi;
    sinLon[std::size_t(x)] = std::sin(longitude), cosLon[std::size_t(x)] = std::cos(longitude);
  }
  engine::Texture texture{std::move(name), kSkinWidth, kSkinHeight, {}, 1};
  texture.rgba.resize(std::size_t(kSkinWidth) * kSkinHeight * 4);
  std::uint8_t* out = texture.rgba.data();
  for (std::size_t y = 0; y < std::size_t(kSkinHeight); ++y) {
    const float latitude = kPi * 0.5f - (float(y) + 0.5f) / float(kSkinHeight) * kPi;
    for (std::size_t x = 0; x < std::size_t(kSkinWidth); ++x, out += 4) {
      const Vec3 p(sinColat[y] * cosLon[x], cosColat[y], sinColat[y] * sinLon[x]);
      const float longitude = (float(x) + 0.5f) / float(kSkinWidth) * 2.0f * kPi;
      const Rgba c =
          pattern(SpherePoint{p, latitude, longitude, sinColat[y], std::uint32_t(y * kSkinWidth + x)});
      out[0] = ToByte(c.r), out[1] = ToByte(c.g), out[2] = ToByte(c.b), out[3] = 255;
    }
  }
  return texture;
}

// Angle from p to the great circle whose plane has unit normal n; sin(a) stands in for a,
// which is exact enough where it matters, near the line.
float FromGreatCircle(const Vec3& p, const Vec3& n) { return std::abs(glm::dot(p, n)); }
// Signed angle from p to the small circle `radius` radians round the point c, negative
// inside; linearised about the circle, so only its sign is exact far away.
float FromSmallCircle(const Vec3& p, const Vec3& c, float radius) {
  return (std::cos(radius) - glm::dot(p, c)) / std::sin(radius);
}

// A hash of a texel index in 0..1: fine grain (felt, pebbling) without noise lookups.
float Grain(std::uint32_t texel) {
  std::uint32_t h = texel * 0x9e3779b1u;
  h ^= h >> 15;
  h *= 0x85ebca77u;
  h ^= h >> 13;
  return float(h & 0xffffu) / 65535.0f;
}

// Smooth lattice value noise in 0..1 from a fixed table, the same every launch.
class ValueNoise {
 public:
  ValueNoise() {
    std::uint32_t state = 0x2545f491u;
    for (std::size_t i = 0; i < kSize; ++i) {
      state = state * 1664525u + 1013904223u;
      values_[i] = float(state >> 8) / float(1u << 24);
      perm_[i] = std::uint8_t(i);
    }
    for (std::size_t i = kSize - 1; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      std::swap(perm_[i], perm_[(state >> 8) % (i + 1)]);
    }
  }

  float At(const Vec3& q) const {
    const Vec3 cell = glm::floor(q), f = q - cell;
    const Vec3 s = f * f * (3.0f - 2.0f * f);
    const int x = int(cell.x), y = int(cell.y), z = int(cell.z);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    auto corner = [&](int dx, int dy, int dz) { return Lattice(x + dx, y + dy, z + dz); };
    const float x00 = lerp(corner(0, 0, 0), corner(1, 0, 0), s.x),
                x10 = lerp(corner(0, 1, 0), corner(1, 1, 0), s.x);
    const float x01 = lerp(corner(0, 0, 1), corner(1, 0, 1), s.x),
                x11 = lerp(corner(0, 1, 1), corner(1, 1, 1), s.x);
    return lerp(lerp(x00, x10, s.y), lerp(x01, x11, s.y), s.z);
  }

  // Octaves of halving weight, result roughly 0..1.
  float Fractal(const Vec3& q, int octaves) const {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    Vec3 at = q;
    for (int i = 0; i < octaves; ++i, weight *= 0.5f, at *= 2.03f) {
      sum += weight * At(at);
      total += weight;
    }
    return sum / total;
  }

 private:
  static constexpr std::size_t kSize = 256;
  float Lattice(int x, int y, int z) const {
    const std::size_t i =
        perm_[(perm_[(perm_[std::size_t(x) & 255] + std::size_t(y)) & 255] + std::size_t(z)) & 255];
    return values_[i];
  }
  std::array<float, kSize> values_{};
  std::array<std::uint8_t, kSize> perm_{};
};

// Cream with a soft peach band round the middle so the roll shows without shouting.
Rgba DefaultSkin(const SpherePoint& s) {
  const Rgba cream = Hex(0xfff8ec), band = Hex(0xf6dcc0), line = Hex(0xeab98f);
  const float fromEquator = std::abs(s.latitude);
  Rgba c = Mix(cream, band, Inside(fromEquator - 0.2f));
  return Mix(c, line, Inside(std::abs(fromEquator - 0.2f) - 0.025f));
}

// Six gores round the vertical axis, white caps at the poles.
Rgba BeachSkin(const SpherePoint& s) {
  static constexpr std::array<Rgba, 6> kGores = {Hex(0xf2473f), Hex(0xffffff), Hex(0x2f80ed),
                                                 Hex(0xffffff), Hex(0xffc83d), Hex(0xffffff)};
  const float gore = 2.0f * kPi / float(kGores.size());
  const float at = s.longitude / gore + 0.25f;  // keeps gore edges off the u seam
  const int index = int(at) % int(kGores.size());
  const float f = at - std::floor(at);
  const int neighbour =
      f < 0.5f ? (index + int(kGores.size()) - 1) % int(kGores.size()) : (index + 1) % int(kGores.size());
  const float toSeam = std::min(f, 1.0f - f) * gore * s.cosLatitude;
  Rgba c = Mix(kGores[std::size_t(index)], kGores[std::size_t(neighbour)], 1.0f - Inside(-toSeam));
  const float fromPole = kPi * 0.5f - std::abs(s.latitude);
  c = Mix(c, Hex(0xffffff), Inside(fromPole - 0.32f));
  return Mix(c, Hex(0xd8dde6), Inside(std::abs(fromPole - 0.32f) - 0.02f));
}

// Pentagons and hexagons of a truncated icosahedron, seen from the ball's centre.
struct Face {
  Vec3 normal;  // unit normal over the distance of the face's plane from the centre
  bool pentagon;
};

std::vector<Face> SoccerFaces() {
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Face> faces;
  // The planes' distances from the centre are for an edge length of one.
  auto add = [&](Vec3 v, float inradius, bool pentagon) {
    faces.push_back({glm::normalize(v) / inradius, pentagon});
  };
  // One face of each opposite pair; the other is the same face with the sign turned.
  // Pentagons sit on the corners of an icosahedron, hexagons on the middles of its faces.
  for (float b : {-1.0f, 1.0f}) {
    add({0, 1, b * g}, 2.3275f, true), add({1, b * g, 0}, 2.3275f, true), add({b * g, 0, 1}, 2.3275f, true);
    add({1 / g, 0, b * g}, 2.2673f, false), add({b * g, 1 / g, 0}, 2.2673f, false),
        add({0, g, b / g}, 2.2673f, false);
    for (float c : {-1.0f, 1.0f}) add({1, b, c}, 2.2673f, false);
  }
  return faces;
}

Rgba SoccerSkin(const SpherePoint& s, const std::vector<Face>& faces) {
  // The face a ray from the centre meets first is the one with the largest p.n / inradius.
  float best = -1e9f, second = -1e9f;
  const Face* bestFace = nullptr;
  const Face* secondFace = nullptr;
  for (const Face& face : faces) {
    // Of a pair of opposite faces only the one facing p can be first or second.
    const float score = std::abs(glm::dot(s.p, face.normal));
    if (score > best) {
      second = best, secondFace = bestFace;
      best = score, bestFace = &face;
    } else if (score > second) {
      second = score, secondFace = &face;
    }
  }
  // Near an edge the score gap grows about 0.3 per radian.
  const float toEdge = (best - second) / 0.3f;
  const Rgba white = Hex(0xf7f8fa), black = Hex(0x1f2433), seam = Hex(0xb9c0cc);
  if (bestFace->pentagon != secondFace->pentagon) {
    const Rgba mine = bestFace->pentagon ? black : white, theirs = bestFace->pentagon ? white : black;
    return Mix(mine, theirs, 1.0f - Inside(-toEdge));
  }
  if (bestFace->pentagon) return black;
  return Mix(white, seam, Inside(toEdge - 0.012f));
}

// Orange grained leather with the two crossing seams and the two curved ones.
Rgba BasketSkin(const SpherePoint& s) {
  const Rgba leather = Mix(Hex(0xf2882b), Hex(0xde6c1f), Grain(s.texel) * 0.5f);
  float toSeam = std::min(FromGreatCircle(s.p, {0, 1, 0}), FromGreatCircle(s.p, {1, 0, 0}));
  toSeam = std::min(toSeam, std::abs(FromSmallCircle(s.p, {0, 1, 0}, 0.95f)));
  toSeam = std::min(toSeam, std::abs(FromSmallCircle(s.p, {0, -1, 0}, 0.95f)));
  return Mix(leather, Hex(0x2b1a12), Inside(toSeam - 0.03f));
}

// Fluorescent felt with the white wavy seam.
Rgba TennisSkin(const SpherePoint& s) {
  const Rgba felt = Mix(Hex(0xdcec4c), Hex(0xc4dc3a), Grain(s.texel));
  // The seam follows latitude = A sin(2 longitude); divide by the slope for a true distance.
  const float a = 0.62f;
  // sin and cos of twice the longitude from the point: (p.x, p.z) = cos lat (cos, sin) lon.
  const float r2 = std::max(s.cosLatitude * s.cosLatitude, 1e-6f);
  const float sin2 = 2.0f * s.p.x * s.p.z / r2, cos2 = (s.p.x * s.p.x - s.p.z * s.p.z) / r2;
  const float off = s.latitude - a * sin2;
  const float slope = 2.0f * a * cos2 / std::max(s.cosLatitude, 0.05f);
  const float toSeam = std::abs(off) / std::sqrt(1.0f + slope * slope);
  const Rgba c = Mix(felt, Hex(0xfdfdf4), Inside(toSeam - 0.05f));
  return Mix(c, Hex(0xc9d9a0), Inside(std::abs(toSeam - 0.05f) - 0.008f));
}

// Glossy black with a white disc and an "8" made of two rings, on both sides so one of
// them is usually in view.
Rgba EightSkin(const SpherePoint& s) {
  const Rgba black = Hex(0x17181f), white = Hex(0xfbfbf8);
  const Vec3 centre = s.p.x >= 0.0f ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
  const float toRim = FromSmallCircle(s.p, centre, 0.45f);
  Rgba c = Mix(black, white, Inside(toRim));
  if (toRim > 0.05f) return c;
  // Tangent-plane coordinates about the disc centre (about radians this close to it).
  const float up = s.p.y, across = s.p.z;
  const float top = std::abs(glm::length(Vec2(across, up - 0.125f)) - 0.085f);
  const float bottom = std::abs(glm::length(Vec2(across, up + 0.11f)) - 0.1f);
  return Mix(c, black, Inside(std::min(top, bottom) - 0.03f));
}

// The planet's terrain height, worked out on a half-resolution grid and blended up: the
// continents are far broader than a texel and the noise is the costly part.
class Terrain {
 public:
  explicit Terrain(const ValueNoise& noise) : heights_(std::size_t(kW) * kH) {
    for (int j = 0; j < kH; ++j) {
      const float colatitude = (float(j) + 0.5f) / float(kH) * kPi;
      for (int i = 0; i < kW; ++i) {
        const float longitude = (float(i) + 0.5f) / float(kW) * 2.0f * kPi;
        const Vec3 p(std::sin(colatitude) * std::cos(longitude), std::cos(colatitude),
                     std::sin(colatitude) * std::sin(longitude));
        heights_[std::size_t(j * kW + i)] = noise.Fractal(p * 1.7f + Vec3(3.1f, 0.7f, 5.3f), 3);
      }
    }
  }

  float At(std::uint32_t texel) const {
    // Grid cell centres sit between texel pairs: texel x lies at grid x / 2 - 0.25.
    const float gx = float(texel % kSkinWidth) * 0.5f - 0.25f, gy = float(texel / kSkinWidth) * 0.5f - 0.25f;
    const int i = int(std::floor(gx)), j = int(std::floor(gy));
    const float fx = gx - float(i), fy = gy - float(j);
    const int i0 = (i + kW) % kW, i1 = (i + 1) % kW;  // round the ball
    const int j0 = std::clamp(j, 0, kH - 1), j1 = std::clamp(j + 1, 0, kH - 1);
    auto h = [&](int x, int y) { return heights_[std::size_t(y * kW + x)]; };
    const float top = h(i0, j0) + (h(i1, j0) - h(i0, j0)) * fx,
                bottom = h(i0, j1) + (h(i1, j1) - h(i0, j1)) * fx;
    return top + (bottom - top) * fy;
  }

 private:
  static constexpr int kW = kSkinWidth / 2, kH = kSkinHeight / 2;
  std::vector<float> heights_;
};

// Oceans, green continents with sandy shores and white polar caps.
Rgba PlanetSkin(const SpherePoint& s, const Terrain& terrain) {
  const float height = terrain.At(s.texel);
  const float sea = 0.52f;
  const Rgba deep = Hex(0x1f5fc9), shallow = Hex(0x45a6f2), sand = Hex(0xf3dc9a), grass = Hex(0x4cc25a),
             hills = Hex(0x2e8f47);
  const float shore = std::clamp((height - sea) / 0.012f + 0.5f, 0.0f, 1.0f);
  const Rgba water = Mix(deep, shallow, (height - 0.3f) / (sea - 0.3f));
  const Rgba land = height < sea + 0.02f ? Mix(sand, grass, (height - sea) / 0.02f)
                                         : Mix(grass, hills, (height - sea - 0.02f) / 0.15f);
  const Rgba c = Mix(water, land, shore);
  // The caps' ragged rim borrows the terrain noise rather than asking for more.
  const float ice = std::abs(s.latitude) - (1.25f + 0.6f * (height - 0.5f));
  return Mix(c, Hex(0xf4f8ff), std::clamp(ice / 0.03f + 0.5f, 0.0f, 1.0f));
}

// Peppermint swirl: stripes that wind from pole to pole.
Rgba CandySkin(const SpherePoint& s) {
  static constexpr std::array<Rgba, 4> kStripes = {Hex(0xff4f8b), Hex(0xfff4f8), Hex(0x5fd6b4),
                                                   Hex(0xfff4f8)};
  const float turns = 8.0f, twist = 1.6f;  // stripes round the ball, stripe turns per radian of latitude
  const float at = turns * s.longitude / (2.0f * kPi) + twist * s.latitude;
  const float f = at - std::floor(at);
  const int index = int(std::floor(at)) & 3;
  const int neighbour = f < 0.5f ? (index + 3) & 3 : (index + 1) & 3;
  const float around = turns / (2.0f * kPi * std::max(s.cosLatitude, 0.02f));
  const float gradient = std::sqrt(around * around + twist * twist);
  const float toEdge = std::min(f, 1.0f - f) / gradient;
  return Mix(kStripes[std::size_t(index)], kStripes[std::size_t(neighbour)], 1.0f - Inside(-toEdge));
}

}  // namespace

std::vector<std::string> AddBallSkins(engine::Assets& assets) {
  const std::vector<Face> faces = SoccerFaces();
  std::vector<engine::Texture> skins;
  skins.push_back(PaintSkin("Skin_Default", DefaultSkin));
  skins.push_back(PaintSkin("Skin_Beach", BeachSkin));
  skins.push_back(PaintSkin("Skin_Soccer", [&](const SpherePoint& s) { return SoccerSkin(s, faces); }));
  skins.push_back(PaintSkin("Skin_Basket", BasketSkin));
  skins.push_back(PaintSkin("Skin_Tennis", TennisSkin));
  skins.push_back(PaintSkin("Skin_Eight", EightSkin));
  const Terrain terrain{ValueNoise()};
  skins.push_back(PaintSkin("Skin_Planet", [&](const SpherePoint& s) { return PlanetSkin(s, terrain); }));
  skins.push_back(PaintSkin("Skin_Candy", CandySkin));
  std::vector<std::string> names;
  for (engine::Texture& skin : skins) {
    names.push_back(skin.name);
    assets.AddTexture(std::move(skin));
  }
  return names;
}

}  // namespace game::assets
