// Renders a run offscreen and checks pixels that must hold: the sky at the top, a stair's
// colour where the nearest stair projects, the ball where it projects, and text in the
// score label.
#include "game_world.h"
#include "gl_required.h"
#include "skystep_process.h"
#include "temp_dir.h"

#include "core/palette.h"
#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace skystep_test;

namespace {

struct Image {
  int w, h;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

TEST_F(GameTest, TheRenderedRunShowsSkyStairBallAndScore) {
  start();
  constexpr int kW = 540, kH = 960;
  int frame = 0;
  platform::sdl::FrameHook pressPlay = [&](engine::Engine& e, engine::InputFrame& in) {
    in.screenWidth = kW;
    in.screenHeight = kH;
    ++frame;
    if (frame == 2 || frame == 3) {  // a tap on the play button, through the input path
      const engine::Vec4 r = e.ui().ScreenRect(*e.FindByPath(game::scenes::paths::PlayButton));
      in.pointerPosition = {r.x + r.z / 2, r.y + r.w / 2};
      in.pointerHeld = frame == 2;
    }
  };
  Image img{kW, kH, {}};
  const auto rendered = platform::sdl::RenderFramesOffscreen(engine, 45, kW, kH, pressPlay, img.rgba);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context on this machine");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(kW * kH * 4));
  ASSERT_TRUE(engine.FindByPath(game::scenes::paths::Hud)->activeInHierarchy());

  // The day look's solid sky at the top centre.
  const std::uint8_t* sky = img.at(kW / 2, 4);
  EXPECT_NEAR(sky[0], game::palette::DaySky.r, 12);
  EXPECT_NEAR(sky[1], game::palette::DaySky.g, 12);
  EXPECT_NEAR(sky[2], game::palette::DaySky.b, 12);

  auto* camera = engine.FindByPath(game::scenes::paths::Camera)->GetComponent<engine::Camera>();
  // The nearest stair ahead of the camera: the centre of its front face, lit purple-blue.
  const float camZ = camera->transform().position().z;
  engine::GameObject* nearest = nullptr;
  for (auto* s : run().stairContainer)
    if (s->transform().position().z > camZ + 10 && (!nearest || s->transform().position().z < nearest->transform().position().z))
      nearest = s;
  ASSERT_NE(nearest, nullptr);
  const engine::Vec3 face = nearest->transform().position() + engine::Vec3(1.5f, 0.0f, -0.89f);
  const engine::Vec3 sp = camera->WorldToScreenPoint(face, kW, kH);
  ASSERT_TRUE(sp.x >= 0 && sp.x < kW && sp.y >= 0 && sp.y < kH);
  const std::uint8_t* stair = img.at(static_cast<int>(sp.x), static_cast<int>(sp.y));
  EXPECT_GT(stair[2], stair[1] + 40) << "stair pixel " << int(stair[0]) << "," << int(stair[1]) << "," << int(stair[2]);
  EXPECT_GT(stair[2], stair[0]);

  // The ball: a light pixel where its centre projects.
  const engine::Vec3 bp = camera->WorldToScreenPoint(ball().transform().position(), kW, kH);
  ASSERT_TRUE(bp.x >= 0 && bp.x < kW && bp.y >= 0 && bp.y < kH);
  const std::uint8_t* b = img.at(static_cast<int>(bp.x), static_cast<int>(bp.y));
  EXPECT_GT(b[0] + b[1] + b[2], 3 * 150) << "ball pixel " << int(b[0]) << "," << int(b[1]) << "," << int(b[2]);

  // White text pixels inside the score label (the sky around it is warmer, less blue).
  const engine::Vec4 r = engine.ui().ScreenRect(*engine.FindByPath(game::scenes::paths::HudScore));
  int textPixels = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(kH, int(r.y + r.w)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(kW, int(r.x + r.z)); ++x)
      if (img.at(x, y)[2] > 245 && img.at(x, y)[1] > 245) ++textPixels;
  EXPECT_GT(textPixels, 100);
}

// Two benchmark launches render the same game: with no seed given it plays a fixed one, and
// the line it prints names the seed played.
TEST(RenderBenchmarkTest, PlaysAFixedSeedUnlessGivenOneAndPrintsIt) {
  const struct {
    std::vector<std::string> seedArgs;
    std::uint64_t seed;
  } cases[] = {{{}, 1}, {{"--seed", "7"}, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const TempDir home;
    std::vector<std::string> args{"--benchmark-render", "--frames", "3", "--size", "90x160"};
    args.insert(args.end(), c.seedArgs.begin(), c.seedArgs.end());
    const ProcessResult r = RunSkystep(args, {{"XDG_DATA_HOME", home.path().string()}});
    if (r.exitCode != 0 && r.err.find("no GL context") != std::string::npos) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context: " << r.err);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json line = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(line.is_object()) << r.out;
    EXPECT_EQ(line.value("seed", std::uint64_t{0}), c.seed) << r.out;
  }
}

}  // namespace
