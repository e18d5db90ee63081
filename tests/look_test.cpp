// The game's look on rendered pixels and in the presentation components: on-sky text reads
// on both skies, the ball's shadow lies on the stair below it and shrinks and fades as the
// ball rises, and the game-over screen celebrates only a best beaten in the run.
#include "game_world.h"

#include "look/ball_look.h"
#include "look/game_over_look.h"
#include "scenes/palette.h"
#include "screens/settings_keys.h"
#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skystep_test;
namespace paths = game::scenes::paths;

namespace {

constexpr int kW = 540, kH = 960;

struct Pixels {
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * kW + x) * 4]; }
};

// Relative luminance and contrast ratio of two sRGB colours, as readability guides define them.
double Luminance(const std::uint8_t* p) {
  auto lin = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}
double Contrast(const std::uint8_t* a, const std::uint8_t* b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*a*b* distance of two sRGB colours: about 2 is the least a viewer notices, past 40
// two colours read as different things.
double ColourDistance(engine::Color32 a, engine::Color32 b) {
  auto lab = [](engine::Color32 c) {
    const std::uint8_t p[3] = {c.r, c.g, c.b};
    auto lin = [](std::uint8_t v) {
      const double x = v / 255.0;
      return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = lin(p[0]), g = lin(p[1]), bl = lin(p[2]);
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047, Y = 0.2126 * r + 0.7152 * g + 0.0722 * bl,
                 Z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return std::array<double, 3>{116.0 * f(Y) - 16.0, 500.0 * (f(X) - f(Y)), 200.0 * (f(Y) - f(Z))};
  };
  const auto p = lab(a), q = lab(b);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The fourth coin of a streak recolours the track through the whole palette: an obstacle
// must stand out on every colour of it (the old red nearly vanished on the dark reds).
TEST(Look, ObstaclesStandApartFromEveryTrackColour) {
  for (const engine::Color32 stair : game::kStairPalette) {
    SCOPED_TRACE(testing::Message() << int(stair.r) << "," << int(stair.g) << "," << int(stair.b));
    EXPECT_GE(ColourDistance(game::palette::Obstacle, stair), 45.0);
  }
}

class LookTest : public GameTest {
 protected:
  // Runs `frames` more frames and keeps the last one's pixels; false without offscreen GL.
  bool render(int frames, Pixels& out) {
    platform::sdl::FrameHook size = [](engine::Engine&, engine::InputFrame& in) {
      in.screenWidth = kW;
      in.screenHeight = kH;
    };
    return platform::sdl::RenderFramesOffscreen(engine, frames, kW, kH, size, out.rgba);
  }
  // Pixels inside the label's rectangle that stand out at least 4.5:1 from the sky beside
  // the rectangle on the same row (the night sky is a gradient, so row by row).
  int legiblePixels(const Pixels& img, const char* path) {
    const engine::Vec4 r = engine.ui().ScreenRect(*engine.FindByPath(path));
    const int x0 = std::max(1, static_cast<int>(r.x)), x1 = std::min(kW - 1, static_cast<int>(r.x + r.z));
    int count = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kH, static_cast<int>(r.y + r.w)); ++y) {
      const std::uint8_t* sky = img.at(x0 - 1, y);
      for (int x = x0; x < x1; ++x)
        if (Contrast(img.at(x, y), sky) >= 4.5) ++count;
    }
    return count;
  }
  void clickAndSettle(const char* path) {
    ASSERT_TRUE(host.Click(path));
    host.Step(2);
  }
};

// White letters on the peach day sky measure about 1.25:1; the ink round them makes the
// title and the score read on both skies.
class OnSkyText : public LookTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OnSkyText, StandsOutFromTheSky) {
  start();
  if (GetParam()) clickAndSettle(paths::NightButton);
  Pixels menu;
  if (!render(2, menu)) GTEST_SKIP() << "no offscreen GL context on this machine";
  EXPECT_GT(legiblePixels(menu, paths::MenuTitle), 400);

  play();
  host.Step(30);
  Pixels run;
  ASSERT_TRUE(render(1, run));
  ASSERT_TRUE(engine.FindByPath(paths::Hud)->activeInHierarchy());
  EXPECT_GT(legiblePixels(run, paths::HudScore), 150);
}

INSTANTIATE_TEST_SUITE_P(Looks, OnSkyText, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Night" : "Day"; });

TEST_F(LookTest, TheBallsShadowDarkensTheStairUnderTheBall) {
  start();
  play();
  auto& look = *ball().GetComponent<game::BallLook>();
  // Low over a stair, where the shadow is at its darkest.
  ASSERT_TRUE(host.RunUntil([&] { return look.shadow->color.a > 140; }, 600));
  Pixels img;
  if (!render(1, img)) GTEST_SKIP() << "no offscreen GL context on this machine";
  ASSERT_GT(look.shadow->color.a, 100);

  auto* camera = engine.FindByPath(paths::Camera)->GetComponent<engine::Camera>();
  const engine::Vec3 centre(look.shadow->placement[3]);
  const float radius = look.shadow->placement[0][0] * 0.5f;
  auto pixel = [&](engine::Vec3 world) {
    const engine::Vec3 s = camera->WorldToScreenPoint(world, kW, kH);
    EXPECT_TRUE(s.x >= 0 && s.x < kW && s.y >= 0 && s.y < kH);
    return img.at(std::clamp(static_cast<int>(s.x), 0, kW - 1), std::clamp(static_cast<int>(s.y), 0, kH - 1));
  };
  // The near edge of the disc (the ball hides its centre from the camera behind it), and
  // the same stair well beside the disc.
  const std::uint8_t* shade = pixel(centre + engine::Vec3(0.0f, 0.0f, -radius * 0.7f));
  const std::uint8_t* bare = pixel(centre + engine::Vec3(radius * 2.2f, 0.0f, -radius * 0.7f));
  EXPECT_LT(Luminance(shade) * 1.4, Luminance(bare))
      << "shadow " << int(shade[0]) << "," << int(shade[1]) << "," << int(shade[2]) << " stair " << int(bare[0]) << ","
      << int(bare[1]) << "," << int(bare[2]);
}

TEST_F(LookTest, TheShadowShrinksAndFadesWithHeightAndIsGoneBesideTheTrack) {
  start();
  auto& look = *ball().GetComponent<game::BallLook>();
  const engine::GameObject& stair = *run().stairContainer[3];
  const engine::Vec3 top = stair.transform().position() + engine::Vec3(0.0f, game::scenes::kStairSize.y * 0.5f, 0.0f);
  float lastScale = 2.0f;
  int lastAlpha = 256;
  for (float h : {0.0f, 1.0f, 2.5f, 4.0f, 6.5f, 9.0f}) {
    SCOPED_TRACE(h);
    const auto place = look.PlaceShadow(top + engine::Vec3(1.0f, game::scenes::kBallRadius + h, 0.3f));
    EXPECT_NEAR(place.centre.y, top.y, 0.05f);  // on this stair, under the ball
    EXPECT_FLOAT_EQ(place.centre.x, 1.0f);
    EXPECT_GT(place.alpha, 0);
    EXPECT_LE(place.scale, lastScale);
    EXPECT_LE(place.alpha, lastAlpha);
    if (h > 0.0f && h <= 6.5f) {  // strictly within the fading range
      EXPECT_LT(place.scale, lastScale);
      EXPECT_LT(place.alpha, lastAlpha);
    }
    lastScale = place.scale;
    lastAlpha = place.alpha;
  }
  EXPECT_EQ(look.PlaceShadow(top + engine::Vec3(game::scenes::kStairSize.x, 1.0f, 0.0f)).alpha, 0);  // beside the track
}

// The tag shows after a run that beat the stored best, and not after one that did not.
class NewBest : public LookTest, public ::testing::WithParamInterface<int> {};

TEST_P(NewBest, ShowsOnlyWhenTheRunBeatTheBestStoredBeforeIt) {
  const int storedBest = GetParam();
  if (storedBest > 0) world.settings.SetInt(game::keys::HighScore, storedBest);
  start();
  forceStairs([](int) { return StairPattern{}; });  // bare stairs: every landing scores
  play();
  ASSERT_TRUE(host.RunUntil([&] { return run().currentScore >= 3; }, 3000));
  ball().SetActive(false);  // the run ends as when the ball leaves the view
  ASSERT_TRUE(host.RunUntil([&] { return engine.FindByPath(paths::GameOver)->activeInHierarchy(); }, 10));
  host.Step(60);
  auto& look = *engine.FindByPath(paths::GameOver)->GetComponent<game::GameOverLook>();
  const bool beaten = storedBest < run().currentScore;
  EXPECT_EQ(look.newBest(), beaten);
  EXPECT_EQ(look.tag->enabled() && look.tag->text() == "NEW BEST", beaten);
  EXPECT_EQ(world.settings.GetInt(game::keys::HighScore), beaten ? run().currentScore : storedBest);
}

// None stored, one the run passes, one it does not reach.
INSTANTIATE_TEST_SUITE_P(StoredBests, NewBest, ::testing::Values(0, 2, 100000));

}  // namespace
