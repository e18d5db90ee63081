#include "scenes/assets/skin_painters.h"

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

// The look's colour i, or the last one when the look names fewer (a short look still paints).
Rgba Colour(const SkinLook& look, std::size_t i) {
  if (look.colours.empty()) return Hex(0xffffff);
  return look.colours[std::min(i, look.colours.size() - 1)];
}

// Picks between a texel's own part and its neighbour's, blending over a texel at the edge
// `toEdge` radians away.
Rgba EdgeBlend(const Rgba& mine, const Rgba& theirs, float toEdge) { return Mix(mine, theirs, 1.0f - Inside(-toEdge)); }

// Evenly spread points on the ball (a golden-angle spiral from pole to pole).
std::vector<Vec3> SpreadPoints(int count) {
  std::vector<Vec3> points;
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    const float y = 1.0f - (float(i) + 0.5f) / float(count) * 2.0f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * float(i) + 0.7f;  // the turn keeps the first dots off the u seam
    points.emplace_back(r * std::cos(a), y, r * std::sin(a));
  }
  return points;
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

// The planet's terrain height, worked out on a half-resolution grid and blended up: the
// continents are far broader than a texel and the noise is the costly part.
class Terrain {
 public:
  Terrain(const ValueNoise& noise, float shift) : heights_(std::size_t(kW) * kH) {
    for (int j = 0; j < kH; ++j) {
      const float colatitude = (float(j) + 0.5f) / float(kH) * kPi;
      for (int i = 0; i < kW; ++i) {
        const float longitude = (float(i) + 0.5f) / float(kW) * 2.0f * kPi;
        const Vec3 p(std::sin(colatitude) * std::cos(longitude), std::cos(colatitude),
                     std::sin(colatitude) * std::sin(longitude));
        heights_[std::size_t(j * kW + i)] = noise.Fractal(p * 1.7f + Vec3(3.1f + shift, 0.7f, 5.3f - shift), 3);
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

}  // namespace

namespace paint {

engine::Texture Bands(std::string name, const SkinLook& look) {
  const int count = std::max(look.count, 1);
  const float height = kPi / float(count);
  const Rgba line = Colour(look, std::size_t(count));
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const float fromTop = kPi * 0.5f - s.latitude;
    const int band = std::min(int(fromTop / height), count - 1);
    const float f = fromTop / height - float(band);
    const int neighbour = std::clamp(f < 0.5f ? band - 1 : band + 1, 0, count - 1);
    const float toEdge = std::min(f, 1.0f - f) * height;
    const Rgba c = EdgeBlend(Colour(look, std::size_t(band)), Colour(look, std::size_t(neighbour)), toEdge);
    return look.size > 0.0f && neighbour != band ? Mix(c, line, Inside(toEdge - look.size * 0.5f)) : c;
  });
}

engine::Texture Gores(std::string name, const SkinLook& look) {
  const int count = std::max(look.count, 1);
  const bool caps = look.size > 0.0f && look.colours.size() > 1;
  const int cycle = std::max(int(look.colours.size()) - (caps ? 1 : 0), 1);
  const Rgba cap = Colour(look, look.colours.size() - 1);
  const auto colourOf = [&](int gore) { return Colour(look, std::size_t(((gore % count + count) % count) % cycle)); };
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const float at = float(count) * s.longitude / (2.0f * kPi) + look.twist * s.latitude + 0.25f;  // edges off the u seam
    const float f = at - std::floor(at);
    const int gore = int(std::floor(at));
    const float around = float(count) / (2.0f * kPi * std::max(s.cosLatitude, 0.02f));
    const float toEdge = std::min(f, 1.0f - f) / std::sqrt(around * around + look.twist * look.twist);
    const Rgba c = EdgeBlend(colourOf(gore), colourOf(f < 0.5f ? gore - 1 : gore + 1), toEdge);
    if (!caps) return c;
    const float fromPole = kPi * 0.5f - std::abs(s.latitude);
    return Mix(c, cap, Inside(fromPole - look.size));
  });
}

engine::Texture Dots(std::string name, const SkinLook& look) {
  const std::vector<Vec3> centres = SpreadPoints(std::max(look.count, 1));
  std::vector<float> radii;
  for (std::size_t i = 0; i < centres.size(); ++i)
    radii.push_back(look.size * (1.0f - look.twist * Grain(std::uint32_t(i) * 7919u + 13u)));
  // Per texel row, the dots that can reach it: a texel then looks at a few dots, not all.
  constexpr float kReach = 2.0f * kTexel;  // past a dot's rim, where its edge still blends
  std::vector<std::vector<std::size_t>> rows(kSkinHeight);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const float latitude = std::asin(std::clamp(centres[i].y, -1.0f, 1.0f));
    for (int row = 0; row < kSkinHeight; ++row) {
      const float rowLatitude = kPi * 0.5f - (float(row) + 0.5f) / float(kSkinHeight) * kPi;
      if (std::abs(rowLatitude - latitude) <= radii[i] + kReach + kTexel * 0.5f) rows[std::size_t(row)].push_back(i);
    }
  }
  const Rgba body = Colour(look, 0), dot = Colour(look, 1);
  const bool rimmed = look.colours.size() > 2;
  const Rgba rim = Colour(look, 2);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    float nearest = 1e9f;  // radians outside the nearest dot's rim (negative inside)
    for (std::size_t i : rows[s.texel / std::uint32_t(kSkinWidth)]) {
      const float cosAngle = glm::dot(s.p, centres[i]);
      if (cosAngle < std::cos(radii[i] + kReach)) continue;  // too far to show
      nearest = std::min(nearest, std::acos(std::min(cosAngle, 1.0f)) - radii[i]);
    }
    const Rgba c = Mix(body, dot, Inside(nearest));
    return rimmed ? Mix(c, rim, Inside(std::abs(nearest) - look.size * 0.12f)) : c;
  });
}

engine::Texture Checks(std::string name, const SkinLook& look) {
  const float k = float(std::max(look.count / 2, 1));  // half-waves round the ball: one per square
  const Rgba a = Colour(look, 0), b = Colour(look, 1);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const float across = std::sin(k * s.longitude + 0.3f), down = std::sin(k * (s.latitude + kPi * 0.5f));
    const float toEdge = std::min(std::abs(across) / (k * std::max(s.cosLatitude, 0.02f)), std::abs(down) / k);
    const bool first = (across >= 0.0f) == (down >= 0.0f);
    return EdgeBlend(first ? a : b, first ? b : a, toEdge);
  });
}

engine::Texture Gradient(std::string name, const SkinLook& look) {
  const Rgba top = Colour(look, 0), middle = Colour(look, 1), bottom = Colour(look, 2);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const float wave = look.size * std::sin(float(look.count) * s.longitude);
    const float t = std::clamp((kPi * 0.5f - s.latitude + wave) / kPi, 0.0f, 1.0f);  // 0 top, 1 bottom
    const float eased = t * t * (3.0f - 2.0f * t);
    return eased < 0.5f ? Mix(top, middle, eased * 2.0f) : Mix(middle, bottom, eased * 2.0f - 1.0f);
  });
}

engine::Texture Planet(std::string name, const SkinLook& look) {
  const Terrain terrain{ValueNoise(), look.twist};
  const Rgba deep = Colour(look, 0), shallow = Colour(look, 1), sand = Colour(look, 2), low = Colour(look, 3),
             high = Colour(look, 4);
  const bool iced = look.colours.size() > 5;
  const Rgba ice = Colour(look, 5);
  const float sea = look.size;
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const float height = terrain.At(s.texel);
    const float shore = sea <= 0.0f ? 1.0f : std::clamp((height - sea) / 0.012f + 0.5f, 0.0f, 1.0f);
    const Rgba water = Mix(deep, shallow, (height - 0.3f) / std::max(sea - 0.3f, 0.01f));
    const float above = height - sea;
    const Rgba land = sea > 0.0f && above < 0.02f ? Mix(sand, low, above / 0.02f)
                                                  : Mix(low, high, (above - 0.02f) / std::max(0.68f - sea, 0.15f));
    const Rgba c = Mix(water, land, shore);
    if (!iced) return c;
    // The caps' ragged rim borrows the terrain noise rather than asking for more.
    const float rim = std::abs(s.latitude) - (1.25f + 0.6f * (height - 0.5f));
    return Mix(c, ice, std::clamp(rim / 0.03f + 0.5f, 0.0f, 1.0f));
  });
}

engine::Texture Soccer(std::string name, const SkinLook& look) {
  const std::vector<Face> faces = SoccerFaces();
  const Rgba white = Colour(look, 0), black = Colour(look, 1), seam = Colour(look, 2);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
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
    if (bestFace->pentagon != secondFace->pentagon) {
      const Rgba mine = bestFace->pentagon ? black : white, theirs = bestFace->pentagon ? white : black;
      return EdgeBlend(mine, theirs, toEdge);
    }
    if (bestFace->pentagon) return black;
    return Mix(white, seam, Inside(toEdge - 0.012f));
  });
}

engine::Texture Basket(std::string name, const SkinLook& look) {
  const Rgba light = Colour(look, 0), dark = Colour(look, 1), seam = Colour(look, 2);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const Rgba leather = Mix(light, dark, Grain(s.texel) * 0.5f);
    float toSeam = std::min(FromGreatCircle(s.p, {0, 1, 0}), FromGreatCircle(s.p, {1, 0, 0}));
    toSeam = std::min(toSeam, std::abs(FromSmallCircle(s.p, {0, 1, 0}, 0.95f)));
    toSeam = std::min(toSeam, std::abs(FromSmallCircle(s.p, {0, -1, 0}, 0.95f)));
    return Mix(leather, seam, Inside(toSeam - 0.03f));
  });
}

engine::Texture Tennis(std::string name, const SkinLook& look) {
  const Rgba light = Colour(look, 0), dark = Colour(look, 1), seam = Colour(look, 2), rim = Colour(look, 3);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    const Rgba felt = Mix(light, dark, Grain(s.texel));
    // The seam follows latitude = A sin(2 longitude); divide by the slope for a true distance.
    const float a = 0.62f;
    // sin and cos of twice the longitude from the point: (p.x, p.z) = cos lat (cos, sin) lon.
    const float r2 = std::max(s.cosLatitude * s.cosLatitude, 1e-6f);
    const float sin2 = 2.0f * s.p.x * s.p.z / r2, cos2 = (s.p.x * s.p.x - s.p.z * s.p.z) / r2;
    const float off = s.latitude - a * sin2;
    const float slope = 2.0f * a * cos2 / std::max(s.cosLatitude, 0.05f);
    const float toSeam = std::abs(off) / std::sqrt(1.0f + slope * slope);
    const Rgba c = Mix(felt, seam, Inside(toSeam - 0.05f));
    return Mix(c, rim, Inside(std::abs(toSeam - 0.05f) - 0.008f));
  });
}

engine::Texture Eight(std::string name, const SkinLook& look) {
  const Rgba body = Colour(look, 0), disc = Colour(look, 1);
  return PaintSkin(std::move(name), [&](const SpherePoint& s) {
    // A disc on the front and the back, so one of them comes round as the ball rolls.
    const Vec3 centre = s.p.z >= 0.0f ? Vec3(0, 0, 1) : Vec3(0, 0, -1);
    const float toRim = FromSmallCircle(s.p, centre, 0.45f);
    const Rgba c = Mix(body, disc, Inside(toRim));
    if (toRim > 0.05f) return c;
    // Tangent-plane coordinates about the disc centre (about radians this close to it).
    const float up = s.p.y, across = s.p.x;
    const float top = std::abs(glm::length(Vec2(across, up - 0.125f)) - 0.085f);
    const float bottom = std::abs(glm::length(Vec2(across, up + 0.11f)) - 0.1f);
    return Mix(c, body, Inside(std::min(top, bottom) - 0.03f));
  });
}

}  // namespace paint

}  // namespace game::assets
