// The look's presentation components and colours: obstacles stand apart from every track
// colour, the ball's shadow shrinks and fades as the ball rises, the game-over screen
// celebrates only a best beaten in the run, and the scenes without a day/night switch show
// the stored look. None of it touches a stored value or the run.
#include "challenge_world.h"
#include "game_world.h"

#include "look/ball_look.h"
#include "look/game_over_look.h"
#include "look/stair_shine.h"
#include "replay/state_hash.h"
#include "scenes/challenge_scene.h"
#include "core/scene_index.h"
#include "core/palette.h"
#include "core/settings_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

using namespace skystep_test;
namespace paths = game::scenes::paths;

namespace {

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
// must stand out on the resting colour and every colour of it (the old red nearly vanished
// on the dark reds).
TEST(Look, ObstaclesStandApartFromEveryTrackColour) {
  std::vector<engine::Color32> track(game::kStairPalette.begin(), game::kStairPalette.end());
  track.push_back(game::palette::Stair);  // the resting colour, before any recolouring
  for (const engine::Color32 stair : track) {
    SCOPED_TRACE(testing::Message() << int(stair.r) << "," << int(stair.g) << "," << int(stair.b));
    EXPECT_GE(ColourDistance(game::palette::Obstacle, stair), 45.0);
  }
}

class LookRun : public GameTest {};

TEST_F(LookRun, TheShadowShrinksAndFadesWithHeightAndIsGoneBesideTheTrack) {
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
class NewBest : public LookRun, public ::testing::WithParamInterface<int> {};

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

// The switch shows the old sky over the new look for a moment; restoring the stored look
// when the menu first shows does not.
TEST_F(LookRun, TheDayNightSwitchCrossFadesFromTheOldSky) {
  world.settings.SetString(game::keys::EnvironmentMode, "Night");
  start();
  host.Step(5);
  auto& camera = *engine.FindByPath(paths::Camera)->GetComponent<engine::Camera>();
  ASSERT_EQ(camera.clearFlags, engine::ClearMode::Skybox);
  EXPECT_EQ(camera.veil.a, 0);  // restored, not switched

  ASSERT_TRUE(host.Click(paths::DayButton));
  ASSERT_EQ(camera.clearFlags, engine::ClearMode::SolidColor);
  const int first = camera.veil.a;
  EXPECT_GT(first, 150);
  EXPECT_NE(camera.veil.r, camera.backgroundColor.r);  // the night sky's colour, not the day's
  host.Step(10);
  EXPECT_LT(camera.veil.a, first);
  host.Step(40);
  EXPECT_EQ(camera.veil.a, 0);
  EXPECT_EQ(world.settings.GetString(game::keys::EnvironmentMode), "Morning");  // the rules' own write
}

// Play hides the menu at once (the rules); its picture rises and fades over the run for a
// moment, then nothing of it is drawn.
TEST_F(LookRun, TheMenuFadesAwayWhenPlayStarts) {
  start();
  EXPECT_TRUE(engine.uiAfterimage.empty());
  play();
  EXPECT_FALSE(engine.FindByPath(paths::StartScreen)->activeInHierarchy());
  host.Step(1);
  ASSERT_FALSE(engine.uiAfterimage.empty());
  auto title = [&]() -> const engine::RenderList::UiItem* {
    for (const auto& item : engine.uiAfterimage)
      if (item.text == "SKYSTEP") return &item;
    return nullptr;
  };
  ASSERT_NE(title(), nullptr);
  const engine::RenderList::UiItem first = *title();
  host.Step(6);
  ASSERT_NE(title(), nullptr);
  EXPECT_LT(title()->color.a, first.color.a);
  EXPECT_LT(title()->rect.y, first.rect.y);  // rising
  host.Step(20);
  EXPECT_TRUE(engine.uiAfterimage.empty());
}

}  // namespace

namespace {

// A diamond's glint only ever brightens it, before time zero too: a stair behind the start
// has a cycle below zero there, which must not darken its diamonds (nor glint all along).
TEST(StairShine, DiamondsGlintNowAndThenAndNeverDarken) {
  for (const float z : {-40.0f, 0.0f, 25.0f}) {
    SCOPED_TRACE("stair at z " + std::to_string(z));
    engine::MemorySettings settings;
    engine::Engine eng{engine::EngineServices{&settings}};
    engine::GameObject& stair = eng.CreateObject("Stair");
    stair.transform().setLocalPosition({0.0f, 0.0f, z});
    engine::GameObject& gem = eng.CreateObject("Diamond", &stair);
    auto& renderer = gem.AddComponent<engine::MeshRenderer>(engine::Shape::Gem, engine::Color32{80, 220, 255, 255});
    auto& shine = stair.AddComponent<game::StairShine>();
    shine.diamonds.push_back(&renderer);
    float brightest = 0.0f, darkest = 0.0f;
    int glinting = 0;
    constexpr int kFrames = 240;  // 4 s: two cycles and more
    for (int f = 0; f < kFrames; ++f) {
      eng.Frame(1.0f / 60.0f, engine::InputFrame{});
      brightest = std::max(brightest, renderer.drawGlow);
      darkest = std::min(darkest, renderer.drawGlow);
      glinting += renderer.drawGlow > 0.0f;
    }
    EXPECT_GE(darkest, 0.0f);
    EXPECT_GT(brightest, 0.5f * shine.def.glintStrength);
    EXPECT_LT(glinting, kFrames / 3);  // now and then, not all along
  }
}

}  // namespace

namespace {

namespace scenes = game::scenes;

engine::Camera& OnlyActiveCamera(engine::Engine& e) {
  std::vector<engine::Camera*> active;
  for (engine::Camera* c : e.cameras())
    if (c->isActiveAndEnabled()) active.push_back(c);
  EXPECT_EQ(active.size(), 1u);
  return *active.at(0);
}

// The scenes without a day/night switch show the look stored on the main menu from their
// first frame: "Night" exactly gives the sky box, anything else (or nothing) the scene's own
// solid sky. They read the choice and write nothing.
TEST(StoredLook, EverySceneWithoutASwitchShowsTheStoredLook) {
  struct SceneCase {
    int scene;
    engine::Color32 daySky;
  };
  const SceneCase sceneCases[] = {
      {scenes::kLevelMenuScene, game::palette::MenuBackdrop},
      {scenes::kCommonScene, scenes::ChallengeSceneOf<game::Mode::Common>().sky},
      {scenes::kReverseScene, scenes::ChallengeSceneOf<game::Mode::Reverse>().sky},
      {scenes::kUpsideDownScene, scenes::ChallengeSceneOf<game::Mode::UpsideDown>().sky},
      {scenes::kPerfectBounceScene, scenes::ChallengeSceneOf<game::Mode::PerfectBounce>().sky},
      {scenes::kSkinShopScene, game::palette::MenuBackdrop},
  };
  struct StoredCase {
    std::optional<std::string> stored;
    bool night;
  };
  const StoredCase storedCases[] = {{std::nullopt, false}, {"Morning", false}, {"Night", true}, {"night", false}};
  for (const SceneCase& s : sceneCases)
    for (const StoredCase& c : storedCases) {
      SCOPED_TRACE("scene " + std::to_string(s.scene) + ", stored " + c.stored.value_or("nothing"));
      HeadlessWorld w;
      game::RegisterGame(w.engine);
      if (c.stored) w.settings.SetString(game::keys::EnvironmentMode, *c.stored);
      const auto before = w.settings.Entries().size();
      w.host.Start(s.scene);
      w.host.Step(3);
      const engine::Camera& camera = OnlyActiveCamera(w.engine);
      EXPECT_EQ(camera.clearFlags, c.night ? engine::ClearMode::Skybox : engine::ClearMode::SolidColor);
      if (!c.night) {
        EXPECT_EQ(camera.backgroundColor, s.daySky);
      }
      EXPECT_EQ(w.settings.Entries().size(), before);
      EXPECT_EQ(w.settings.GetString(game::keys::EnvironmentMode), c.stored.value_or(""));
      // A challenge's score is light ringed in dark ink on the night sky, dark ringed in white by day.
      if (engine::GameObject* score = w.engine.FindByPath(scenes::challenge_paths::HudScore)) {
        const auto& label = *score->GetComponent<engine::Label>();
        EXPECT_EQ(label.color, c.night ? game::palette::TextLight : game::palette::TextDark);
        EXPECT_EQ(label.outline, c.night ? game::palette::TextOutline : game::palette::TextLight);
      }
    }
}

// The look is presentation only: the same climb under either look is the same run, object
// for object, in every challenge mode.
TEST(StoredLook, AChallengeRunIsTheSameRunUnderEitherLook) {
  for (game::Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    std::uint64_t hashes[2], wonAt[2];
    int scores[2];
    for (int night = 0; night < 2; ++night) {
      ChallengeWorld w;
      w.world.settings.SetString(game::keys::EnvironmentMode, night ? "Night" : "Morning");
      w.open(m, 3, game::ModePrefix(m) + std::string("3"));
      w.clearTrack();
      w.play();
      ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 120 * 60));
      hashes[night] = game::replay::StateHash(w.engine);
      wonAt[night] = w.engine.time().frameCount;
      scores[night] = w.mode->score();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(wonAt[0], wonAt[1]);
    EXPECT_EQ(scores[0], scores[1]);
  }
}

}  // namespace
