// The look's presentation components and colours: obstacles stand apart from every track
// colour, the ball's shadow shrinks and fades as the ball rises, the game-over screen
// celebrates only a best beaten in the run, and the scenes without a day/night switch show
// the stored look. None of it touches a stored value or the run.
#include "challenge_world.h"
#include "game_world.h"

#include "gameplay/stair_movement.h"
#include "look/ball_look.h"
#include "look/game_over_look.h"
#include "look/point_pop.h"
#include "look/shapes.h"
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

class LookRun : public GameTest {
 protected:
  // Plays (with a centre coin on each stair past the bare ones) until a pickup's label shows.
  const engine::TextMesh* firstShownLabel() {
    const engine::TextMesh* shown = nullptr;
    EXPECT_TRUE(host.RunUntil([&] {
      for (engine::GameObject* stair : run().stairContainer)
        for (engine::TextMesh* point : stair->GetComponent<game::StaireMovement>()->points)
          if (point->gameObject().activeInHierarchy()) shown = point;
      return shown != nullptr;
    }, 600));
    return shown;
  }
};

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

// The landing squash is deepest in the very frame the ball touches the stair (the frame the
// landing scores), flattens the ball about its foot (its bottom stays where the round ball's
// is), recovers on the way up, and the ball stretches only while moving fast: round at the
// top of a bounce.
TEST_F(LookRun, TheSquashPeaksAtTheTouchAboutTheFootAndRecoversOnTheWayUp) {
  engine.SetDrawsFrames(true);
  start();
  forceStairs([](int) { return StairPattern{}; });  // bare stairs: every landing scores
  play();
  auto& look = *ball().GetComponent<game::BallLook>();
  auto& drawn = *ball().GetComponent<engine::MeshRenderer>();
  const float deepest = 1.0f - look.def.squashDepth;
  int landings = 0, roundApexes = 0;
  float lastY = ball().transform().localPosition().y, lastRise = 0.0f;
  for (int frame = 0; frame < 600 && landings < 6; ++frame) {
    const int score = run().currentScore;
    host.Step(1);
    const float y = ball().transform().localPosition().y, rise = y - lastY;
    // The drawn ball's lowest point stays the round ball's, squashed or stretched.
    const engine::Vec4 foot = drawn.drawTransform * engine::Vec4(0.0f, -game::scenes::kBallRadius, 0.0f, 1.0f);
    EXPECT_NEAR(foot.y, -game::scenes::kBallRadius, 1e-4f) << "frame " << frame;
    if (run().currentScore > score) {
      ++landings;
      EXPECT_FLOAT_EQ(look.drawnHeight(), deepest) << "landing " << landings;
      // Then it recovers, frame by frame, as the ball rises.
      float last = look.drawnHeight();
      for (int after = 0; after < 3; ++after) {
        host.Step(1);
        EXPECT_GT(look.drawnHeight(), last) << "landing " << landings << ", frame " << after + 1 << " after it";
        last = look.drawnHeight();
      }
      lastY = ball().transform().localPosition().y;
      lastRise = 1.0f;
      continue;
    }
    EXPECT_GT(look.drawnHeight(), deepest + 0.01f) << "squashed away from a landing, frame " << frame;
    if (lastRise > 0.0f && rise <= 0.0f) {  // the top of a bounce: slow, so round
      ++roundApexes;
      EXPECT_NEAR(look.drawnHeight(), 1.0f, 0.02f) << "apex at frame " << frame;
    }
    lastY = y;
    lastRise = rise;
  }
  EXPECT_EQ(landings, 6);
  EXPECT_GE(roundApexes, 4);
}

// High in a bounce the landing ring already lies where the ball comes down: at every
// apex it is shown on a stair, and the next landing's touch is inside it.
TEST_F(LookRun, TheLandingRingLiesWhereTheBounceComesDown) {
  engine.SetDrawsFrames(true);
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  auto& look = *ball().GetComponent<game::BallLook>();
  int checked = 0;
  float lastY = ball().transform().position().y;
  bool rising = false;
  for (int frame = 0; frame < 1200 && checked < 5; ++frame) {
    host.Step(1);
    const float y = ball().transform().position().y;
    const bool apex = rising && y <= lastY;
    rising = y > lastY;
    lastY = y;
    if (!apex) continue;
    ASSERT_GT(look.marker->color.a, 100) << "apex at frame " << frame;
    const engine::Vec3 ring(look.marker->placement[3]);
    const int score = run().currentScore;
    ASSERT_TRUE(host.RunUntil([&] { return run().currentScore > score; }, 300));
    const engine::Vec3 touch = ball().transform().position();
    EXPECT_NEAR(touch.z, ring.z, 0.5f) << "landing " << checked;
    EXPECT_NEAR(touch.x, ring.x, 0.3f) << "landing " << checked;
    EXPECT_NEAR(touch.y - game::scenes::kBallRadius, ring.y, 0.7f) << "landing " << checked;
    ++checked;
    lastY = ball().transform().position().y;
    rising = false;
  }
  EXPECT_EQ(checked, 5);
}

// A pickup's "+N" shows bold and opaque where it was picked up, bigger for a moment, over a
// dark copy of itself drawn under it (so it reads on the stairs and both skies), and only
// fades in the last part of its time; its sparks are saturated and fly out from the coin.
TEST_F(LookRun, APickupsLabelIsOpaqueOverItsInkAndItsSparksAreBright) {
  engine.SetDrawsFrames(true);
  start();
  forceStairs([](int k) { return k >= 4 ? StairPattern{2, {}, {}} : StairPattern{}; });  // a centre coin on each stair
  play();
  const engine::TextMesh* shown = firstShownLabel();
  ASSERT_NE(shown, nullptr);
  auto& pop = *shown->gameObject().GetComponent<game::PointPop>();
  ASSERT_NE(pop.ink, nullptr);
  EXPECT_EQ(shown->color.a, 255);
  EXPECT_GT(shown->characterSize, 0.6f * 1.2f);  // popped up from its own 0.6
  EXPECT_EQ(pop.ink->text, shown->text);
  EXPECT_EQ(pop.ink->color.a, 255);
  EXPECT_LT(pop.ink->color.r + pop.ink->color.g + pop.ink->color.b, 255);  // dark ink
  engine::RenderList list;
  engine::BuildRenderList(engine, 1080, 1920, list);
  const auto at = [&](engine::Color32 c) {
    return std::find_if(list.texts.begin(), list.texts.end(), [&](const auto& t) { return t.text == shown->text && t.color.r == c.r; });
  };
  ASSERT_NE(at(pop.ink->color), list.texts.end());
  EXPECT_LT(at(pop.ink->color), at(shown->color));  // the ink goes first: under the label
  for (const engine::Decal* spark : pop.sparks) {
    const int hi = std::max({spark->color.r, spark->color.g, spark->color.b}), lo = std::min({spark->color.r, spark->color.g, spark->color.b});
    EXPECT_GT(hi - lo, 150);  // saturated, not cream
    EXPECT_GT(spark->color.a, 150);
  }
  host.Step(15);  // a quarter of a second: still opaque
  EXPECT_EQ(shown->color.a, 255);
  EXPECT_FLOAT_EQ(shown->characterSize, 0.6f);
}

// The ink and the sparks are only drawn: a run built where no frames are drawn makes none
// (a headless run builds its stairs again at every restart), and once frames are drawn a
// label's next showing makes them and pops as one built drawn does.
TEST_F(LookRun, ALabelBuiltWhereNoFramesAreDrawnMakesItsInkAndSparksOnceTheyAre) {
  start();  // the headless host draws nothing
  forceStairs([](int k) { return k >= 4 ? StairPattern{2, {}, {}} : StairPattern{}; });
  for (engine::GameObject* stair : run().stairContainer)
    for (engine::TextMesh* point : stair->GetComponent<game::StaireMovement>()->points) {
      const auto& pop = *point->gameObject().GetComponent<game::PointPop>();
      EXPECT_EQ(pop.ink, nullptr);
      EXPECT_TRUE(std::all_of(pop.sparks.begin(), pop.sparks.end(), [](auto* s) { return s == nullptr; }));
      EXPECT_EQ(point->gameObject().components().size(), 2u);  // the label and its pop
    }
  engine.SetDrawsFrames(true);
  play();
  const engine::TextMesh* shown = firstShownLabel();
  ASSERT_NE(shown, nullptr);
  const auto& pop = *shown->gameObject().GetComponent<game::PointPop>();
  ASSERT_NE(pop.ink, nullptr);
  EXPECT_EQ(pop.ink->text, shown->text);
  EXPECT_EQ(pop.ink->color.a, 255);
  EXPECT_FLOAT_EQ(pop.ink->characterSize, shown->characterSize);
  EXPECT_GT(shown->characterSize, 0.6f * 1.2f);  // popped up from its own 0.6
  for (const engine::Decal* spark : pop.sparks) {
    ASSERT_NE(spark, nullptr);
    EXPECT_GT(spark->color.a, 150);
  }
  host.Step(15);
  EXPECT_FLOAT_EQ(shown->characterSize, 0.6f);  // its own size kept, not the popped one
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

// The switch blends the old sky into the new look for a moment; restoring the stored look
// when the menu first shows does not.
TEST_F(LookRun, TheDayNightSwitchCrossFadesFromTheOldSky) {
  engine.SetDrawsFrames(true);
  world.settings.SetString(game::keys::EnvironmentMode, "Night");
  start();
  host.Step(5);
  auto& camera = *engine.FindByPath(paths::Camera)->GetComponent<engine::Camera>();
  ASSERT_EQ(camera.clearFlags, engine::ClearMode::Skybox);
  EXPECT_EQ(camera.previousSkyShare, 0.0f);  // restored, not switched

  ASSERT_TRUE(host.Click(paths::DayButton));
  ASSERT_EQ(camera.clearFlags, engine::ClearMode::SolidColor);
  const float first = camera.previousSkyShare;
  EXPECT_GT(first, 0.9f);
  host.Step(10);
  EXPECT_LT(camera.previousSkyShare, first);
  EXPECT_GT(camera.previousSkyShare, 0.0f);
  host.Step(40);
  EXPECT_EQ(camera.previousSkyShare, 0.0f);
  EXPECT_EQ(world.settings.GetString(game::keys::EnvironmentMode), "Morning");  // the rules' own write
}

// Play hides the menu at once (the rules); its picture rises and fades over the run for a
// moment, then nothing of it is drawn.
TEST_F(LookRun, TheMenuFadesAwayWhenPlayStarts) {
  engine.SetDrawsFrames(true);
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
    auto& renderer = gem.AddComponent<engine::MeshRenderer>(game::look::GemMesh(), engine::Color32{80, 220, 255, 255});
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

// Only the main scene reads the day/night choice: the level menu, the challenges and the
// skin shop show their own solid sky and dark-on-light or light-on-dark inks whatever is
// stored, and touch nothing in the store.
TEST(OwnLook, EverySceneWithoutASwitchShowsItsOwnLookWhateverIsStored) {
  struct SceneCase {
    int scene;
    engine::Color32 sky;
  };
  const SceneCase sceneCases[] = {
      {scenes::kLevelMenuScene, game::palette::MenuBackdrop},
      {scenes::kCommonScene, scenes::ChallengeSceneOf<game::Mode::Common>().sky},
      {scenes::kReverseScene, scenes::ChallengeSceneOf<game::Mode::Reverse>().sky},
      {scenes::kUpsideDownScene, scenes::ChallengeSceneOf<game::Mode::UpsideDown>().sky},
      {scenes::kPerfectBounceScene, scenes::ChallengeSceneOf<game::Mode::PerfectBounce>().sky},
      {scenes::kSkinShopScene, game::palette::MenuBackdrop},
  };
  const std::optional<std::string> storedCases[] = {std::nullopt, "Morning", "Night", "night"};
  for (const SceneCase& s : sceneCases)
    for (const auto& stored : storedCases) {
      SCOPED_TRACE("scene " + std::to_string(s.scene) + ", stored " + stored.value_or("nothing"));
      HeadlessWorld w;
      game::RegisterGame(w.engine);
      if (stored) w.settings.SetString(game::keys::EnvironmentMode, *stored);
      const auto before = w.settings.Entries().size();
      w.host.Start(s.scene);
      w.host.Step(3);
      const engine::Camera& camera = OnlyActiveCamera(w.engine);
      EXPECT_EQ(camera.clearFlags, engine::ClearMode::SolidColor);
      EXPECT_EQ(camera.backgroundColor, s.sky);
      EXPECT_EQ(w.settings.Entries().size(), before);
      EXPECT_EQ(w.settings.reads.count(game::keys::EnvironmentMode), 0u);
      EXPECT_EQ(w.settings.writes.count(game::keys::EnvironmentMode), stored ? 1u : 0u);  // the test's own
      // A challenge's score is dark ringed in white on its pastel sky.
      if (engine::GameObject* score = w.engine.FindByPath(scenes::challenge_paths::HudScore)) {
        const auto& label = *score->GetComponent<engine::Label>();
        EXPECT_EQ(label.color, game::palette::TextDark);
        EXPECT_EQ(label.outline, game::palette::TextLight);
      }
    }
}

// What the main menu stored changes nothing in a challenge: the same climb is the same run,
// object for object, in every challenge mode.
TEST(OwnLook, AChallengeRunIsTheSameRunWhateverLookIsStored) {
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
