// A small software rasteriser for the generated sprites: shapes are signed distance fields
// (pixels, negative inside) painted with a one-pixel anti-aliased edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace game::assets {

using engine::Vec2;

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};
// 0xRRGGBB with an alpha of 0..1.
constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
          alpha};
}
// Straight blend from a (t = 0) to b (t = 1); t is clamped.
constexpr Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A 0..1 channel as a byte, rounded.
constexpr std::uint8_t ToByte(float v) {
  const int i = int(v * 255.0f + 0.5f);
  return std::uint8_t(i < 0 ? 0 : (i > 255 ? 255 : i));
}

// Axis-aligned box in pixels; shapes promise their inside lies within it.
struct Box {
  Vec2 min{0, 0}, max{0, 0};
};

// The distance may understate but never overstate how far a point is from the edge: the
// canvas relies on that to skip or fill whole runs of pixels without asking again.
struct Shape {
  std::function<float(Vec2)> distance;  // signed distance in pixels, negative inside
  Box bounds;
};

Shape Circle(Vec2 centre, float radius);
Shape Ring(Vec2 centre, float radius, float width);
Shape Ellipse(Vec2 centre, Vec2 radii);  // distance exact on the rim, understated off it
Shape RoundRect(Vec2 min, Vec2 max, float cornerRadius);
// Any simple polygon, either winding.
Shape Polygon(std::vector<Vec2> points);
// A stroke of the given width with round caps and joins.
Shape Line(Vec2 a, Vec2 b, float width);
Shape Polyline(std::vector<Vec2> points, float width);
// A round-capped stroke along a circle from angle a0 to a1 > a0, in radians as atan2(y, x)
// gives them in pixel space (y down), so growing angles turn clockwise on screen.
Shape Arc(Vec2 centre, float radius, float width, float a0, float a1);

// Corner points of a star (alternating outer and inner radius), starting straight up and
// turned by `turn` radians.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips, float turn = 0.0f);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> parts);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape by px pixels: outlines and insets.
Shape Grow(Shape s, float px);

// Colour as a function of the pixel position.
using Paint = std::function<Rgba(Vec2)>;
Paint LinearGradient(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1);
Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Paints the shape over what is there, with source-over blending.
  void Fill(const Shape& shape, const Rgba& colour);
  void Fill(const Shape& shape, const Paint& paint);

  // Hands the pixels over as a straight-alpha texture; fully transparent pixels take the
  // colour of a painted neighbour so filtering at the edges does not pull in a fringe.
  engine::Texture ToTexture(std::string name) &&;

 private:
  // Calls paintEdge(pixel, centre, coverage) on the anti-aliased rim and
  // paintRun(row, x0, x1, centreY) on runs of wholly covered pixels; pixels are RGBA bytes.
  template <class PaintEdge, class PaintRun>
  void Cover(const Shape& shape, PaintEdge&& paintEdge, PaintRun&& paintRun);

  int width_, height_;
  // Painted straight into the texture's format: layers blend in floats a pixel at a time,
  // and a whole icon never needs a float copy.
  std::vector<std::uint8_t> rgba_;
};

}  // namespace game::assets
