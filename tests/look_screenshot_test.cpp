// The game's look on rendered pixels: on-sky text reads on both skies of the main scene and
// on the challenge scenes' skies, the challenges show their own sky, and the ball's
// shadow darkens the stair under the ball.
#include "challenge_world.h"
#include "game_world.h"
#include "gl_required.h"

#include "look/ball_look.h"
#include "core/palette.h"
#include "core/settings_keys.h"
#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <array>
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


// Renders `frames` more frames and keeps the last one's pixels.
platform::sdl::OffscreenResult Render(engine::Engine& engine, int frames, Pixels& out) {
  platform::sdl::FrameHook size = [](engine::Engine&, engine::InputFrame& in) {
    in.screenWidth = kW;
    in.screenHeight = kH;
  };
  return platform::sdl::RenderFramesOffscreen(engine, frames, kW, kH, size, out.rgba);
}

// Pixels inside the label's rectangle that stand out at least 4.5:1 from what lies beside
// the rectangle on the same row (the night sky is a gradient, so row by row).
int LegiblePixels(engine::Engine& engine, const Pixels& img, const char* path) {
  const engine::Vec4 r = engine.ui().ScreenRect(*engine.FindByPath(path));
  const int x0 = std::max(1, static_cast<int>(r.x)), x1 = std::min(kW - 1, static_cast<int>(r.x + r.z));
  int count = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kH, static_cast<int>(r.y + r.w)); ++y) {
    const std::uint8_t* beside = img.at(x0 - 1, y);
    for (int x = x0; x < x1; ++x)
      if (Contrast(img.at(x, y), beside) >= 4.5) ++count;
  }
  return count;
}

class LookPixels : public GameTest {
 protected:
  // Every frame counts towards the look drawn at the end (the shadow follows the ball).
  LookPixels() { engine.SetDrawsFrames(true); }
  platform::sdl::OffscreenResult render(int frames, Pixels& out) { return Render(engine, frames, out); }
  int legiblePixels(const Pixels& img, const char* path) { return LegiblePixels(engine, img, path); }
  void clickAndSettle(const char* path) {
    ASSERT_TRUE(host.Click(path));
    host.Step(2);
  }
};

// White letters on the peach day sky measure about 1.25:1; the ink round them makes the
// title and the score read on both skies.
class OnSkyText : public LookPixels, public ::testing::WithParamInterface<bool> {};

TEST_P(OnSkyText, StandsOutFromTheSky) {
  start();
  if (GetParam()) clickAndSettle(paths::NightButton);
  Pixels menu;
  const auto rendered = render(2, menu);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  EXPECT_GT(legiblePixels(menu, paths::MenuTitle), 400);

  play();
  host.Step(30);
  Pixels run;
  ASSERT_EQ(render(1, run), platform::sdl::OffscreenResult::Rendered);
  ASSERT_TRUE(engine.FindByPath(paths::Hud)->activeInHierarchy());
  EXPECT_GT(legiblePixels(run, paths::HudScore), 150);
}

INSTANTIATE_TEST_SUITE_P(Looks, OnSkyText, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Night" : "Day"; });

namespace cp = game::scenes::challenge_paths;
using game::Mode;

// Where a challenge's text is read: the start screen's card, the run's score over the
// sky, and that score under the dim of the banner at the end.
enum class Moment { StartScreen, InPlay, Banner };

struct ChallengeTextCase {
  const char* name;
  Mode mode;
  Moment moment;
  const char* path;
  int legible;  // at least this many pixels of the label stand out 4.5:1
};

class ChallengeText : public ::testing::TestWithParam<ChallengeTextCase> {};

TEST_P(ChallengeText, StandsOutFromWhatLiesBehindIt) {
  const ChallengeTextCase& c = GetParam();
  ChallengeWorld w;
  w.engine.SetDrawsFrames(true);  // the banner's look as drawn
  w.open(c.mode, 1, game::ModePrefix(c.mode) + std::string("1"));
  if (c.moment != Moment::StartScreen) {
    w.clearTrack();
    w.play();
    w.host.Step(40);
  }
  if (c.moment == Moment::Banner) {
    ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 120 * 60));
    w.host.Step(30);  // the banner has popped to full size
  }
  ASSERT_TRUE(w.active(c.path));
  Pixels img;
  const auto rendered = Render(w.engine, 1, img);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  EXPECT_GE(LegiblePixels(w.engine, img, c.path), c.legible);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ChallengeText,
    ::testing::Values(ChallengeTextCase{"Title", Mode::Common, Moment::StartScreen, cp::Title, 2000},
                      ChallengeTextCase{"Score", Mode::Common, Moment::InPlay, cp::HudScore, 700},
                      // Upside down the score lies over the stairs.
                      ChallengeTextCase{"UpsideDownScore", Mode::UpsideDown, Moment::InPlay, cp::HudScore, 1000},
                      // The banner's dim lies over the score too (once it read nowhere under it).
                      ChallengeTextCase{"ScoreUnderTheBanner", Mode::Common, Moment::Banner, cp::HudScore, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// The sky above a challenge's staircase is the challenge's own (Reverse's pale blue, apart
// from the main scene's peach) whichever look the main menu stored.
class ChallengeSky : public ::testing::TestWithParam<bool> {};

TEST_P(ChallengeSky, IsTheChallengesOwnSkyWhateverIsStored) {
  constexpr int kX = kW / 2, kY = 3;  // above the score, clear of every button
  ChallengeWorld w;
  w.world.settings.SetString(game::keys::EnvironmentMode, GetParam() ? "Night" : "Morning");
  w.open(Mode::Reverse, 1, "Reverse1");
  Pixels challenge;
  const auto rendered = Render(w.engine, 1, challenge);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  const std::uint8_t* got = challenge.at(kX, kY);
  const engine::Color32 sky = game::scenes::ChallengeSceneOf<Mode::Reverse>().sky;
  const std::uint8_t want[3] = {sky.r, sky.g, sky.b};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(Looks, ChallengeSky, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Night" : "Day"; });

// A won level and a failed one end on banners that look apart: a warm golden card with the
// level's crown popping in on its top edge for a win, a cool slate card and no crown for a
// failure. Both are read off the rendered pixels once the banner has popped.
struct BannerPixels {
  std::array<int, 3> card;     // the card, beside the text
  std::array<int, 3> onTop;    // just above the card's top edge, where the crown sits
  bool rendered = false;
};

BannerPixels RenderBanner(bool win) {
  BannerPixels out;
  ChallengeWorld w;
  w.engine.SetDrawsFrames(true);
  w.open(Mode::Common, 1, "Common1");
  if (win) w.clearTrack();
  w.play();
  if (!win) {
    w.host.Step(10);
    w.host.Drag({0, 1700}, {1080, 1700}, 10);  // steered out of sight
  }
  EXPECT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 120 * 60));
  w.host.Step(40);
  EXPECT_EQ(w.banner(), win ? "YOU ARE WINNER !!" : "CHALLENGE FAILED !!");
  Pixels img;
  const auto rendered = Render(w.engine, 1, img);
  if (rendered == platform::sdl::OffscreenResult::NoContext) return out;
  EXPECT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  const engine::Vec4 r = w.engine.ui().ScreenRect(*w.engine.FindByPath(cp::Result + std::string("/Card")));
  auto rgb = [&](int x, int y) {
    const std::uint8_t* p = img.at(std::clamp(x, 0, kW - 1), std::clamp(y, 0, kH - 1));
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  out.card = rgb(static_cast<int>(r.x + 30), static_cast<int>(r.y + r.w / 2));
  out.onTop = rgb(static_cast<int>(r.x + r.z / 2), static_cast<int>(r.y) - 12);
  out.rendered = true;
  return out;
}

TEST(BannerPixelsTest, AWinLooksWarmAndCrownedAndAFailureCalmAndCool) {
  const BannerPixels won = RenderBanner(true);
  if (!won.rendered) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  const BannerPixels failed = RenderBanner(false);
  ASSERT_TRUE(failed.rendered);
  auto text = [](const std::array<int, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
  };
  int apart = 0;
  for (int i = 0; i < 3; ++i) apart += std::abs(won.card[i] - failed.card[i]);
  EXPECT_GT(apart, 150) << "won card " << text(won.card) << ", failed card " << text(failed.card);
  EXPECT_GT(won.card[0] - won.card[2], 100) << "a win's card is warm: " << text(won.card);
  EXPECT_GT(failed.card[2] - failed.card[0], 20) << "a failure's card is cool: " << text(failed.card);
  EXPECT_LT(failed.card[0] + failed.card[1] + failed.card[2], 3 * 160) << "and calm, not bright: " << text(failed.card);
  // The crown's gold on the card's edge for a win; the sky behind the failed banner.
  EXPECT_GT(won.onTop[0] - won.onTop[2], 120) << "crown " << text(won.onTop);
  EXPECT_LT(failed.onTop[0] - failed.onTop[2], 100) << "no crown " << text(failed.onTop);
}

TEST_F(LookPixels, TheBallsShadowDarkensTheStairUnderTheBall) {
  start();
  play();
  auto& look = *ball().GetComponent<game::BallLook>();
  // Low over a stair, where the shadow is at its darkest.
  ASSERT_TRUE(host.RunUntil([&] { return look.shadow->color.a > 140; }, 600));
  Pixels img;
  const auto rendered = render(1, img);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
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

// Every frame of the day/night cross-fade lies between the two looks, pixel by pixel: none
// is lighter or greyer than both (a flat veil of the old sky over the new scene lights the
// stairs up milky). The scene is held still (time scale 0; the fade runs on unscaled time)
// and the UI hidden, so the three pictures differ only by the look.
TEST_F(LookPixels, TheDayNightCrossFadeNeverLeavesTheTwoLooks) {
  start();
  engine.FindByPath(paths::Canvas)->SetActive(false);
  engine.SetTimeScale(0.0f);
  auto& camera = *engine.FindByPath(paths::Camera)->GetComponent<engine::Camera>();
  Pixels day;
  const auto rendered = render(3, day);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  ASSERT_EQ(camera.clearFlags, engine::ClearMode::SolidColor);

  camera.clearFlags = engine::ClearMode::Skybox;  // what the night button sets
  std::vector<Pixels> fade;
  for (int i = 0; i < 9; ++i) ASSERT_EQ(render(3, fade.emplace_back()), platform::sdl::OffscreenResult::Rendered);
  Pixels night;
  ASSERT_EQ(render(30, night), platform::sdl::OffscreenResult::Rendered);

  int differing = 0;  // pixels where the two looks differ clearly
  for (std::size_t i = 0; i < day.rgba.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(day.rgba[i + c] - night.rgba[i + c]) > 40) {
        ++differing;
        break;
      }
  ASSERT_GT(differing, kW * kH / 2);
  constexpr int kSlack = 3;  // rounding of the 8-bit targets
  for (std::size_t f = 0; f < fade.size(); ++f) {
    int outside = 0;
    for (std::size_t i = 0; i < day.rgba.size(); i += 4)
      for (std::size_t c = 0; c < 3; ++c) {
        const int d = day.rgba[i + c], n = night.rgba[i + c], v = fade[f].rgba[i + c];
        if (v > std::max(d, n) + kSlack || v < std::min(d, n) - kSlack) {
          ++outside;
          break;
        }
      }
    EXPECT_LE(outside, kW * kH / 1000) << "frame " << 3 * (f + 1) << " of the fade";
  }
}

}  // namespace
