/*
 * Builds sprites by composing distance functions, sampling them at pixel centres and blending the
 * result into an RGBA byte buffer. Each shape function returns a closure plus a bounding box, and
 * the combining functions move their inputs' closures into a new one, so a nested shape is a tree
 * of calls run for every sample. Both Fill overloads go through Cover, which sorts pixels into
 * skipped, solid and rim, and end in Store or Blend. Fills stack in call order, later ones on top.
 * ToTexture comes last, because it moves the buffer out of the canvas.
 */
#include "scenes/assets/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::assets {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = glm::dot(ab, ab);
  // Position of the nearest point along the segment, clamped so that points past an end measure to
  // that end. A zero-length segment gives t = 0, the distance to a.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

Box BoxOf(const std::vector<Vec2>& points, float pad) {
  // Starts from the first point, so the list must not be empty.
  Box box{points.front(), points.front()};
  for (const Vec2& p : points) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  box.min -= Vec2(pad);
  box.max += Vec2(pad);
  return box;
}

Box Merge(const Box& a, const Box& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// Coverage of a pixel whose centre lies d pixels outside the edge.
float CoverageAt(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

Shape Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return glm::length(p - centre) - radius; },
          {centre - Vec2(radius), centre + Vec2(radius)}};
}

// The radius runs along the middle of the band: radius 10 and width 4 cover 8 to 12 pixels from
// the centre.
Shape Ring(Vec2 centre, float radius, float width) {
  const float outer = radius + width * 0.5f;
  return {[=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; },
          {centre - Vec2(outer), centre + Vec2(outer)}};
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  const float scale = std::min(radii.x, radii.y);
  // Dividing by the radii turns the ellipse into a unit circle, and the smaller radius scales the
  // result back without overstating it. With radii (20, 10), a point 30 pixels along x gives (1.5
  // - 1) * 10 = 5, where the true distance is 10. Both radii must be above zero.
  return {[=](Vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * scale; },
          {centre - radii, centre + radii}};
}

Shape RoundRect(Vec2 min, Vec2 max, float cornerRadius) {
  const Vec2 centre = (min + max) * 0.5f;
  // Half-size of the inner rectangle whose corners are the centres of the rounding. The corner
  // radius may reach half the shorter side, where this becomes zero in that direction and the ends
  // turn into semicircles.
  const Vec2 half = (max - min) * 0.5f - Vec2(cornerRadius);
  return {[=](Vec2 p) {
            const Vec2 q = glm::abs(p - centre) - half;
            // The first term measures outside the inner rectangle and the second inside it; at
            // least one is zero. A 20 pixel square with corner radius 4 has half = 6, so its
            // centre gives 0 - 6 - 4 = -10.
            return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
          },
          {min, max}};
}

namespace {

// A polygon edge with what the distance and crossing tests need, worked out once.
struct Edge {
  Vec2 a, ab;
  float invLength2;  // 1 / |ab|^2, 0 for a degenerate edge
  float slope;       // dx / dy, for the crossing test
};

}  // namespace

Shape Polygon(std::vector<Vec2> points) {
  const Box box = BoxOf(points, 0.0f);
  std::vector<Edge> edges;
  // j trails i and starts at the last point, so the first edge stored is the one that closes the
  // outline.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[j], ab = points[i] - points[j];
    const float length2 = glm::dot(ab, ab);
    // The zero slope of a horizontal edge is never used, since such an edge cannot pass the
    // crossing test.
    edges.push_back({a, ab, length2 > 0.0f ? 1.0f / length2 : 0.0f, ab.y != 0.0f ? ab.x / ab.y : 0.0f});
  }
  return {[edges = std::move(edges)](Vec2 p) {
            // Squared distances are compared, leaving one square root for after the loop.
            float d2 = 1e18f;
            bool inside = false;
            for (const Edge& e : edges) {
              const Vec2 ap = p - e.a;
              const float t = std::clamp(glm::dot(ap, e.ab) * e.invLength2, 0.0f, 1.0f);
              const Vec2 off = ap - e.ab * t;
              d2 = std::min(d2, glm::dot(off, off));
              // Even-odd crossing test along +x.
              const float ay = e.a.y, by = e.a.y + e.ab.y;
              // A vertex exactly at p.y counts as not above it, so an outline passing through that
              // vertex toggles once rather than twice. For an edge from (4, 0) to (8, 8) and p =
              // (5, 4), the crossing is at x = 4 + 4 * 0.5 = 6, right of p, so it toggles.
              if ((by > p.y) != (ay > p.y) && p.x < e.a.x + (p.y - ay) * e.slope) inside = !inside;
            }
            const float d = std::sqrt(d2);
            return inside ? -d : d;
          },
          box};
}

Shape Line(Vec2 a, Vec2 b, float width) { return Polyline({a, b}, width); }

Shape Polyline(std::vector<Vec2> points, float width) {
  const float half = width * 0.5f;
  // Must be worked out before the points are moved into the closure below.
  const Box box = BoxOf(points, half);
  return {[pts = std::move(points), half](Vec2 p) {
            // A single point has no segments, so it is measured directly and paints a round dot.
            float d = pts.size() == 1 ? glm::length(p - pts[0]) : 1e9f;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
              d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
            return d - half;
          },
          box};
}

Shape Arc(Vec2 centre, float radius, float width, float a0, float a1) {
  const float half = width * 0.5f;
  const float span = a1 - a0;
  const Vec2 e0 = centre + radius * Vec2(std::cos(a0), std::sin(a0));
  const Vec2 e1 = centre + radius * Vec2(std::cos(a1), std::sin(a1));
  const float outer = radius + half;
  return {[=](Vec2 p) {
            const Vec2 v = p - centre;
            float t = std::atan2(v.y, v.x) - a0;
            // Wraps the angle past a0 into one turn, so the span test works across the jump of
            // atan2 at pi. With a0 = 3 and a1 = 4, a point at -2.5 gives -5.5, wrapped to about
            // 0.78, which is within the span of 1.
            t -= kTwoPi * std::floor(t / kTwoPi);
            if (t <= span) return std::abs(glm::length(v) - radius) - half;
            // Beyond the span the nearest part of the stroke is one of its two ends, which also
            // makes the round caps.
            return std::min(glm::length(p - e0), glm::length(p - e1)) - half;
          },
          {centre - Vec2(outer), centre + Vec2(outer)}};
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips, float turn) {
  std::vector<Vec2> points;
  for (int i = 0; i < tips * 2; ++i) {
    // The quarter turn back points the first tip up, as y grows downwards. Five tips give ten
    // points 36 degrees apart.
    const float angle = turn - kTwoPi * 0.25f + kTwoPi * float(i) / float(tips * 2);
    const float radius = i % 2 == 0 ? outer : inner;
    points.push_back(centre + radius * Vec2(std::cos(angle), std::sin(angle)));
  }
  return points;
}

// The smaller distance wins. Where the parts overlap this can understate the depth, which Cover
// allows.
Shape Union(Shape a, Shape b) {
  const Box box = Merge(a.bounds, b.bounds);
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::min(da(p), db(p)); },
          box};
}

Shape Union(std::vector<Shape> parts) {
  // At least one part is required. Only the distance closures are moved out below, so the bounds
  // stay readable.
  Box box = parts.front().bounds;
  std::vector<std::function<float(Vec2)>> fields;
  for (Shape& part : parts) {
    box = Merge(box, part.bounds);
    fields.push_back(std::move(part.distance));
  }
  return {[fields = std::move(fields)](Vec2 p) {
            float d = 1e9f;
            for (const auto& field : fields) d = std::min(d, field(p));
            return d;
          },
          box};
}

Shape Subtract(Shape a, Shape cut) {
  // Cutting only removes area, so the box of a still holds the result.
  const Box box = a.bounds;
  return {
      [da = std::move(a.distance), dc = std::move(cut.distance)](Vec2 p) { return std::max(da(p), -dc(p)); },
      box};
}

Shape Intersect(Shape a, Shape b) {
  // Boxes that do not meet give a min beyond max; with a gap of more than a few pixels Cover's
  // loops then do not run.
  const Box box{glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)};
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), db(p)); },
          box};
}

Shape Grow(Shape s, float px) {
  // Shrinking keeps the old box, which still encloses the smaller shape.
  const Box box{s.bounds.min - Vec2(std::max(px, 0.0f)), s.bounds.max + Vec2(std::max(px, 0.0f))};
  return {[d = std::move(s.distance), px](Vec2 p) { return d(p) - px; }, box};
}

Paint LinearGradient(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1) {
  const Vec2 axis = p1 - p0;
  // The floor avoids dividing by zero: when both points coincide, the colour is c0 everywhere.
  // Otherwise t is the projection on the axis, so from (0, 0) to (0, 100) the point (30, 25) gives
  // 2500 / 10000 = 0.25.
  const float len2 = std::max(glm::dot(axis, axis), 1e-6f);
  return [=](Vec2 p) { return Mix(c0, c1, glm::dot(p - p0, axis) / len2); };
}

Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
  // Mix clamps, so everything past the radius takes the outer colour. The radius must be above
  // zero.
  return [=](Vec2 p) { return Mix(inner, outer, glm::length(p - centre) / radius); };
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  // Clear white rather than clear black: edges blended towards it stay light.
  rgba_.resize(std::size_t(width) * std::size_t(height) * 4, 255);
  for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 0;
}

template <class PaintEdge, class PaintRun>
void Canvas::Cover(const Shape& shape, PaintEdge&& paintEdge, PaintRun&& paintRun) {
  // One pixel of margin for the anti-aliased rim.
  const int x0 = std::max(0, int(std::floor(shape.bounds.min.x)) - 1);
  const int y0 = std::max(0, int(std::floor(shape.bounds.min.y)) - 1);
  // Ends are exclusive, and clamping to the canvas lets shapes hang over its sides.
  const int x1 = std::min(width_, int(std::ceil(shape.bounds.max.x)) + 2);
  const int y1 = std::min(height_, int(std::ceil(shape.bounds.max.y)) + 2);
  // The distances change by at most one pixel per pixel, so a pixel d away from the edge
  // vouches for the next d - 0.5 pixels of its row being wholly outside or wholly inside:
  // those are skipped or painted without asking the shape again.
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = &rgba_[std::size_t(y) * std::size_t(width_) * 4];
    const float py = float(y) + 0.5f;
    for (int x = x0; x < x1;) {
      const float d = shape.distance({float(x) + 0.5f, py});
      if (d >= 0.5f) {
        // At d = 3.7 this steps 4 pixels: the three skipped centres are still at least 0.7
        // outside. The min keeps a huge distance from overflowing the int arithmetic.
        x += 1 + int(std::min(d, float(x1)) - 0.5f);
      } else if (d <= -0.5f) {
        // At d = -3.7 the run is 4 pixels, x to x + 3. It holds at least one pixel, so the loop
        // always advances.
        const int end = std::min(x1, x + 1 + int(-d - 0.5f));
        paintRun(row, x, end, py);
        x = end;
      } else {
        paintEdge(row + std::size_t(x) * 4, Vec2(float(x) + 0.5f, py), CoverageAt(d));
        ++x;
      }
    }
  }
}

namespace {

void Store(std::uint8_t* dst, const Rgba& c) {
  dst[0] = ToByte(c.r), dst[1] = ToByte(c.g), dst[2] = ToByte(c.b), dst[3] = ToByte(c.a);
}

// Source-over in straight alpha; a pixel's colour is kept where nothing covers it yet.
inline void Blend(std::uint8_t* dst, const Rgba& src, float coverage) {
  const float as = src.a * coverage;
  if (as >= 1.0f) return Store(dst, src);
  // Also keeps the divisions below from dividing by zero, since out is at least as.
  if (as <= 0.0f) return;
  const float ad = float(dst[3]) / 255.0f;
  const float out = as + ad * (1.0f - as);
  // kd includes the step from bytes to 0..1. Half-covered black over opaque white gives 0.5,
  // stored as 128; over a clear pixel ks is 1, so the source colour stays undiluted and only alpha
  // is halved.
  const float kd = ad * (1.0f - as) / out / 255.0f, ks = as / out;
  Store(dst, {src.r * ks + float(dst[0]) * kd, src.g * ks + float(dst[1]) * kd,
              src.b * ks + float(dst[2]) * kd, out});
}

}  // namespace

void Canvas::Fill(const Shape& shape, const Rgba& colour) {
  std::uint8_t solid[4];
  Store(solid, colour);
  Cover(
      shape, [&](std::uint8_t* dst, Vec2, float coverage) { Blend(dst, colour, coverage); },
      [&](std::uint8_t* row, int x0, int x1, float) {
        for (int x = x0; x < x1; ++x) {
          // Tested on the rounded byte, so an alpha just short of 1 that rounds to 255 is copied
          // as opaque too.
          if (solid[3] == 255) {
            std::copy(solid, solid + 4, row + std::size_t(x) * 4);
          } else {
            Blend(row + std::size_t(x) * 4, colour, 1.0f);
          }
        }
      });
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  Cover(
      shape, [&](std::uint8_t* dst, Vec2 p, float coverage) { Blend(dst, paint(p), coverage); },
      [&](std::uint8_t* row, int x0, int x1, float py) {
        // The paint is asked for every pixel, even in solid runs; only the distance calls are
        // saved.
        for (int x = x0; x < x1; ++x) Blend(row + std::size_t(x) * 4, paint({float(x) + 0.5f, py}), 1.0f);
      });
}

engine::Texture Canvas::ToTexture(std::string name) && {
  // Bleed edge colours one pixel outwards into the clear surround. Painted pixels are never
  // changed here, so reading neighbours from the same buffer is safe.
  const std::ptrdiff_t stride = std::ptrdiff_t(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = rgba_.data() + std::ptrdiff_t(y) * stride;
    for (int x = 0; x < width_; ++x) {
      std::uint8_t* out = row + std::ptrdiff_t(x) * 4;
      if (out[3] != 0) continue;
      // Most clear pixels have nothing painted around them: one test for the inside ones.
      const bool inner = x > 0 && y > 0 && x + 1 < width_ && y + 1 < height_;
      // These are the alpha bytes of the left, right, upper and lower neighbours. The inner test
      // must come first, as on a border some of them would lie outside the row or the buffer.
      if (inner && (out[-1] | out[7] | out[3 - stride] | out[3 + stride]) == 0) continue;
      const std::uint8_t* around[4] = {x > 0 ? out - 4 : nullptr, x + 1 < width_ ? out + 4 : nullptr,
                                       y > 0 ? out - stride : nullptr,
                                       y + 1 < height_ ? out + stride : nullptr};
      int sum[3] = {0, 0, 0}, count = 0;
      for (const std::uint8_t* n : around) {
        if (n == nullptr || n[3] == 0) continue;
        for (int c = 0; c < 3; ++c) sum[c] += n[c];
        ++count;
      }
      // Alpha stays 0, so a pixel coloured here is not taken as painted by its neighbours and the
      // bleed stops after one pixel. The average is unweighted and truncated: 200 and 101 give
      // 150.
      if (count > 0)
        for (int c = 0; c < 3; ++c) out[c] = std::uint8_t(sum[c] / count);
    }
  }
  engine::Texture texture;
  texture.name = std::move(name);
  texture.width = width_;
  texture.height = height_;
  texture.rgba = std::move(rgba_);
  return texture;
}

}  // namespace game::assets
