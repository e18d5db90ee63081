// The endless mode played through the headless host, with seeds and forced stair contents
// standing in for luck.
#include "game_world.h"

#include "core/palette.h"
#include "core/sound_manager.h"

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

// What is stored when a run starts dresses and funds it: the balance, the best score and the
// ball's skin, each with its default when missing (or, for the skin, unknown).
struct StoredAtStart {
  const char* name;
  std::optional<int> gems, best;
  std::optional<std::string> skin;
  int expectedGems, expectedBest;
  const char* expectedSkin;
};

class StoredKeysTest : public GameTest, public ::testing::WithParamInterface<StoredAtStart> {};

TEST_P(StoredKeysTest, DressAndFundTheRun) {
  const StoredAtStart& c = GetParam();
  if (c.gems) world.settings.SetInt("Gems", *c.gems);
  if (c.best) world.settings.SetInt("HighScore", *c.best);
  if (c.skin) world.settings.SetString("BallTextureName", *c.skin);
  start();
  EXPECT_EQ(run().numberOfGems, c.expectedGems);
  EXPECT_EQ(run().highScore, c.expectedBest);
  EXPECT_EQ(ball().GetComponent<engine::MeshRenderer>()->effectiveMaterial().mainTexture, c.expectedSkin);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredKeysTest,
                         ::testing::Values(StoredAtStart{"Nothing", {}, {}, {}, 250, 0, "Skin_Default"},
                                           StoredAtStart{"AllThree", 7, 41, "Skin_Tennis", 7, 41, "Skin_Tennis"},
                                           StoredAtStart{"AnUnknownSkin", {}, {}, "NoSuchSkin", 250, 0, "Skin_Default"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    engine.SetTimeScale(1.0f);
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
// the stair itself. The rates run from the engine's clamp (3 fps) past the frame lengths at
// which the ball moves about 3 units a frame (6 and 7 fps at the fastest) to 144 fps.
class ComboTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ComboTest, CoinCombosRiseAndEmptyBouncesReset) {
  HeadlessWorld w(HeadlessWorld::FastAds(), platform::headless::HostOptions{1.0f / static_cast<float>(GetParam())});
  game::RegisterGame(w.engine);
  w.host.Start(game::scenes::kMainScene);
  w.host.Step(2);
  // Stair k is reached on landing k - 2; lane 2 is the centre, where the ball stays.
  std::map<engine::GameObject*, int> forced;
  ASSERT_NE(game::GameController::_instance, nullptr) << "the run is not in the scene";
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
  const std::size_t soundsBefore = w.engine.audio().plays().size();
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
  // The chime climbs with the combo, holds at +5 and starts low again after a reset.
  std::vector<float> chimes;
  const auto& plays = w.engine.audio().plays();
  for (std::size_t i = soundsBefore; i < plays.size(); ++i)
    if (plays[i].clip == "CoinCollect") chimes.push_back(plays[i].pitch);
  ASSERT_EQ(chimes.size(), 6u) << GetParam() << " fps";
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(chimes[i], chimes[i - 1] * 1.05f) << i;
  EXPECT_FLOAT_EQ(chimes[0], 1.0f);
  EXPECT_FLOAT_EQ(chimes[4], chimes[3]);
  EXPECT_FLOAT_EQ(chimes[5], chimes[0]);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ComboTest, ::testing::Values(3, 4, 6, 7, 10, 20, 60, 144));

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

engine::Color32 drawnColour(const engine::GameObject* stair) {
  return stair->GetComponent<engine::MeshRenderer>()->effectiveMaterial().color;
}

// The fourth coin repaints the ring a stair at a time, 0.04 s apart, in a colour unlike the
// one the track rests in; every fifth landing re-arms it, until the palette is used up.
TEST_F(GameTest, FourthCoinRecoloursTheTrackStairByStairUntilThePaletteRunsOut) {
  for (const engine::Color32& c : game::kStairPalette) ASSERT_NE(c, game::palette::Stair);
  start();
  // Four coins, then an empty landing that re-arms the colouring, eleven times over.
  forceStairs([](int k) {
    StairPattern p;
    if (k >= 4 && (k - 4) % 5 != 4) p.coin = 2;
    return p;
  });
  const auto& ring = run().stairContainer;
  for (const auto* stair : ring) ASSERT_EQ(drawnColour(stair), game::palette::Stair);
  play();
  // When (scaled seconds) each stair of the ring first shows another colour.
  std::vector<double> repainted(ring.size(), -1.0);
  host.RunUntil(
      [&] {
        for (std::size_t k = 0; k < ring.size(); ++k)
          if (repainted[k] < 0 && drawnColour(ring[k]) != game::palette::Stair) repainted[k] = engine.time().time;
        return repainted.back() >= 0;
      },
      2000);
  ASSERT_GE(repainted.back(), 0.0) << "the ring was never repainted";
  const double frame = 1.0 / 60.0;
  for (std::size_t k = 1; k < ring.size(); ++k) {
    const double gap = repainted[k] - repainted[k - 1];
    EXPECT_GE(gap, 0.04 - 1e-4) << "stair " << k << " repainted too soon after the one before";
    EXPECT_LE(gap, 0.04 + frame + 1e-4) << "stair " << k;
  }
  for (const auto* stair : ring) EXPECT_EQ(drawnColour(stair), game::kStairPalette[0]);
  host.Step(3);  // the last wait
  EXPECT_EQ(rules().num, 1);

  scoresPerLanding(52);
  host.Step(60);
  EXPECT_EQ(rules().num, 10);  // the eleventh recolouring changed nothing
  for (const auto* stair : ring) EXPECT_EQ(drawnColour(stair), game::kStairPalette[9]);
}

TEST_F(GameTest, TheBestScoreIsStoredAsItGrowsAndNeverLowered) {
  world.settings.SetInt("HighScore", 3);
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  world.settings.writes.clear();
  scoresPerLanding(2);
  EXPECT_EQ(world.settings.GetInt("HighScore"), 3);
  EXPECT_EQ(world.settings.writes["HighScore"], 0);  // equal: nothing written, nothing lowered
  scoresPerLanding(2);
  EXPECT_EQ(world.settings.GetInt("HighScore"), 4);
  EXPECT_EQ(world.settings.writes["HighScore"], 1);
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
  run().currentScore = 40;  // the stairs drawn from here on are in the fastest tier
  float fastest = 0.0f;  // the time scale the run reached
  ASSERT_TRUE(host.RunUntil(
      [&] {
        if (!ball().activeSelf()) return true;
        fastest = std::max(fastest, engine.time().timeScale);
        return false;
      },
      1000));
  EXPECT_TRUE(run().IsGameRunning);
  EXPECT_EQ(run().currentScore, 42);  // two landings before the obstacle
  EXPECT_TRUE(engine.FindByPath(game::scenes::paths::GameOver)->activeSelf());
  EXPECT_FALSE(engine.FindByPath(game::scenes::paths::Hud)->activeSelf());
  EXPECT_FLOAT_EQ(fastest, 1.4f);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);  // the game over is at normal speed
  host.TapKey(engine::Key::Escape);
  host.Step(1);
  EXPECT_TRUE(popup->activeSelf());  // open again after an obstacle end
}

// A run whose controller is gone (a scene wired without one) is named in the log at the next
// landing, and the frames go on instead of following a null controller.
TEST_F(GameTest, ALandingWithoutItsRunControllerIsReportedNotFollowedIntoNull) {
  start();
  play();
  engine.Destroy(run().gameObject());
  host.Step(1);
  ASSERT_EQ(game::GameController::_instance, nullptr);
  EXPECT_TRUE(host.RunUntil([&] { return engine.log().contains("wiring: no run controller in the scene (a landing recycles the stair ring)"); },
                            600));
  host.Step(600);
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
    ASSERT_NE(game::GameController::_instance, nullptr) << "the run is not in the scene";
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

// The carrier climbs in steps of (0, 0.35, 1) from z = 5, so it stands at a whole z exactly
// when a step ends and between two whole values while it moves.
TEST_F(GameTest, CarrierStepsLastHalfAScaledSecondAndNeverOvershoot) {
  start();
  forceStairs([](int) { return StairPattern{}; });
  play();
  host.Step(1);
  const engine::Transform& carrier = run().playerParent->transform();
  const engine::Vec3 before = carrier.position();
  ASSERT_NE(before.z, std::round(before.z)) << "the carrier is not on its way";
  engine.SetMaxDeltaTime(5.0f);
  engine.Frame(2.0f, engine::InputFrame{});  // a frame four steps long completes one step
  const engine::Vec3 after = carrier.position();
  EXPECT_EQ(after.z, std::ceil(before.z));  // at that step's end, not beyond it
  EXPECT_NEAR(after.y, 2.8f + 0.35f * (after.z - 5.0f), 1e-4f);
  EXPECT_EQ(after.x, before.x);
  engine.SetMaxDeltaTime(1.0f / 3);
  // Frames until the carrier next stands at a step's end.
  auto framesToNextStepEnd = [&] {
    const float from = std::floor(carrier.position().z);
    int frames = 0;
    do {
      host.Step(1);
      ++frames;
    } while (carrier.position().z != from + 1.0f && frames < 100);
    return frames;
  };
  // 30 frames of 1/60 s make one step at time scale 1, 25 at 1.2.
  for (float scale : {1.0f, 1.2f}) {
    engine.SetTimeScale(scale);
    framesToNextStepEnd();  // the step under way when the scale changed
    EXPECT_NEAR(framesToNextStepEnd(), 30.0f / scale, 1.0f) << "time scale " << scale;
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
  // The first entry of a name has no clip: that name plays nothing, whatever follows it.
  sounds->soundList.insert(sounds->soundList.begin(), game::SoundProperty{"Unset", nullptr, false});
  sounds->soundList.push_back(game::SoundProperty{"Unset", engine.assets().FindClip("DiamondCollect"), false});
  const std::size_t before = engine.audio().plays().size();
  sounds->PlayingSound("BallHitStairs");
  sounds->PlayingSound("CoinCollect", 1.5f);  // cuts the landing sound: one source
  sounds->PlayingSound("NoSuchSound");  // leaves it playing
  sounds->PlayingSound("Empty");
  sounds->PlayingSound("Unset");
  sounds->PlayingSound("Twice");
  const auto& plays = engine.audio().plays();
  ASSERT_EQ(plays.size() - before, 3u);
  EXPECT_EQ(plays[before].clip, "BallHitStairs");
  EXPECT_EQ(plays[before + 1].clip, "CoinCollect");
  EXPECT_FLOAT_EQ(plays[before + 1].pitch, 1.5f);
  EXPECT_EQ(plays[before + 2].clip, "GameOver");
  EXPECT_TRUE(plays[before + 2].loop);
  EXPECT_FLOAT_EQ(plays[before + 2].pitch, 1.0f);  // a pitch belongs to its own play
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
