// Interstitial-ad pacing: the manager's slot and its event handlers, the checkpoint of the
// screens (an ad every third play), and the SDK's events arriving on the SDK's own thread.
#include "headless_fixture.h"
#include "screens_world.h"

#include "ads/ad_checkpoint.h"
#include "ads/ad_manager.h"
#include "standins/ad_overlay.h"
#include "scenes/splash_scene.h"
#include "scenes/survivors.h"
#include "core/mode.h"
#include "core/scene_index.h"
#include "core/settings_keys.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ads = engine::ads;
namespace paths = game::scenes::paths;
using game::AdManager;
using skystep_test::ScreensWorld;

namespace {

// An interstitial the test drives by hand: loads finish when the test says, events are
// raised on the test's thread.
class FakeInterstitial : public ads::Interstitial {
 public:
  void OnAdClosed(ads::Handler h) override { attach("closed", std::move(h)); }
  void OnAdFailedToLoad(ads::Handler h) override { attach("failed", std::move(h)); }
  void OnAdLeavingApplication(ads::Handler h) override { attach("leaving", std::move(h)); }
  void OnAdLoaded(ads::Handler h) override { attach("loaded", std::move(h)); }
  void OnAdOpening(ads::Handler h) override { attach("opening", std::move(h)); }
  void LoadAd(const ads::AdRequest&) override {
    ++loads;
    // An SDK that answers before the load call returns: it raises the event to whoever
    // listens at that moment.
    if (!answerAtOnce.empty())
      if (auto h = handlers.find(answerAtOnce); h != handlers.end()) h->second(this, {});
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    ++shows;
    loaded = false;
    if (onShow) onShow();
  }
  void raise(const std::string& event) { handlers.at(event)(this, {}); }

  std::vector<std::string> attached;  // in attachment order
  int loadsBeforeHandlers = -1;
  int loads = 0, shows = 0;
  bool loaded = false;
  std::function<void()> onShow;
  std::string answerAtOnce;  // "failed" or "loaded": every load raises it inside LoadAd

 private:
  void attach(const std::string& event, ads::Handler h) {
    if (attached.empty()) loadsBeforeHandlers = loads;
    attached.push_back(event);
    handlers[event] = std::move(h);
  }
  std::map<std::string, ads::Handler> handlers;
};

class FakeAds : public ads::Sdk {
 public:
  std::unique_ptr<ads::Interstitial> CreateInterstitial(const std::string& unit) override {
    units.push_back(unit);
    auto ad = std::make_unique<FakeInterstitial>();
    ad->answerAtOnce = answerAtOnce;
    last = ad.get();
    return ad;
  }
  std::vector<std::string> units;
  std::string answerAtOnce;          // handed to every interstitial made
  FakeInterstitial* last = nullptr;  // owned by the manager
};

// A world with the fake SDK, and no scene: the test places the objects.
class AdsTest : public ::testing::Test {
 protected:
  // An ad manager after its first frame.
  AdManager& manager() {
    game::scenes::EnsureAdManager(w.engine);
    w.host.Step(1);
    return *w.engine.FindFirstActive<AdManager>();
  }
  // Shows a level screen: enabling its checkpoint.

  FakeAds sdk;
  ScreensWorld w{&sdk};
};

std::size_t countLines(const engine::Log& log, const std::string& line) {
  const auto lines = log.lines();
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST_F(AdsTest, TheFirstFrameMakesTheSlotListensLoadsItAndTheManagerSurvivesLoads) {
  w.engine.RegisterScene(9, {"Bare", [](engine::Engine& e) { game::scenes::EnsureAdManager(e, {.adUnitId = "unit-under-test"}); }});
  w.host.Start(9);
  AdManager* first = w.engine.FindFirstActive<AdManager>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Interstitial_Id, "unit-under-test");
  EXPECT_EQ(first->appId, game::kDefaultAdAppId);
  EXPECT_TRUE(sdk.units.empty());  // nothing before its first frame

  w.host.Step(1);
  EXPECT_EQ(sdk.units, std::vector<std::string>{"unit-under-test"});
  EXPECT_EQ(sdk.last->loadsBeforeHandlers, 0) << "the slot must be listened to before its first load";
  EXPECT_EQ(sdk.last->attached, (std::vector<std::string>{"closed", "failed", "leaving", "loaded", "opening"}));

  w.engine.LoadScene(9);  // the scene builds again and finds the survivor
  w.host.Step(1);
  std::vector<AdManager*> managers;
  for (auto& o : w.engine.objects())
    if (auto* m = o->GetComponent<AdManager>(); m && !o->destroyed()) managers.push_back(m);
  EXPECT_EQ(managers, std::vector<AdManager*>{first});
  EXPECT_EQ(sdk.units.size(), 1u);
}

// The ad identifiers the game is registered with reach the manager whichever scene the
// launch opens (a scene loaded directly creates the survivors itself).
TEST(AdLaunchOptionsTest, TheRegisteredIdentifiersReachTheManagerFromEveryFirstScene) {
  const game::GameOptions options{.adAppId = "app-from-launch", .adUnitId = "unit-from-launch"};
  const struct {
    const char* name;
    int scene;
  } cases[] = {
      {"splash", game::scenes::kSplashScene},
      {"main", game::scenes::kMainScene},
      {"level menu", game::scenes::kLevelMenuScene},
      {"skin shop", game::scenes::kSkinShopScene},
      {"a challenge", game::kChallengeDefs[0].sceneNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAds sdk;
    ScreensWorld world(&sdk, skystep_test::kExactFrame, {}, options);
    world.host.Start(c.scene);
    world.host.Step(1);
    const AdManager* manager = world.engine.FindFirstActive<AdManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->appId, "app-from-launch");
    EXPECT_EQ(sdk.units, std::vector<std::string>{"unit-from-launch"});
  }
}

TEST_F(AdsTest, ALevelScreenShowsTheAdOnlyWhenExactlyThreePlaysAreCounted) {
  struct Case {
    const char* name;
    int counter;
    bool withManager, adLoaded;
    int shows, counterAfter, newLoads;
  };
  const Case cases[] = {
      {"due, an ad loaded: shown", 3, true, true, 1, 0, 0},
      {"two plays: not yet", 2, true, true, 0, 2, 0},
      {"four plays: past due", 4, true, true, 0, 4, 0},
      {"nine plays: a count past three never shows again", 9, true, true, 0, 9, 0},
      {"due, no ad loaded: a new count and a new load", 3, true, false, 0, 0, 1},
      {"due, no manager: nothing", 3, false, true, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAds fresh;
    ScreensWorld world(&fresh);
    if (c.withManager) {
      game::scenes::EnsureAdManager(world.engine);
      world.host.Step(1);
      fresh.last->loaded = c.adLoaded;
    }
    const int loadsBefore = fresh.last ? fresh.last->loads : 0;
    AdManager::CounterForShowngAds = c.counter;
    world.engine.CreateObject("LevelScreen").AddComponent<game::AdGenrate>();
    EXPECT_EQ(fresh.last ? fresh.last->shows : 0, c.shows);
    EXPECT_EQ(AdManager::CounterForShowngAds, c.counterAfter);
    EXPECT_EQ((fresh.last ? fresh.last->loads : 0) - loadsBefore, c.newLoads);
  }
}

TEST_F(AdsTest, EachEventWritesItsLineAndClosesLoadAgain) {
  manager();
  const struct {
    const char* event;
    const char* line;
    int counterAfter, newLoads;  // the count was 2
  } cases[] = {
      {"opening", "OnAdOpening     Showing", 2, 0},
      {"loaded", "OnAdLoaded     Loaded ", 2, 0},
      {"leaving", "OnAdLeavingApplication     Background ", 2, 0},
      {"failed", "OnAdFailedToLoad     Failed To Load ", 2, 0},  // loads again after a wait (below)
      {"closed", "OnAdClosed     Cross Clicked ", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    AdManager::CounterForShowngAds = 2;
    const int loads = sdk.last->loads;
    const std::size_t lines = w.engine.log().lines().size();
    sdk.last->raise(c.event);
    const auto after = w.engine.log().lines();
    ASSERT_EQ(after.size(), lines + 1);
    EXPECT_EQ(after.back(), c.line);
    EXPECT_EQ(AdManager::CounterForShowngAds, c.counterAfter);
    EXPECT_EQ(sdk.last->loads - loads, c.newLoads);
  }
}

// A failed load is asked again after a wait that doubles with each failure in a row, up to a
// minute; a loaded ad starts the waits again from one second.
TEST_F(AdsTest, FailedLoadsAreAskedAgainAfterADoublingWait) {
  manager();
  const float frame = w.host.options().frameTime;
  const auto secondsUntilTheNextLoad = [&] {
    const int loads = sdk.last->loads;
    int frames = 0;
    while (sdk.last->loads == loads && frames < 10000) {
      w.host.Step(1);
      ++frames;
    }
    EXPECT_EQ(sdk.last->loads, loads + 1) << "exactly one request per failure";
    return frames * frame;
  };
  const double waits[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
  for (double wait : waits) {
    SCOPED_TRACE(wait);
    sdk.last->raise("failed");
    EXPECT_NEAR(secondsUntilTheNextLoad(), wait, 2.5 * frame);
  }
  sdk.last->raise("loaded");
  sdk.last->loaded = false;  // shown and gone; the next load fails
  sdk.last->raise("failed");
  EXPECT_NEAR(secondsUntilTheNextLoad(), 1.0, 2.5 * frame) << "a loaded ad resets the wait";
  EXPECT_EQ(countLines(w.engine.log(), "OnAdFailedToLoad     Failed To Load "), std::size(waits) + 1);
}

// An SDK may answer the first load before the manager's handlers are attached (from its own
// thread, or inside the load call as here): the answer is handled once they are, with its
// line, and a failure is asked again after the wait like any other.
TEST_F(AdsTest, AnAnswerThatComesBeforeTheHandlersIsNotLost) {
  const struct {
    const char* answer;
    const char* line;
    int loadsAfterASecond;  // a failure is asked again after its 1 s wait; a loaded ad is not
  } cases[] = {
      {"failed", "OnAdFailedToLoad     Failed To Load ", 2},
      {"loaded", "OnAdLoaded     Loaded ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    FakeAds early;
    early.answerAtOnce = c.answer;
    ScreensWorld world{&early};
    game::scenes::EnsureAdManager(world.engine);
    world.host.Step(1);
    ASSERT_NE(early.last, nullptr);
    EXPECT_EQ(early.last->loads, 1);
    EXPECT_EQ(countLines(world.engine.log(), c.line), 1u);
    world.host.Step(static_cast<int>(1.2f / world.host.options().frameTime));
    EXPECT_EQ(early.last->loads, c.loadsAfterASecond);
    EXPECT_EQ(countLines(world.engine.log(), c.line), static_cast<std::size_t>(c.loadsAfterASecond));
  }
}

TEST(AdsWithoutSdkTest, TheCheckpointStillStartsANewCount) {
  ScreensWorld w(nullptr);
  game::scenes::EnsureAdManager(w.engine);
  w.host.Step(1);
  EXPECT_EQ(w.engine.FindFirstActive<AdManager>()->interstitialAd, nullptr);
  AdManager::CounterForShowngAds = 3;
  w.engine.CreateObject("LevelScreen").AddComponent<game::AdGenrate>();
  EXPECT_EQ(AdManager::CounterForShowngAds, 0);
}

// The menu is the checkpoint of the endless mode: every play counts, and the menu that
// follows the third play shows the ad, before it restores anything of its own.
TEST_F(AdsTest, TheMenuAfterTheThirdPlayShowsTheAdFirst) {
  w.settings.SetInt(game::keys::HighScore, 57);
  w.start();
  sdk.last->loaded = true;
  bool drawerOpenAtShow = false;
  std::string bestAtShow;
  sdk.last->onShow = [&] {
    drawerOpenAtShow = w.find(paths::SettingsPanel)->activeSelf();
    bestAtShow = w.text(paths::MenuBest);
  };
  for (int play = 1; play <= 2; ++play) {
    w.playOnce();
    EXPECT_EQ(AdManager::CounterForShowngAds, play);
    EXPECT_EQ(sdk.last->shows, 0);
  }
  w.playOnce();
  EXPECT_EQ(sdk.last->shows, 1);
  EXPECT_EQ(AdManager::CounterForShowngAds, 0);
  EXPECT_TRUE(drawerOpenAtShow);  // as built: the menu had not closed it yet
  EXPECT_EQ(bestAtShow, "0");     // nor written the best score
  EXPECT_FALSE(w.find(paths::SettingsPanel)->activeSelf());
  EXPECT_EQ(w.text(paths::MenuBest), "57");
}

// ---------------------------------------------------------------- the SDK's own thread

namespace {

// Which thread wrote each of the manager's lines (the log is written from both threads).
class LineThreads {
 public:
  void listen(engine::Log& log) {
    log.setSink([this](engine::LogLevel, const std::string& line) {
      std::lock_guard lock(mutex_);
      threads_[line].push_back(std::this_thread::get_id());
    });
  }
  std::vector<std::thread::id> of(const std::string& line) const {
    std::lock_guard lock(mutex_);
    auto it = threads_.find(line);
    return it == threads_.end() ? std::vector<std::thread::id>{} : it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::thread::id>> threads_;
};

// Every line from the SDK's thread; only the answer to the first load may come from the main
// thread, when it came before the handlers were attached and was held for them.
void ExpectFromTheSdksThread(const std::vector<std::thread::id>& ids, std::thread::id sdk, bool firstMayBeHeld) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i == 0 && firstMayBeHeld && ids[i] == std::this_thread::get_id()) continue;
    EXPECT_EQ(ids[i], sdk) << "line " << i;
  }
}

platform::standins::StandinAdsOptions standinAds(double loadDelaySeconds, double failureRate) {
  platform::standins::StandinAdsOptions o;
  o.loadDelaySeconds = loadDelaySeconds;
  o.failureRate = failureRate;
  return o;
}

}  // namespace

TEST(AdThreadTest, ShowCloseAndReloadWithTheEventsOnTheSdksThread) {
  AdManager::CounterForShowngAds = 0;
  LineThreads threads;  // outlives the world: the SDK's thread may write while it shuts down
  skystep_test::HeadlessWorld world(standinAds(0.002, 0.0));
  threads.listen(world.engine.log());
  game::scenes::EnsureAdManager(world.engine);
  AdManager& m = *world.engine.FindFirstActive<AdManager>();
  world.host.Step(1);
  ASSERT_TRUE(skystep_test::WaitFor([&] { return m.interstitialAd->IsLoaded(); }));

  AdManager::CounterForShowngAds = 3;
  world.engine.CreateObject("LevelScreen").AddComponent<game::AdGenrate>();
  EXPECT_EQ(world.ads.shownCount(), 1);
  ASSERT_TRUE(skystep_test::WaitFor([&] { return world.engine.log().contains("OnAdOpening     Showing"); }));

  AdManager::CounterForShowngAds = 2;  // a count left over: the close starts a new one
  const std::size_t loadedBefore = countLines(world.engine.log(), "OnAdLoaded     Loaded ");
  world.host.Step(1);
  ASSERT_TRUE(world.host.Click(platform::standins::kAdClosePath));
  ASSERT_TRUE(skystep_test::WaitFor([&] { return world.engine.log().contains("OnAdClosed     Cross Clicked "); }));
  ASSERT_TRUE(
      skystep_test::WaitFor([&] { return countLines(world.engine.log(), "OnAdLoaded     Loaded ") > loadedBefore; }));
  EXPECT_EQ(AdManager::CounterForShowngAds, 0);
  EXPECT_TRUE(m.interstitialAd->IsLoaded());

  for (const char* line : {"OnAdOpening     Showing", "OnAdClosed     Cross Clicked ", "OnAdLoaded     Loaded "}) {
    const auto ids = threads.of(line);
    ASSERT_FALSE(ids.empty()) << line;
    SCOPED_TRACE(line);
    ExpectFromTheSdksThread(ids, world.ads.eventThreadId(), std::string(line) == "OnAdLoaded     Loaded ");
  }
}

// Every load fails at once from the SDK's thread, while the main thread runs two minutes of
// frames: the failures are logged from the SDK's thread (the first may have been held for the
// handlers and be logged from the main thread), and the waits between them keep
// them to a handful (1 s doubling: failures at about 0, 1, 3, 7, 15, 31, 63 and 123 s), where
// loading again at once made hundreds of thousands a second. Then the world shuts down with
// a request in flight.
TEST(AdThreadTest, FailuresAreAskedAgainAfterAWaitUntilShutdown) {
  AdManager::CounterForShowngAds = 0;
  LineThreads threads;
  skystep_test::HeadlessWorld world(standinAds(0.0, 1.0));
  threads.listen(world.engine.log());
  game::scenes::EnsureAdManager(world.engine);
  const std::string failed = "OnAdFailedToLoad     Failed To Load ";
  const int frames = static_cast<int>(120.0f / world.host.options().frameTime);
  for (int f = 0; f < frames; ++f) {
    world.host.Step(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));  // the SDK's thread answers meanwhile, even on a busy machine
  }
  const std::size_t failures = countLines(world.engine.log(), failed);
  EXPECT_GE(failures, 3u) << "the failures stopped asking again";
  EXPECT_LE(failures, 9u) << "failed loads are asked again without a wait";
  ExpectFromTheSdksThread(threads.of(failed), world.ads.eventThreadId(), true);
}
