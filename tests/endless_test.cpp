// The endless mode played through the headless host, with seeds and forced stair contents
// standing in for luck.
#include "game_world.h"

#include "scenes/palette.h"
#include "screens/sound_manager.h"

#include <gtest/gtest.h>

using namespace skystep_test;
using game::scenes::paths::PlayButton;

namespace {

int activeCount(const std::vector<engine::GameObject*>& objs) {
  int n = 0;
  for (auto* o : objs) n += o->activeSelf();
  return n;
}

TEST_F(GameTest, FreshStartBuildsTheRingAndWaits) {
  start();
  auto& ring = run().stairContainer;
  ASSERT_EQ(ring.size(), 15u);
  for (int k = 0; k < 15; ++k) {
    EXPECT_LT(glm::distance(ring[k]->transform().position(), engine::Vec3(0, 0.7f * k, 2.0f * k)), 1e-4f) << k;
    auto* s = ring[k]->GetComponent<game::StaireMovement>();
    const int coins = activeCount(s->coinCont), diamonds = activeCount(s->diamondCont);
    const int obstacles = activeCount(s->obstacleCont);
    if (k <= 3) {
      EXPECT_EQ(coins + diamonds + obstacles, 0) << "stair " << k << " starts bare";
      continue;
    }
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(diamonds, 1);
    EXPECT_GE(obstacles, 1);
    EXPECT_LE(obstacles, 2);  // the lowest tier
    for (int lane = 0; lane < 5; ++lane) {
      if (s->obstacleCont[lane]->activeSelf()) {
        EXPECT_FALSE(s->coinCont[lane]->activeSelf() || s->diamondCont[lane]->activeSelf());
      }
    }
  }
  EXPECT_EQ(run().numberOfGems, 250);
  EXPECT_EQ(run().highScore, 0);
  EXPECT_EQ(ball().GetComponent<engine::MeshRenderer>()->effectiveMaterial().mainTexture, "Skin_Default");
  EXPECT_EQ(ball().transform().position(), engine::Vec3(0, 5, 6));
  EXPECT_EQ(run().playerParent->transform().position(), engine::Vec3(0, 2.8f, 6));
  host.Step(120);  // nothing moves before play
  EXPECT_EQ(ball().transform().position(), engine::Vec3(0, 5, 6));
  EXPECT_EQ(engine.FindByPath(game::scenes::paths::Camera)->transform().position(), engine::Vec3(0, 8, -3));
}

TEST_F(GameTest, StoredKeysDressAndFundTheRun) {
  world.settings.SetInt("Gems", 7);
  world.settings.SetInt("HighScore", 41);
  world.settings.SetString("BallTextureName", "Skin_Tennis");
  start();
  EXPECT_EQ(run().numberOfGems, 7);
  EXPECT_EQ(run().highScore, 41);
  EXPECT_EQ(ball().GetComponent<engine::MeshRenderer>()->effectiveMaterial().mainTexture, "Skin_Tennis");
}

TEST_F(GameTest, AnUnknownSkinNameFallsBackToTheDefault) {
  world.settings.SetString("BallTextureName", "NoSuchSkin");
  start();
  EXPECT_EQ(ball().GetComponent<engine::MeshRenderer>()->effectiveMaterial().mainTexture, "Skin_Default");
}

// Re-enables one stair at a given score and reports what it drew.
struct Draw {
  int obstacles, diamonds, coins;
  float timeScale;
  bool lane0Blocked;
};
Draw redraw(game::GameController& run, engine::GameObject& stair, int score) {
  run.currentScore = score;
  stair.SetActive(false);
  stair.SetActive(true);
  auto* s = stair.GetComponent<game::StaireMovement>();
  return {activeCount(s->obstacleCont), activeCount(s->diamondCont), activeCount(s->coinCont),
          stair.engine().time().timeScale, s->obstacleCont[0]->activeSelf()};
}

TEST_F(GameTest, TiersSetObstacleCountsAndSpeed) {
  start();
  struct Case {
    int score, minObstacles, maxObstacles;
    float timeScale;
  };
  for (Case c : {Case{30, 1, 2, 1.0f}, Case{31, 1, 3, 1.2f}, Case{40, 1, 3, 1.2f}, Case{41, 1, 4, 1.4f}}) {
    engine.time().timeScale = 1.0f;
    int seenMax = 0;
    for (int i = 0; i < 200; ++i) {
      Draw d = redraw(run(), *run().stairContainer[10], c.score);
      EXPECT_EQ(d.coins, 1);
      EXPECT_GE(d.obstacles, c.minObstacles);
      EXPECT_LE(d.obstacles, c.maxObstacles);
      EXPECT_FLOAT_EQ(d.timeScale, c.timeScale) << "score " << c.score;
      // Four obstacles come without a diamond and keep lane 0 free (repeated lanes may
      // show fewer than four).
      if (d.diamonds == 0) EXPECT_TRUE(c.score >= 41 && !d.lane0Blocked);
      else EXPECT_EQ(d.diamonds, 1);
      seenMax = std::max(seenMax, d.obstacles);
    }
    EXPECT_EQ(seenMax, c.maxObstacles) << "score " << c.score;  // 200 draws reach the top count
  }
}

TEST_F(GameTest, AnObstacleDrawNeverRepeatsTheLaneDrawnLast) {
  start();
  auto& stair = *run().stairContainer[9];
  auto* s = stair.GetComponent<game::StaireMovement>();
  for (int i = 0; i < 300; ++i) {
    const int previous = s->temporaryIndex;
    redraw(run(), stair, 0);
    if (activeCount(s->obstacleCont) == 1) {
      EXPECT_FALSE(s->obstacleCont[previous]->activeSelf());
    }
  }
}

// The combo at any frame rate: however long a frame, the coin above a stair is met before
// the stair itself.
class ComboTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ComboTest, CoinCombosRiseAndEmptyBouncesReset) {
  HeadlessWorld w(HeadlessWorld::FastAds(), platform::headless::HostOptions{1.0f / static_cast<float>(GetParam())});
  game::RegisterGame(w.engine);
  w.host.Start(game::scenes::kMainScene);
  w.host.Step(2);
  // Stair k is reached on landing k - 2; lane 2 is the centre, where the ball stays.
  std::map<engine::GameObject*, int> forced;
  auto& ring = game::GameController::_instance->stairContainer;
  auto force = [&] {
    for (engine::GameObject* stair : ring) {
      const int k = static_cast<int>(std::lround(stair->transform().position().z / 2.0f));
      if (forced[stair] == k + 1) continue;
      forced[stair] = k + 1;
      auto* steps = stair->GetComponent<game::StaireMovement>();
      const bool coin = (k >= 4 && k <= 8) || k == 10;
      for (int lane = 0; lane < 5; ++lane) {
        steps->coinCont[lane]->SetActive(coin && lane == 2);
        steps->diamondCont[lane]->SetActive(false);
        steps->obstacleCont[lane]->SetActive(false);
      }
    }
  };
  w.engine.onFrameEnd = force;
  force();
  ASSERT_TRUE(w.host.Click(PlayButton));
  auto* run = game::GameController::_instance;
  std::vector<int> deltas;
  int lastScore = 0;
  float top = 28.0f;
  w.host.RunUntil(
      [&] {
        float t = 0;
        for (auto* st : ring) t = std::max(t, st->transform().position().z);
        if (t > top + 0.5f) {
          top = t;
          deltas.push_back(run->currentScore - lastScore);
          lastScore = run->currentScore;
        }
        return deltas.size() >= 8;
      },
      20 * GetParam());
  EXPECT_EQ(deltas, (std::vector<int>{1, 2, 3, 4, 5, 5, 1, 2})) << GetParam() << " fps";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ComboTest, ::testing::Values(20, 60, 144));

TEST_F(GameTest, ADiamondScoresTwoAddsOneGemAndKeepsTheStreak) {
  start();
  forceStairs([](int k) {
    StairPattern p;
    if (k == 4 || k == 6) p.coin = 2;
    if (k == 5) p.diamond = 2;
    return p;
  });
  play();
  const std::vector<int> scores = scoresPerLanding(4);
  EXPECT_EQ(scores, (std::vector<int>{1, 3, 5, 8}));  // +1, coin +2, diamond +2, coin +3
  EXPECT_EQ(run().numberOfGems, 251);
  EXPECT_EQ(world.settings.GetInt("Gems"), 251);
}

TEST_F(GameTest, RecyclingKeepsTheRingInvariantAndWrapsItsIndices) {
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  scoresPerLanding(15);
  EXPECT_EQ(rules().firstIndex, 0);
  EXPECT_EQ(rules().lastIndex, 14);
  auto& ring = run().stairContainer;
  for (int step = 1; step < 15; ++step) {
    const engine::Vec3 a = ring[(rules().firstIndex + step - 1) % 15]->transform().position();
    const engine::Vec3 b = ring[(rules().firstIndex + step) % 15]->transform().position();
    EXPECT_NEAR(b.y - a.y, 0.7f, 1e-3f);
    EXPECT_NEAR(b.z - a.z, 2.0f, 1e-3f);
    EXPECT_EQ(b.x, a.x);
  }
  EXPECT_EQ(run().currentScore, 15);
}

TEST_F(GameTest, FourthCoinRecoloursTheTrackUntilThePaletteRunsOut) {
  start();
  // Four coins, then an empty landing that re-arms the colouring, eleven times over.
  forceStairs([](int k) {
    StairPattern p;
    if (k >= 4 && (k - 4) % 5 != 4) p.coin = 2;
    return p;
  });
  play();
  scoresPerLanding(5);  // the first landing is bare; then four coins
  host.Step(60);
  EXPECT_EQ(rules().num, 1);
  EXPECT_EQ(run().stairContainer[14]->GetComponent<engine::MeshRenderer>()->effectiveMaterial().color,
            game::kStairPalette[0]);
  scoresPerLanding(52);
  host.Step(60);
  EXPECT_EQ(rules().num, 10);  // the eleventh recolouring changed nothing
  for (auto* stair : run().stairContainer)
    EXPECT_EQ(stair->GetComponent<engine::MeshRenderer>()->effectiveMaterial().color, game::kStairPalette[9]);
}

TEST_F(GameTest, TheBestScoreIsStoredAsItGrowsAndNeverLowered) {
  world.settings.SetInt("HighScore", 3);
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  scoresPerLanding(2);
  EXPECT_EQ(world.settings.GetInt("HighScore"), 3);  // equal: nothing written, nothing lowered
  scoresPerLanding(2);
  EXPECT_EQ(world.settings.GetInt("HighScore"), 4);
  EXPECT_EQ(run().highScore, 4);
}

TEST_F(GameTest, AnObstacleEndsTheRunAndEscapeOpensTheQuitPopup) {
  start();
  forceStairs([](int k) { return k == 5 ? StairPattern{{}, {}, 2} : StairPattern{}; });
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  auto* popup = engine.FindByPath(game::scenes::paths::QuitPopup);
  EXPECT_TRUE(popup->activeSelf());  // on the start screen
  ASSERT_TRUE(host.Click(game::scenes::paths::QuitNo));
  EXPECT_FALSE(popup->activeSelf());
  play();
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  EXPECT_FALSE(popup->activeSelf());  // not during play
  ASSERT_TRUE(host.RunUntil([&] { return !ball().activeSelf(); }, 1000));
  EXPECT_TRUE(run().IsGameRunning);
  EXPECT_EQ(run().currentScore, 2);  // two landings before the obstacle
  EXPECT_TRUE(engine.FindByPath(game::scenes::paths::GameOver)->activeSelf());
  EXPECT_FALSE(engine.FindByPath(game::scenes::paths::Hud)->activeSelf());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  EXPECT_TRUE(popup->activeSelf());  // open again after an obstacle end
}

TEST_F(GameTest, SteeringOutOfViewEndsTheRunWithoutTheQuitPopup) {
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  host.Step(30);
  host.Drag({100, 1500}, {1000, 1500}, 10);  // ~8.3 units to the right: off the track and out of view
  ASSERT_TRUE(host.RunUntil([&] { return !ball().activeSelf(); }, 300));
  EXPECT_FALSE(run().IsGameRunning);
  EXPECT_TRUE(engine.FindByPath(game::scenes::paths::GameOver)->activeSelf());
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  EXPECT_FALSE(engine.FindByPath(game::scenes::paths::QuitPopup)->activeSelf());
}

class SteeringTest : public GameTest {};

// A camera that sees the whole world, so a ball steered far keeps the run going.
void widenView(engine::Engine& e) {
  e.FindByPath(game::scenes::paths::Camera)->GetComponent<engine::Camera>()->fieldOfView = 176.0f;
}

TEST_F(SteeringTest, DragsMoveTheBallByTheirShareOfTheScreenWidth) {
  struct Case {
    int width;
    float fromShare, toShare, expected;
  };
  for (Case c : {Case{1080, 0.0f, 1.0f, 10.0f}, Case{720, 0.0f, 1.0f, 10.0f}, Case{1081, 0.25f, 0.5f, 2.5f},
                 Case{1080, 0.5f, 0.5f, 0.0f}, Case{1080, 0.75f, 0.0f, -7.5f}}) {
    HeadlessWorld w(HeadlessWorld::FastAds(), platform::headless::HostOptions{1.0f / 60, c.width, c.width * 16 / 9});
    game::RegisterGame(w.engine);
    w.host.Start(game::scenes::kMainScene);
    w.host.Step(2);
    widenView(w.engine);
    ASSERT_TRUE(w.host.Click(PlayButton));
    w.host.Step(10);
    auto* bounce = game::GameController::_instance->player->GetComponent<game::BallScriptTest>();
    const float before = bounce->temp_move_vector.x;
    const float y = static_cast<float>(c.width);
    w.host.Drag({c.fromShare * c.width, y}, {c.toShare * c.width, y}, 6);
    EXPECT_NEAR(bounce->temp_move_vector.x - before, c.expected, 1e-3f) << "width " << c.width;
  }
}

TEST_F(SteeringTest, PressingOrHoldingStillMovesNothingAndXIsNeverClamped) {
  start();
  widenView(engine);
  play();
  host.Step(5);
  auto* bounce = ball().GetComponent<game::BallScriptTest>();
  host.PointerDown(900, 1000);
  host.Step(20);
  EXPECT_EQ(bounce->temp_move_vector.x, 0.0f);
  host.PointerUp();
  host.Step(1);
  host.PointerDown(0, 1000);  // lifting and pressing elsewhere causes no jump
  host.Step(1);
  EXPECT_EQ(bounce->temp_move_vector.x, 0.0f);
  host.PointerUp();
  for (int i = 0; i < 3; ++i) host.Drag({0, 1000}, {1080, 1000}, 2);
  EXPECT_NEAR(bounce->temp_move_vector.x, 30.0f, 1e-3f);
}

TEST_F(GameTest, CarrierStepsLastHalfAScaledSecondAndNeverOvershoot) {
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  host.Step(1);
  auto* carrier = game::BallParentScriptTest::ballParentScriptTestObj;
  ASSERT_TRUE(carrier->isActiveAndEnabled());
  const engine::Vec3 target = carrier->end_pos;
  engine.time().maxDeltaTime = 5.0f;
  engine.Frame(2.0f, engine::InputFrame{});  // a frame four steps long completes one step
  EXPECT_EQ(carrier->start_pos, target);
  EXPECT_EQ(carrier->end_pos, target + engine::Vec3(0, 0.35f, 1.0f));
  engine.time().maxDeltaTime = 1.0f / 3;
  // 30 frames of 1/60 s make one step at time scale 1, 25 at 1.2.
  for (float scale : {1.0f, 1.2f}) {
    engine.time().timeScale = scale;
    const engine::Vec3 from = carrier->end_pos;
    int frames = 0;
    while (carrier->start_pos != from && frames < 100) {
      host.Step(1);
      ++frames;
    }
    const engine::Vec3 next = carrier->end_pos;
    frames = 0;
    while (carrier->start_pos != next && frames < 100) {
      host.Step(1);
      ++frames;
    }
    EXPECT_NEAR(frames, 30.0f / scale, 1.0f) << "time scale " << scale;
  }
}

TEST_F(GameTest, TheCameraFollowsTheCarrierOnlyOncePlayStarts) {
  start();
  auto* camera = engine.FindByPath(game::scenes::paths::Camera);
  host.Step(60);
  EXPECT_EQ(camera->transform().position(), engine::Vec3(0, 8, -3));
  forceStairs([](int) { return StairPattern{}; });
  play();
  for (int i = 0; i < 200; ++i) {
    host.Step(1);
    if (i % 2) continue;  // the follow runs on physics steps; frames in between may lag one step
    const engine::Vec3 c = camera->transform().position();
    const engine::Vec3 p = run().playerParent->transform().position();
    EXPECT_NEAR(p.y + 5.2f - c.y, 0.0f, 0.2f);
    EXPECT_NEAR(p.z - 9.0f - c.z, 0.0f, 0.4f);
    EXPECT_EQ(c.x, 0.0f);
  }
}

TEST_F(GameTest, TheBurstPushesDynamicDebrisButNotKinematicBodies) {
  start();
  engine::GameObject& kinematic = engine.CreateObject("Kinematic");
  kinematic.transform().setLocalPosition({1, 0, 0});
  kinematic.AddComponent<engine::BoxCollider>();
  kinematic.AddComponent<engine::Rigidbody>().isKinematic = true;
  engine::GameObject& burst = engine.Instantiate(game::scenes::SmokeTemplate<game::Mode::Endless>(), engine::Vec3(0, 0, 0));
  std::vector<engine::Rigidbody*> debris;
  burst.GetComponentsInChildren(debris);
  ASSERT_FALSE(debris.empty());
  host.Step(3);
  for (auto* body : debris) {
    const engine::Vec3 out = body->transform().localPosition();
    EXPECT_GT(glm::length(body->velocity), 0.5f);
    EXPECT_GT(glm::dot(body->velocity, glm::normalize(out + engine::Vec3(0, 3, 0))), 0.0f);
  }
  EXPECT_EQ(kinematic.transform().position(), engine::Vec3(1, 0, 0));
}

TEST_F(GameTest, TheSoundManagerPlaysTheFirstMatchAndIgnoresUnknownNames) {
  start();
  auto* sounds = game::SoundManager::_instance;
  ASSERT_NE(sounds, nullptr);
  sounds->soundList.insert(sounds->soundList.begin(), game::SoundProperty{"Twice", engine.assets().FindClip("GameOver"), true});
  sounds->soundList.push_back(game::SoundProperty{"Twice", engine.assets().FindClip("ButtonClick"), false});
  sounds->soundList.push_back(game::SoundProperty{"Empty", nullptr, false});
  const std::size_t before = engine.audio().plays().size();
  sounds->PlayingSound("BallHitStairs");
  sounds->PlayingSound("CoinCollect");  // cuts the landing sound: one source
  sounds->PlayingSound("NoSuchSound");  // leaves it playing
  sounds->PlayingSound("Empty");
  sounds->PlayingSound("Twice");
  const auto& plays = engine.audio().plays();
  ASSERT_EQ(plays.size() - before, 3u);
  EXPECT_EQ(plays[before].clip, "BallHitStairs");
  EXPECT_EQ(plays[before + 1].clip, "CoinCollect");
  EXPECT_EQ(plays[before + 2].clip, "GameOver");
  EXPECT_TRUE(plays[before + 2].loop);
}

TEST_F(GameTest, TheHudMirrorsScoreAndBalance) {
  start();
  play();
  host.Step(2);
  auto* gems = engine.FindByPath(game::scenes::paths::HudGems)->GetComponent<engine::Label>();
  EXPECT_EQ(gems->text(), "250");
  run().currentScore = 17;
  host.Step(1);
  EXPECT_EQ(engine.FindByPath(game::scenes::paths::HudScore)->GetComponent<engine::Label>()->text(), "17");
}

}  // namespace

namespace {

TEST_F(GameTest, TheQuitPopupClosesWithNoOrCloseAndYesQuits) {
  start();
  auto* popup = engine.FindByPath(game::scenes::paths::QuitPopup);
  for (const char* closer : {game::scenes::paths::QuitNo, game::scenes::paths::QuitClose}) {
    host.TapKey(engine::Key::Escape);
    host.Step(1);
    ASSERT_TRUE(popup->activeSelf());
    ASSERT_TRUE(host.Click(closer));
    EXPECT_FALSE(popup->activeSelf()) << closer;
    EXPECT_FALSE(engine.quitRequested());
  }
  const std::size_t sounds = engine.audio().plays().size();
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  ASSERT_TRUE(host.Click(game::scenes::paths::QuitYes));
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.audio().plays().size(), sounds);  // the popup's buttons make no sound
}

}  // namespace

namespace {

TEST_F(GameTest, TheDayAndNightButtonsSwapTheLookAndStoreIt) {
  start();
  auto* camera = engine.FindByPath(game::scenes::paths::Camera)->GetComponent<engine::Camera>();
  auto shown = [&](const char* path) { return engine.FindByPath(path)->activeSelf(); };
  const std::size_t sounds = engine.audio().plays().size();
  ASSERT_TRUE(host.Click(game::scenes::paths::NightButton));
  EXPECT_EQ(world.settings.GetString("EnvironmentMode"), "Night");
  EXPECT_EQ(camera->clearFlags, engine::ClearMode::Skybox);
  EXPECT_TRUE(shown(game::scenes::paths::DayButton));
  EXPECT_FALSE(shown(game::scenes::paths::NightButton));
  ASSERT_TRUE(host.Click(game::scenes::paths::DayButton));
  EXPECT_EQ(world.settings.GetString("EnvironmentMode"), "Morning");
  EXPECT_EQ(camera->clearFlags, engine::ClearMode::SolidColor);
  EXPECT_TRUE(shown(game::scenes::paths::NightButton));
  EXPECT_FALSE(shown(game::scenes::paths::DayButton));
  EXPECT_EQ(engine.audio().plays().size(), sounds);  // neither button clicks
}

}  // namespace
