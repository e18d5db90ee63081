// The challenge scenes: each mode's start screen, HUD and run, the winner stair, the two
// banners and the way back to the level menu, and the rules that set the modes apart.
#include "challenge_world.h"

#include "challenge/winner_screen.h"
#include "gameplay/ball_controller.h"
#include "gameplay/game_controller.h"
#include "scenes/survivors.h"
#include "screens/game_over_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using game::Mode;
using skystep_test::ChallengeWorld;
namespace cp = game::scenes::challenge_paths;

constexpr int kFrames60 = 60;  // the world's frames per second
// Mode prefix and level number together name the setting that a win stores, so the tests use the
// same string to open a level and to look up its result.
std::string key(Mode m, int level) { return std::string(game::ModePrefix(m)) + std::to_string(level); }

int countTagged(const engine::Engine& e, const char* tag) {
  int n = 0;
  for (const auto& o : e.objects())
    if (o->CompareTag(tag)) ++n;
  return n;
}

std::string typeOn(const engine::GameObject* o, int index = 0) {
  int i = 0;
  for (const auto& c : o->components())
    if (i++ == index) return c->typeName();
  return "<none>";
}

// Counts what the ball's trigger volume starts touching over a run.
struct TouchCount : engine::Component {
  int landings = 0, coins = 0;
  const char* typeName() const override { return "TouchCount"; }
  void onContactBegin(engine::Collider& other) override {
    if (other.gameObject().CompareTag("Stair")) ++landings;
    if (other.gameObject().CompareTag("Coin")) ++coins;
  }
};

// The ball's contacts as the physics reports them, handed to every component on the ball,
// with no frame run between them: landings, leavings and coins in the order a test says.
class Touches {
 public:
  explicit Touches(ChallengeWorld& w) : w_(w), stair_(*w.mode->stairs()[5]), top_(*w.mode->lanes(*w.mode->stairs().back())) {}
  void land() { begin(stair_); }
  void leave() { end(stair_); }
  void coin() {
    engine::GameObject& coin = *top_.coinCont[static_cast<std::size_t>(coins_++ % game::scenes::kLaneCount)];
    coin.SetActive(true);
    begin(coin);
    end(coin);
  }
  // Whether "BallHitStairs" was played since the last time this was asked.
  bool landingSounded() {
    const auto& plays = w_.engine.audio().plays();
    const auto sounds = std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.clip == "BallHitStairs"; });
    return std::exchange(sounded_, sounds) < sounds;
  }

 private:
  void begin(engine::GameObject& o) {
    for (const auto& c : ball().components()) c->onContactBegin(*o.GetComponent<engine::Collider>());
  }
  void end(engine::GameObject& o) {
    for (const auto& c : ball().components()) c->onContactEnd(*o.GetComponent<engine::Collider>());
  }
  engine::GameObject& ball() const { return *w_.mode->player(); }

  ChallengeWorld& w_;
  engine::GameObject& stair_;
  game::StairLanes& top_;
  int coins_ = 0;
  std::ptrdiff_t sounded_ = 0;
};

float topStairZ(const ChallengeWorld& w) {
  float top = -1e9f;
  for (const engine::GameObject* s : w.mode->stairs()) top = std::max(top, s->transform().position().z);
  return top;
}

TEST(ChallengeSceneTest, EachModeOpensOnItsStartScreenAndPlayStartsOnlyItsOwnBall) {
  for (Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    ChallengeWorld w;
    w.open(m, 3, key(m, 2));
    const std::string prefix = game::ModePrefix(m);
    EXPECT_TRUE(w.active(cp::StartScreen));
    EXPECT_TRUE(w.active(cp::Hud));
    EXPECT_FALSE(w.active(cp::Result));
    EXPECT_FALSE(w.active(cp::GameOver));
    EXPECT_EQ(w.text(cp::Level), "LEVEL 2");
    EXPECT_EQ(w.text(cp::Title), game::DefOf(m).title);  // the level menu's section reads it too
    EXPECT_EQ(typeOn(w.engine.FindByPath("GameController")), prefix + "GameController");
    EXPECT_NE(w.mode->player(), nullptr);
    EXPECT_FALSE(w.mode->bouncing());
    EXPECT_TRUE(w.mode->gameRunning());
    for (Mode other : game::kChallengeModes) EXPECT_EQ(skystep_test::RunOf(other)->live(), other == m);
    EXPECT_EQ(game::GameController::_instance, nullptr);

    // An ad waits loaded and the count is one play short of it: the play counts, but a
    // start screen is no checkpoint, so nothing shows until the next menu.
    game::scenes::EnsureAdManager(w.engine);
    w.host.Step(1);
    auto& ads = *w.engine.FindFirstActive<game::AdManager>();
    ASSERT_TRUE(ads.interstitialAd);
    for (int wait = 0; wait < 2000 && !ads.interstitialAd->IsLoaded(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the SDK's thread answers
      w.host.Step(1);
    }
    ASSERT_TRUE(ads.interstitialAd->IsLoaded());
    game::AdManager::CounterForShowngAds = game::AdManager::kPlaysPerAd - 1;
    const std::size_t plays = w.engine.audio().plays().size();
    w.play();
    EXPECT_EQ(game::AdManager::CounterForShowngAds, game::AdManager::kPlaysPerAd);
    ASSERT_GT(w.engine.audio().plays().size(), plays);
    EXPECT_EQ(w.engine.audio().plays()[plays].clip, "ButtonClick");
    EXPECT_FALSE(w.active(cp::StartScreen));
    EXPECT_TRUE(w.active(cp::Hud));
    EXPECT_TRUE(w.mode->bouncing());
    EXPECT_FALSE(w.mode->gameRunning());
    w.host.Step(30);
    EXPECT_EQ(w.world.ads.shownCount(), 0);
    EXPECT_EQ(game::AdManager::CounterForShowngAds, game::AdManager::kPlaysPerAd);
  }
}

// The level length N: N + 1 landings (PerfectBounce: coins) recycle a stair each, the next
// places the winner stair; touching it completes the level.
TEST(ChallengeRunTest, AClearClimbReachesTheOneWinnerStairStoresTheKeyAndReturnsToTheMenu) {
  struct Case {
    Mode mode;
    int perLanding, perCoin;  // points
  };
  for (Case c : {Case{Mode::Common, 1, 1}, Case{Mode::Reverse, 1, 1}, Case{Mode::UpsideDown, 0, 0},
                 Case{Mode::PerfectBounce, 0, 1}}) {
    SCOPED_TRACE(game::ModePrefix(c.mode));
    ChallengeWorld w;
    w.open(c.mode, 1, key(c.mode, 4));
    w.clearTrack();
    const TouchCount& touched = w.mode->player()->AddComponent<TouchCount>();
    w.play();
    ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 120 * kFrames60));
    const std::uint64_t shownAt = w.engine.time().frameCount;
    EXPECT_EQ(w.banner(), "YOU ARE WINNER !!");
    EXPECT_EQ(w.engine.settings().GetString(key(c.mode, 4)), "1");
    EXPECT_EQ(countTagged(w.engine, "WinnerStair"), 1);
    ASSERT_GE(touched.landings, 3);
    ASSERT_GE(touched.coins, 1) << "a climb with no coin tells nothing of the coins' points";
    EXPECT_EQ(w.mode->score(), c.perLanding * touched.landings + c.perCoin * touched.coins)
        << touched.landings << " landings, " << touched.coins << " coins";
    ASSERT_TRUE(w.host.RunUntil([&] { return w.engine.activeSceneIndex() == game::scenes::kLevelMenuScene; }, 10 * kFrames60));
    EXPECT_NEAR(static_cast<double>(w.engine.time().frameCount - shownAt), 3.0 * kFrames60, 1.0);
  }
}

TEST(ChallengeRunTest, LeavingTheViewFailsTheLevelStoresNothingAndReturnsToTheMenu) {
  for (Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    ChallengeWorld w;
    w.open(m, 5, key(m, 1));
    w.play();
    w.host.Step(10);
    // A drag across the full 1080 pixels steers by 10 units, as the steering test measures. That
    // is enough to leave the view on either side, so the same drag also fails the mode that steers
    // the other way.
    w.host.Drag({0, 1700}, {1080, 1700}, 10);
    ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 10 * kFrames60));
    EXPECT_EQ(w.banner(), "CHALLENGE FAILED !!");
    // Checks that the key is absent, not just that it differs from "1", so a failure may not leave
    // a stored marker of any kind.
    EXPECT_FALSE(w.engine.settings().HasKey(key(m, 1)));
    EXPECT_FALSE(w.mode->player()->activeSelf());
    ASSERT_TRUE(w.host.RunUntil([&] { return w.engine.activeSceneIndex() == game::scenes::kLevelMenuScene; }, 10 * kFrames60));
  }
}

TEST(ChallengeRunTest, AWinWithNoLevelChosenStoresNothingButStillShowsTheBannerAndReturns) {
  ChallengeWorld w;
  w.open(Mode::Common, 0, "");
  w.clearTrack();
  // Counted after open(), which stores the level length itself. Counting earlier would take that
  // entry for something the win had stored.
  const std::size_t keysBefore = w.world.settings.Entries().size();
  w.play();
  ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 120 * kFrames60));
  EXPECT_EQ(w.banner(), "YOU ARE WINNER !!");
  EXPECT_EQ(w.world.settings.Entries().size(), keysBefore);
  EXPECT_TRUE(w.engine.log().contains("level won with no level chosen: nothing stored"));
  EXPECT_TRUE(w.host.RunUntil([&] { return w.engine.activeSceneIndex() == game::scenes::kLevelMenuScene; }, 4 * kFrames60));
}

TEST(ChallengeSteeringTest, ReverseMovesTheBallAgainstTheDragByTheSameAmount) {
  struct Case {
    Mode mode;
    float fromShare, toShare, expected;
  };
  // The full width is worth 10 units, so from 0.25 to 0.5 gives 0.25 * 10 = 2.5, with the sign
  // turned for Reverse. The row with equal ends shows that a touch without movement steers
  // nothing.
  for (Case c : {Case{Mode::Common, 0.25f, 0.5f, 2.5f}, Case{Mode::Reverse, 0.25f, 0.5f, -2.5f},
                 Case{Mode::Reverse, 0.0f, 1.0f, -10.0f}, Case{Mode::Reverse, 0.5f, 0.5f, 0.0f},
                 Case{Mode::UpsideDown, 0.25f, 0.5f, 2.5f}}) {
    SCOPED_TRACE(std::string(game::ModePrefix(c.mode)) + " " + std::to_string(c.toShare - c.fromShare));
    ChallengeWorld w;
    w.open(c.mode, 5, key(c.mode, 1));
    // A camera that sees the whole world, so a ball steered far keeps the run going.
    w.engine.FindByPath(cp::Lens)->GetComponent<engine::Camera>()->fieldOfView = 176.0f;
    w.play();
    w.host.Step(10);
    // The offset is compared with its value just before the drag, so the result does not depend on
    // where the ball stood after the first 10 frames.
    const float before = w.mode->steeredX();
    w.host.Drag({c.fromShare * 1080, 1500}, {c.toShare * 1080, 1500}, 6);
    EXPECT_NEAR(w.mode->steeredX() - before, c.expected, 1e-3f);
  }
}

TEST(PerfectBounceTest, TheFirstLandingNeedsNoCoinTheSecondFailsWithoutOne) {
  ChallengeWorld w;
  w.open(Mode::PerfectBounce, 5, key(Mode::PerfectBounce, 1));
  // The lanes are cleared at the end of every frame, not once, because a recycled stair can be
  // given new coins and obstacles. The engine has a single onFrameEnd slot, so this takes the
  // place of any hook set earlier.
  w.engine.onFrameEnd = [&] {  // no coin anywhere, no obstacle
    for (engine::GameObject* stair : w.mode->stairs())
      for (int lane = 0; lane < game::scenes::kLaneCount; ++lane) {
        w.mode->lanes(*stair)->coinCont[lane]->SetActive(false);
        w.mode->lanes(*stair)->obstacleCont[lane]->SetActive(false);
      }
  };
  w.play();
  ASSERT_TRUE(w.host.RunUntil([&] { return w.bannerShown(); }, 20 * kFrames60));
  EXPECT_EQ(w.banner(), "CHALLENGE FAILED !!");
  // The first landing is on the stair at z 6, the second on the one at z 8.
  EXPECT_GT(w.mode->player()->transform().position().z, 7.0f);
  EXPECT_TRUE(w.mode->gameRunning());  // Escape may open the quit popup again
}

TEST(PerfectBounceTest, TwoCoinsBetweenTheSameLandingsBothScoreAndBothCountTowardsTheLevel) {
  ChallengeWorld w;
  w.open(Mode::PerfectBounce, 5, key(Mode::PerfectBounce, 1));
  w.play();
  auto& rules = *w.mode->player()->GetComponent<game::PerfectBounceBallController>();
  // The contacts are reported by hand on the last stair in the ring, so the test depends on
  // neither the ball's path nor the physics.
  game::StairLanes& top = *w.mode->lanes(*w.mode->stairs().back());
  const int recycledBefore = rules.numberOfCurrentStairs;
  for (int lane : {0, 4}) {
    // The coin is switched on first because the stair's random layout may have left that lane
    // without one. Lanes 0 and 4 make these two separate coins and not one hit twice.
    top.coinCont[lane]->SetActive(true);
    rules.onContactBegin(*top.coinCont[lane]->GetComponent<engine::Collider>());
  }
  EXPECT_EQ(w.mode->score(), 2);
  // Each coin moves the level on by one, so two coins before the next landing count as two stairs.
  // Measuring from recycledBefore leaves out whatever play had already added.
  EXPECT_EQ(rules.numberOfCurrentStairs - recycledBefore, 2);
  EXPECT_FALSE(rules.IsCoinHitted);
}

// Several landings and coins in each mode: the points of each, the landing sound, what moves
// the ring towards the winner stair, and PerfectBounce's coin between every two landings past
// the first coin too.
TEST(ChallengeRulesTest, EachModeScoresSoundsAndCountsLandingsAndCoinsOverARun) {
  struct Case {
    Mode mode;
    std::vector<int> scores;          // after each step of "land coin coin land coin coin coin land"
    std::vector<bool> laterSounds;    // the landing sound at the landings after the first
    int recycled;                     // stairs moved up by those steps
    bool coinlessLandingFails;        // a last landing with no coin since leaving the stair
  };
  const Case cases[] = {
      {Mode::Common, {1, 2, 3, 4, 5, 6, 7, 8}, {false, false, true}, 3, false},
      {Mode::Reverse, {1, 2, 3, 4, 5, 6, 7, 8}, {false, false, true}, 3, false},
      {Mode::UpsideDown, {0, 0, 0, 0, 0, 0, 0, 0}, {true, true, true}, 3, false},
      {Mode::PerfectBounce, {0, 1, 2, 2, 3, 4, 5, 5}, {false, false}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(game::ModePrefix(c.mode));
    ChallengeWorld w;
    w.open(c.mode, 20, key(c.mode, 1));
    Touches touch(w);
    const float top = topStairZ(w);
    std::vector<int> scores;
    std::vector<bool> sounds;
    touch.land();
    scores.push_back(w.mode->score());
    (void)touch.landingSounded();  // the first landing's sound is left to the ball's start
    touch.leave();
    for (const char step : std::string("cclcccl")) {
      if (step == 'c') touch.coin();
      if (step == 'l') {
        touch.land();
        sounds.push_back(touch.landingSounded());
        touch.leave();
      }
      scores.push_back(w.mode->score());
    }
    EXPECT_EQ(scores, c.scores);
    EXPECT_NEAR(topStairZ(w) - top, 2.0f * c.recycled, 1e-3f);
    ASSERT_TRUE(w.mode->player()->activeSelf());
    EXPECT_FALSE(w.bannerShown());

    touch.land();  // no coin since the ball left the stair
    if (!c.coinlessLandingFails) sounds.push_back(touch.landingSounded());
    EXPECT_EQ(sounds, c.laterSounds);
    EXPECT_EQ(w.bannerShown(), c.coinlessLandingFails);
    EXPECT_EQ(w.mode->player()->activeSelf(), !c.coinlessLandingFails);
    if (c.coinlessLandingFails) {
      EXPECT_EQ(w.banner(), "CHALLENGE FAILED !!");
      EXPECT_EQ(w.mode->score(), c.scores.back());
    } else {
      EXPECT_EQ(w.mode->score(), c.scores.back() + c.scores[0]);  // one more landing's points
    }
  }
}

// The stair ring takes the next palette colour at the fourth coin of the run, and once only:
// later coins start no second colouring.
TEST(ChallengeRulesTest, TheFourthCoinRecoloursTheRingOnceInEveryMode) {
  for (Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    ChallengeWorld w;
    w.open(m, 20, key(m, 1));
    Touches touch(w);
    const auto colours = [&] {
      std::vector<engine::Color32> c;
      for (const engine::GameObject* s : w.mode->stairs()) c.push_back(s->GetComponent<engine::MeshRenderer>()->effectiveMaterial().color);
      return c;
    };
    const std::vector<engine::Color32> before = colours();
    const engine::Color32 first = game::kStairPalette[0];
    ASSERT_NE(before, std::vector<engine::Color32>(before.size(), first)) << "the ring wears the first colour already";
    for (int coin = 1; coin <= 8; ++coin) {
      SCOPED_TRACE(coin);
      touch.coin();
      w.host.Step(kFrames60);  // the colouring walks the ring in 15 × 0.04 s
      EXPECT_EQ(colours(), coin < 4 ? before : std::vector<engine::Color32>(before.size(), first));
    }
  }
}

TEST(UpsideDownTest, CoinsAndLandingsNeverScoreButALandingAfterACoinStillSoundsAndTheFourthCoinRecolours) {
  ChallengeWorld w;
  // A length of 20 leaves the level far from its end after the four landings reported below, so no
  // winner stair interferes.
  w.open(Mode::UpsideDown, 20, key(Mode::UpsideDown, 1));
  w.play();
  auto& rules = *w.mode->player()->GetComponent<game::UpsideDownBallController>();
  game::StairLanes& top = *w.mode->lanes(*w.mode->stairs().back());
  engine::Collider& stair = *w.mode->stairs().back()->GetComponent<engine::Collider>();
  for (int i = 0; i < 4; ++i) {
    top.coinCont[i]->SetActive(true);
    rules.onContactBegin(*top.coinCont[i]->GetComponent<engine::Collider>());
    // Taken after the coin contact, so a sound made by the coin is left out and the one extra
    // sound has to come from the landing.
    const std::size_t plays = w.engine.audio().plays().size();
    rules.onContactBegin(stair);
    ASSERT_EQ(w.engine.audio().plays().size(), plays + 1);
    EXPECT_EQ(w.engine.audio().plays().back().clip, "BallHitStairs");
  }
  EXPECT_EQ(w.mode->score(), 0);
  // The colouring walks the ring stair by stair, 0.04 s apart, then moves to the next colour.
  EXPECT_TRUE(w.host.RunUntil([&] { return rules.num == 1; }, kFrames60));
  // num has already moved on to 1, so the pass that has just finished used allColor[0]. The last
  // stair in the ring shows that the pass reached the end.
  EXPECT_EQ(w.mode->stairs().back()->GetComponent<engine::MeshRenderer>()->effectiveMaterial().color, rules.allColor[0]);
}

TEST(WinnerScreenTest, TwoShowsASecondApartKeepTheSecondTextAndReturnThreeSecondsAfterTheFirst) {
  ChallengeWorld w;
  w.open(Mode::Common, 5, key(Mode::Common, 1));
  // No run has ended here, so the test opens the banner itself; after open() it is still hidden.
  w.engine.FindByPath(cp::Result)->SetActive(true);
  game::WinnerScreen& banner = *game::WinnerScreen::_instance;
  // The return is timed from the first show. A timer restarted by the calls one second later would
  // end at 60 + 180 = 240 frames, well outside the tolerance around 180.
  const std::uint64_t first = w.engine.time().frameCount;
  banner.WinnerShow("CHALLENGE FAILED !!");
  w.host.Step(kFrames60);
  banner.WinnerShow(std::nullopt);  // keeps the text
  EXPECT_EQ(w.banner(), "CHALLENGE FAILED !!");
  banner.WinnerShow("YOU ARE WINNER !!");
  ASSERT_TRUE(w.host.RunUntil([&] { return w.engine.activeSceneIndex() == game::scenes::kLevelMenuScene; }, 5 * kFrames60));
  EXPECT_NEAR(static_cast<double>(w.engine.time().frameCount - first), 3.0 * kFrames60, 1.0);
}

TEST(ChallengeGameOverTest, AnEnabledGameOverScreenShowsTheChallengeScoreAndRestartsInTheMainScene) {
  ChallengeWorld w;
  w.open(Mode::Reverse, 5, key(Mode::Reverse, 1));
  ASSERT_NE(game::ReverseGameController::_instance, nullptr) << "the run is not in the scene";
  game::ReverseGameController::_instance->currentScore = 7;
  w.engine.FindByPath(cp::GameOver)->SetActive(true);
  w.host.Step(1);
  EXPECT_EQ(w.text("Canvas/GameOver/Card/Score"), "7");
  ASSERT_TRUE(w.host.RunUntil([&] { return w.active("Canvas/GameOver/Restart"); }, 2 * kFrames60));
  ASSERT_TRUE(w.host.Click("Canvas/GameOver/Restart"));
  w.host.Step(1);
  EXPECT_EQ(w.engine.activeSceneIndex(), game::scenes::kMainScene);
}

// A challenge run whose controller is gone is named in the log at the next landing, and the
// frames go on instead of following a null controller.
TEST(ChallengeSceneTest, ALandingWithoutItsRunControllerIsReportedNotFollowedIntoNull) {
  for (Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    ChallengeWorld w;
    w.open(m, 3, key(m, 1));
    w.play();
    w.engine.Destroy(*w.engine.FindByPath("GameController"));
    w.host.Step(1);
    ASSERT_EQ(w.engine.FindByPath("GameController"), nullptr);
    EXPECT_TRUE(w.host.RunUntil([&] { return w.engine.log().contains("wiring: no run controller in the scene (a landing scores)"); },
                                600));
    w.host.Step(600);
  }
}

}  // namespace
