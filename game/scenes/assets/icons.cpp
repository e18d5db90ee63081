/*
 * Builds the UI icons from geometric shapes and hands them to the asset store as named textures.
 * The white ones are joined into a single shape and filled once through Glyph; the coloured ones
 * fill a canvas in layers, where a later fill covers an earlier one, so the order of the calls is
 * part of the picture. Polar places points by angle in degrees, while Arc takes radians, hence the
 * Radians calls around its angles.
 */
#include "scenes/assets/icons.h"
#include "scenes/assets/raster.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace game::assets {

namespace {

// Layout is in a 128-pixel box; every white glyph uses the same stroke so the toolbar
// looks like one family.
constexpr float kSize = float(kIconSize);
constexpr float kStroke = 12.0f;  // pixels
constexpr Vec2 kCentre{kSize * 0.5f, kSize * 0.5f};
constexpr Rgba kWhite = Hex(0xffffff);
constexpr float kPi = std::numbers::pi_v<float>;

float Radians(float degrees) { return degrees * kPi / 180.0f; }
// A point at `degrees` on a circle; 0 is to the right and angles turn clockwise on screen.
Vec2 Polar(Vec2 centre, float radius, float degrees) {
  // Y grows downwards, so 90 degrees lies below the centre and 270 above it.
  return centre + radius * Vec2(std::cos(Radians(degrees)), std::sin(Radians(degrees)));
}

// Overlapping parts must be joined before they come here, since the shape gets just one fill.
engine::Texture Glyph(const char* name, Shape shape) {
  Canvas canvas(kIconSize, kIconSize);
  canvas.Fill(shape, kWhite);
  return std::move(canvas).ToTexture(name);
}

Shape Speaker() {
  // Inset by the rounding so the grown outline lands on the intended corners.
  return Grow(Polygon({{22, 50}, {40, 50}, {62, 30}, {62, 98}, {40, 78}, {22, 78}}), 4.0f);
}

engine::Texture SoundOn() {
  // Both waves share this centre and spread evenly about 0 degrees, so they open to the right.
  const Vec2 mouth{62, 64};
  return Glyph("Icon_SoundOn", Union({Speaker(), Arc(mouth, 18, 10, Radians(-45), Radians(45)),
                                      Arc(mouth, 36, 10, Radians(-50), Radians(50))}));
}

engine::Texture SoundOff() {
  // The strokes cross at (93, 64), level with the middle of the speaker.
  return Glyph("Icon_SoundOff",
               Union({Speaker(), Line({80, 50}, {106, 78}, 10), Line({106, 50}, {80, 78}, 10)}));
}

// The corners average about (63, 64), so the triangle looks centred although it reaches further
// right than left.
engine::Texture Play() { return Glyph("Icon_Play", Grow(Polygon({{46, 34}, {46, 94}, {98, 64}}), 8.0f)); }

engine::Texture Close() {
  return Glyph("Icon_Close",
               Union(Line({38, 38}, {90, 90}, kStroke + 2), Line({90, 38}, {38, 90}, kStroke + 2)));
}

engine::Texture Back() {
  // The shaft starts at the head's corner, (36, 64), so the two join without a gap.
  return Glyph("Icon_Back", Union(Line({36, 64}, {96, 64}, kStroke + 2),
                                  Polyline({{64, 36}, {36, 64}, {64, 92}}, kStroke + 2)));
}

engine::Texture Restart() {
  const Vec2 centre{64, 66};
  // The sweep covers 275 degrees and leaves an 85-degree opening at the top for the arrowhead.
  const float radius = 36, start = -60, end = 215;  // degrees, clockwise round from the top right
  const Vec2 tip = Polar(centre, radius, end);
  // Unit vectors at the arc's end: along points the clockwise way round, out points away from the
  // centre. The head is built from them, so it turns with the end angle.
  const Vec2 along = Polar({0, 0}, 1, end + 90), out = Polar({0, 0}, 1, end);
  const Shape head =
      Grow(Polygon({tip + along * 16.0f, tip + out * 15.0f - along * 6.0f, tip - out * 15.0f - along * 6.0f}),
           2.5f);
  // Stopping 8 degrees early cuts about 5 pixels at this radius: the stroke ends near the head's
  // base instead of poking through its point.
  return Glyph("Icon_Restart", Union(Arc(centre, radius, kStroke, Radians(start), Radians(end - 8)), head));
}

engine::Texture Settings() {
  // One outline for body and teeth: eight flat-topped teeth, then rounded by growing.
  std::vector<Vec2> outline;
  const int teeth = 8;
  for (int i = 0; i < teeth; ++i) {
    const float at = 360.0f * float(i) / float(teeth);
    // The four points run in rising angle, so the outline never crosses itself. Teeth are 45
    // degrees apart and 34 wide at the root, which leaves 11 degrees of valley between them.
    outline.push_back(Polar(kCentre, 35, at - 17));
    outline.push_back(Polar(kCentre, 48, at - 10));
    outline.push_back(Polar(kCentre, 48, at + 10));
    outline.push_back(Polar(kCentre, 35, at + 17));
  }
  // The hole is cut after the growing, so it keeps its radius of 15 while the teeth gain 3 pixels.
  return Glyph("Icon_Settings", Subtract(Grow(Polygon(std::move(outline)), 3.0f), Circle(kCentre, 15)));
}

engine::Texture Share() {
  // The right-hand dots lie 28 pixels above and below the left one, so the links mirror each
  // other.
  const Vec2 a{40, 64}, b{88, 36}, c{88, 92};
  return Glyph("Icon_Share",
               Union({Line(a, b, 9), Line(a, c, 9), Circle(a, 15), Circle(b, 15), Circle(c, 15)}));
}

engine::Texture Day() {
  std::vector<Shape> parts{Circle(kCentre, 22)};
  for (int i = 0; i < 8; ++i) {
    const float at = 45.0f * float(i);
    // Rays start at 35, clear of the disc's radius of 22, so the sun doesn't merge into a blob.
    parts.push_back(Line(Polar(kCentre, 35, at), Polar(kCentre, 48, at), 10));
  }
  return Glyph("Icon_Day", Union(std::move(parts)));
}

engine::Texture Night() {
  // The cutting circle sits up and to the right, leaving a crescent open on that side; the star
  // goes into the space it cleared.
  const Shape moon = Subtract(Circle({58, 70}, 40), Circle({84, 50}, 33));
  const Shape star = Grow(Polygon(StarPoints({96, 30}, 15, 6, 4)), 1.5f);
  return Glyph("Icon_Night", Union(moon, star));
}

engine::Texture Lock() {
  // 180 to 360 degrees is the upper half. It ends at x 42 and 86, where the legs take over and run
  // to y 66, past the body's top at 60, so they join it.
  const Shape shackle = Union({Arc({64, 50}, 22, kStroke, Radians(180), Radians(360)),
                               Line({42, 50}, {42, 66}, kStroke), Line({86, 50}, {86, 66}, kStroke)});
  const Shape keyhole = Union(Circle({64, 82}, 8), RoundRect({60, 82}, {68, 98}, 3));
  // The keyhole is taken from the body alone, then the shackle is added.
  return Glyph("Icon_Lock", Union(shackle, Subtract(RoundRect({26, 60}, {102, 114}, 14), keyhole)));
}

// The chosen skin's marks: a ring round its ball and a tick.
engine::Texture ChosenRing() { return Glyph("Icon_Ring", Ring(kCentre, 58, 9)); }
engine::Texture Tick() { return Glyph("Icon_Check", Polyline({{26, 64}, {52, 90}, {104, 38}}, kStroke + 8)); }

engine::Texture Cart() {
  const Shape handle = Polyline({{10, 26}, {24, 26}, {38, 84}, {98, 84}}, 10);
  const Shape basket = Grow(Polygon({{32, 42}, {106, 42}, {96, 72}, {40, 72}}), 3.0f);
  return Glyph("Icon_Cart", Union({handle, basket, Circle({46, 104}, 10), Circle({90, 104}, 10)}));
}

engine::Texture Levels() {
  std::vector<Shape> cells;
  // Start comes to (128 - 90 - 18) / 2 = 10: cells begin at 10, 49 and 88, and the last ends at
  // 118, leaving the same margin on both sides.
  const float cell = 30, gap = 9, start = (kSize - 3 * cell - 2 * gap) * 0.5f;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const Vec2 min{start + float(column) * (cell + gap), start + float(row) * (cell + gap)};
      cells.push_back(RoundRect(min, min + Vec2(cell), 7));
    }
  return Glyph("Icon_Levels", Union(std::move(cells)));
}

// --- the coloured sprites -------------------------------------------------------------

constexpr Rgba kGoldLight = Hex(0xffe36e), kGold = Hex(0xffc21a), kGoldDeep = Hex(0xf29a0c),
               kGoldEdge = Hex(0xb8680a);

engine::Texture Coin() {
  Canvas canvas(kIconSize, kIconSize);
  canvas.Fill(Circle(kCentre, 56), kGoldEdge);
  // A radius 4 less than the disc beneath leaves that disc visible as a dark rim.
  canvas.Fill(Circle(kCentre, 52), LinearGradient({64, 12}, kGoldLight, {64, 116}, kGoldDeep));
  canvas.Fill(Ring(kCentre, 40, 4), Hex(0xe0890c));
  // The same star in a darker gold, 2 pixels lower and drawn first, shows under the bright one as
  // a shadow.
  canvas.Fill(Grow(Polygon(StarPoints(kCentre + Vec2(0, 2), 26, 11, 5)), 2.0f), Hex(0xe0890c));
  canvas.Fill(Grow(Polygon(StarPoints(kCentre, 26, 11, 5)), 2.0f), Hex(0xfff0a8));
  // A gloss along the upper left rim.
  canvas.Fill(Arc(kCentre, 46, 5, Radians(195), Radians(255)), Hex(0xffffff, 0.7f));
  return std::move(canvas).ToTexture("Icon_Coin");
}

engine::Texture Crown() {
  Canvas canvas(kIconSize, kIconSize);
  const std::vector<Vec2> outline{{24, 96}, {16, 44}, {44, 66}, {64, 32}, {84, 66}, {112, 44}, {104, 96}};
  const Shape body =
      Union({Grow(Polygon(outline), 3.0f), Circle({16, 42}, 8), Circle({64, 28}, 9), Circle({112, 42}, 8)});
  const Shape band = RoundRect({22, 88}, {106, 108}, 6);
  // Body and band are grown as one, so the dark edge runs round the whole crown and not between
  // its parts.
  canvas.Fill(Grow(Union(body, band), 4.0f), kGoldEdge);
  canvas.Fill(body, LinearGradient({64, 24}, kGoldLight, {64, 100}, kGold));
  canvas.Fill(band, LinearGradient({64, 88}, kGold, {64, 108}, kGoldDeep));
  const Rgba jewels[] = {Hex(0xff4d6d), Hex(0x3fb8ff), Hex(0xff4d6d)};
  // Jewels land at x 40, 64 and 88, on the band's middle height of 98.
  for (int i = 0; i < 3; ++i) canvas.Fill(Circle({40.0f + 24.0f * float(i), 98}, 5.5f), jewels[i]);
  canvas.Fill(Polyline({{28, 50}, {33, 84}}, 4), Hex(0xffffff, 0.55f));
  return std::move(canvas).ToTexture("Icon_Crown");
}

engine::Texture Diamond() {
  Canvas canvas(kIconSize, kIconSize);
  const Vec2 tl{38, 30}, tr{90, 30}, r{116, 54}, bottom{64, 112}, l{12, 54};
  // They share y 54 with l and r, so the upper and lower facets meet along one straight line.
  const Vec2 g1{38, 54}, g2{64, 54}, g3{90, 54};  // girdle points under the table corners
  const Shape gem = Polygon({tl, tr, r, bottom, l});
  canvas.Fill(Grow(gem, 4.0f), Hex(0x0b6f9c));
  // The facets that follow tile the whole gem; this is the base beneath their shared edges.
  canvas.Fill(gem, Hex(0x2cc3ec));
  // Crown facets, lit from the upper left.
  canvas.Fill(Polygon({tl, g1, l}), Hex(0x9af0ff));
  canvas.Fill(Polygon({tl, g2, g1}), Hex(0xc8f8ff));
  canvas.Fill(Polygon({tl, tr, g2}), Hex(0x7fe4fb));
  canvas.Fill(Polygon({tr, g3, g2}), Hex(0x5ad6f5));
  canvas.Fill(Polygon({tr, r, g3}), Hex(0x3cc6ee));
  // Pavilion facets, darker towards the right.
  canvas.Fill(Polygon({l, g1, bottom}), Hex(0x45d2f4));
  canvas.Fill(Polygon({g1, g2, bottom}), Hex(0x2cbbe6));
  canvas.Fill(Polygon({g2, g3, bottom}), Hex(0x1ea7d8));
  canvas.Fill(Polygon({g3, r, bottom}), Hex(0x168dc2));
  canvas.Fill(Grow(Polygon(StarPoints({34, 40}, 10, 2.5f, 4)), 0.5f), Hex(0xffffff, 0.95f));
  return std::move(canvas).ToTexture("Icon_Diamond");
}

// The drag hint: a pointing hand, index finger up, white with a dark outline.
engine::Texture Hand() {
  const Shape hand = Union({
      Line({68, 26}, {68, 92}, 26),                                    // index finger
      Line({92, 72}, {92, 100}, 24), Line({114, 80}, {114, 104}, 22),  // folded fingers
      Line({134, 92}, {134, 110}, 20),                                 // little finger
      RoundRect({56, 84}, {144, 146}, 24),                             // palm
      Line({60, 122}, {34, 94}, 24),                                   // thumb
  });
  Canvas canvas(kHandIconSize, kHandIconSize);
  // Growing the joined hand outlines its silhouette only; the creases below put back the lines
  // between the fingers.
  canvas.Fill(Grow(hand, 6.0f), Hex(0x1c2230));
  canvas.Fill(hand, kWhite);
  const Rgba crease = Hex(0x1c2230);
  // The first three creases stand at x 81, 103 and 124, where neighbouring fingers meet.
  canvas.Fill(Line({81, 78}, {81, 96}, 3.5f), crease);
  canvas.Fill(Line({103, 84}, {103, 100}, 3.5f), crease);
  canvas.Fill(Line({124, 94}, {124, 106}, 3.5f), crease);
  canvas.Fill(Line({58, 106}, {68, 116}, 3.5f), crease);  // where the thumb meets the palm
  canvas.Fill(Line({60, 30}, {60, 40}, 4), Hex(0xdde3ee));
  return std::move(canvas).ToTexture("Icon_Hand");
}

}  // namespace

void AddUiSprites(engine::Assets& assets) {
  // An icon reaches the store only through this list, so a new one must be added here too.
  engine::Texture sprites[] = {Hand(),  Crown(), Lock(),  Diamond(),  SoundOn(), SoundOff(),
                               Day(),   Night(), Share(), Settings(), Play(),    Restart(),
                               Close(), Back(),  Cart(),  Levels(),   Coin(),    ChosenRing(),
                               Tick()};
  for (engine::Texture& sprite : sprites) assets.AddTexture(std::move(sprite));
}

}  // namespace game::assets
