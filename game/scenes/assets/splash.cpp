#include "scenes/assets/splash.h"
#include "scenes/assets/raster.h"

#include <cmath>
#include <utility>
#include <vector>

namespace game::assets {

namespace {

constexpr float kSize = float(kSplashSize);
constexpr Vec2 kCentre{kSize * 0.5f, kSize * 0.5f};
constexpr float kRim = 246.0f, kSky = 228.0f;  // badge radii, pixels

// The game's own look: the peach day sky, the violet staircase, a pink obstacle, a gold coin
// and the white ball ringed in the dark ink of the game's outlined words.
constexpr Rgba kInk = Hex(0x282250);
struct Tread {
  Rgba top, lip;  // the face the ball lands on, its front edge
};
constexpr Tread kTread{Hex(0xb6a8ff), Hex(0x8a78ec)};
constexpr float kStepLeft = 56, kStepWidth = 100, kStepBottom = 400, kStepRise = 66;  // pixels
constexpr Vec2 kDepth{26, -22};  // how far back a tread reaches on screen, pixels

Shape Sky() { return Circle(kCentre, kSky); }
Shape Clipped(Shape s) { return Intersect(std::move(s), Sky()); }

void DrawBadge(Canvas& canvas) {
  // Drop shadow and white rim, as rings: the sky covers their middles anyway.
  canvas.Fill(Subtract(Circle(kCentre + Vec2(0, 8), kRim), Circle(kCentre, kRim - 2)), Hex(0x0b0630, 0.3f));
  canvas.Fill(Ring(kCentre, (kRim + kSky) * 0.5f - 1, kRim - kSky + 2), Hex(0xffffff));
  canvas.Fill(Sky(), LinearGradient({256, 28}, Hex(0xfff1e6), {256, 484}, Hex(0xffd9bf)));
}

float StepLeft(int k) { return kStepLeft + kStepWidth * float(k); }
float StepTop(int k) { return kStepBottom - kStepRise * float(k); }
// The middle of a tread's front edge.
Vec2 TreadFront(int k) { return {StepLeft(k) + kStepWidth * 0.5f, StepTop(k)}; }

void DrawSteps(Canvas& canvas) {
  constexpr int kCount = 4;
  constexpr float kFar = kSize + 40;  // beyond the badge: the clip trims it
  std::vector<Vec2> profile{{StepLeft(0), kFar}};
  for (int k = 0; k < kCount; ++k) {
    profile.push_back({StepLeft(k), StepTop(k)});
    profile.push_back({StepLeft(k + 1), StepTop(k)});
  }
  profile.back().x = kFar;
  profile.push_back({kFar, kFar});
  canvas.Fill(Clipped(Polygon(std::move(profile))), LinearGradient({0, 140}, Hex(0x9684f0), {0, 480}, Hex(0x6a56d8)));
  for (int k = 0; k < kCount; ++k) {
    const float left = StepLeft(k), right = k + 1 < kCount ? StepLeft(k + 1) : kFar, top = StepTop(k);
    // The part of the tread behind the next step's front is hidden, so it stops there.
    const Shape tread =
        Polygon({{left, top}, {right, top}, {right, top + kDepth.y}, {left + kDepth.x, top + kDepth.y}});
    canvas.Fill(Clipped(tread), kTread.top);
    canvas.Fill(Clipped(Polygon({{left, top}, {right, top}, {right, top + 14}, {left, top + 14}})), kTread.lip);
    // Soft shade where this step's front meets the tread below.
    if (k > 0)
      canvas.Fill(Clipped(Polygon({{left, top + 14},
                                   {left + 10, top + 14},
                                   {left + 10, StepTop(k - 1)},
                                   {left, StepTop(k - 1)}})),
                  Hex(0x2a1a7a, 0.18f));
  }
}

// A pink obstacle on the top step and a gold coin on the first, as on the track.
void DrawPickups(Canvas& canvas) {
  const Vec2 block = TreadFront(3) + kDepth * 0.5f + Vec2(8, 0);
  canvas.Fill(Clipped(RoundRect(block + Vec2(-26, -44), block + Vec2(26, 0), 6)), Hex(0xffa0b2));
  canvas.Fill(Clipped(RoundRect(block + Vec2(-26, -12), block + Vec2(26, 0), 4)), Hex(0xe87f96));
  const Vec2 coin = TreadFront(0) + kDepth * 0.5f + Vec2(4, -30);
  canvas.Fill(Ellipse(coin, {17, 22}), Hex(0xd99a10));
  canvas.Fill(Ellipse(coin, {12, 17}), Hex(0xffc424));
}

void DrawBall(Canvas& canvas) {
  const float radius = 50;
  const Vec2 landing = TreadFront(2) + kDepth * 0.5f;
  const Vec2 ball = landing + Vec2(0, -radius - 56);
  // A dotted hop from the step below.
  const Vec2 from = TreadFront(1) + kDepth * 0.5f + Vec2(-10, -12);
  for (int i = 0; i < 5; ++i) {
    const float t = 0.12f + 0.15f * float(i);
    const Vec2 at = from + (ball - from) * t + Vec2(0, -70.0f * t * (1.0f - t) * 2.0f);
    canvas.Fill(Circle(at, 5.0f + 2.2f * float(i)), Hex(0x8a78ec, 0.45f + 0.1f * float(i)));
  }
  canvas.Fill(Ellipse(landing, {28, 6}), Hex(0x2a1a7a, 0.3f));  // its shadow on the stair
  canvas.Fill(Circle(ball, radius + 6), kInk);
  canvas.Fill(Circle(ball, radius), RadialGradient(ball + Vec2(-18, -20), 84, Hex(0xffffff), Hex(0xd8d0f4)));
  canvas.Fill(Ellipse(ball + Vec2(-18, -24), {14, 9}), Hex(0xffffff, 0.9f));
}

void DrawSparkles(Canvas& canvas) {
  const struct {
    Vec2 at;
    float size;
  } sparkles[] = {{{404, 120}, 18}, {{176, 236}, 12}, {{92, 250}, 9}, {{236, 84}, 9}};
  for (const auto& s : sparkles)
    canvas.Fill(Grow(Polygon(StarPoints(s.at, s.size, s.size * 0.28f, 4)), 1.0f), Hex(0xffc424));
}

}  // namespace

void AddSplashArt(engine::Assets& assets) {
  assets.AddTextureLater(kSplashLogo, [] {
    Canvas canvas(kSplashSize, kSplashSize);
    DrawBadge(canvas);
    DrawSteps(canvas);
    DrawPickups(canvas);
    DrawSparkles(canvas);
    DrawBall(canvas);
    return std::move(canvas).ToTexture(kSplashLogo);
  });
}

}  // namespace game::assets
