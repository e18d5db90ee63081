// The stand-in interstitial-ad SDK: events from its own thread (or, without threads, from
// the frame loop's queue), one answer per load, the seeded failure rate, and the overlay
// that Show puts over the game.
#include "headless_fixture.h"

#include "standins/ad_overlay.h"
#include "standins/frame_job_queue.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using platform::standins::kAdClosePath;
using platform::standins::StandinAds;
using platform::standins::StandinAdsOptions;
using skystep_test::HeadlessWorld;
using skystep_test::MakeButton;
using skystep_test::MakeCanvas;
using skystep_test::WaitFor;

namespace {

// Every event an interstitial raised, with the thread it arrived on.
class EventLog {
 public:
  struct Entry {
    std::string event;
    std::thread::id thread;
    std::string message;
  };

  void listen(ads::Interstitial& ad) {
    ad.OnAdLoaded(handler("loaded"));
    ad.OnAdFailedToLoad(handler("failed"));
    ad.OnAdOpening(handler("opening"));
    ad.OnAdClosed(handler("closed"));
    ad.OnAdLeavingApplication(handler("leaving"));
  }
  std::vector<Entry> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& e : entries()) out.push_back(e.event);
    return out;
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }
  bool waitFor(std::size_t n) const {
    return WaitFor([&] { return size() >= n; });
  }

 private:
  ads::Handler handler(std::string name) {
    return [this, name](void*, const ads::EventArgs& args) {
      std::lock_guard lock(mutex_);
      entries_.push_back({name, std::this_thread::get_id(), args.message});
    };
  }
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

StandinAdsOptions Quick(double failureRate, std::uint64_t seed = 1) {
  StandinAdsOptions o;
  o.loadDelaySeconds = 0.001;
  o.failureRate = failureRate;
  o.seed = seed;
  return o;
}

// Outcomes of n loads, in order; a last load after them proves no late duplicate came
// (the SDK answers loads in the order they were made).
std::vector<std::string> LoadOutcomes(const StandinAdsOptions& options, int n) {
  EventLog log;
  StandinAds sdk(options);
  auto ad = sdk.CreateInterstitial("unit");
  log.listen(*ad);
  for (int i = 0; i < n; ++i) ad->LoadAd({});
  EXPECT_TRUE(log.waitFor(static_cast<std::size_t>(n)));
  ad->LoadAd({});
  EXPECT_TRUE(log.waitFor(static_cast<std::size_t>(n) + 1));
  auto events = log.events();
  EXPECT_EQ(events.size(), static_cast<std::size_t>(n) + 1);
  for (const auto& e : log.entries()) {
    EXPECT_NE(e.thread, std::this_thread::get_id());
    EXPECT_EQ(e.thread, sdk.eventThreadId());
    EXPECT_EQ(e.message.empty(), e.event == "loaded");  // a failure says why
  }
  events.resize(static_cast<std::size_t>(n));
  return events;
}

std::size_t Count(const std::vector<std::string>& v, const std::string& what) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), what));
}

}  // namespace

TEST(StandinAdsLoadTest, EachLoadIsAnsweredOnceFromTheSdkThreadAtTheFailureRate) {
  struct Case {
    double failureRate;
    std::size_t loaded, failed;
  };
  const Case cases[] = {{0.0, 20, 0}, {1.0, 0, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failureRate);
    const auto outcomes = LoadOutcomes(Quick(c.failureRate), 20);
    EXPECT_EQ(Count(outcomes, "loaded"), c.loaded);
    EXPECT_EQ(Count(outcomes, "failed"), c.failed);
  }
}

TEST(StandinAdsLoadTest, TheSeedFixesWhichLoadsFail) {
  const auto a = LoadOutcomes(Quick(0.5, 7), 40);
  EXPECT_EQ(a, LoadOutcomes(Quick(0.5, 7), 40));
  EXPECT_NE(a, LoadOutcomes(Quick(0.5, 8), 40));
  EXPECT_GT(Count(a, "loaded"), 0u);
  EXPECT_GT(Count(a, "failed"), 0u);
}

TEST(StandinAdsLoadTest, LoadReturnsBeforeItsAnswerAndALoadedHandlerSeesIsLoaded) {
  StandinAdsOptions o = Quick(0.0);
  o.loadDelaySeconds = 1.0;  // far longer than the next line can take on a busy machine
  StandinAds sdk(o);
  auto ad = sdk.CreateInterstitial("unit");
  std::mutex m;
  std::vector<bool> seen;
  ad->OnAdLoaded([&](void* sender, const ads::EventArgs&) {
    std::lock_guard lock(m);
    seen.push_back(sender == ad.get() && ad->IsLoaded());
  });
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());  // the answer is a second away on the SDK's thread
  ASSERT_TRUE(WaitFor([&] { return ad->IsLoaded(); }));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard lock(m);
    return !seen.empty();
  }));
  std::lock_guard lock(m);
  EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST(StandinAdsLoadTest, NoEventReachesAnInterstitialAfterItIsDestroyed) {
  EventLog gone, kept;
  StandinAdsOptions o = Quick(0.0);
  o.loadDelaySeconds = 0.5;  // the destroy below comes well before the answer
  StandinAds sdk(o);
  auto doomed = sdk.CreateInterstitial("unit");
  gone.listen(*doomed);
  doomed->LoadAd({});
  doomed.reset();
  auto other = sdk.CreateInterstitial("unit");
  kept.listen(*other);
  other->LoadAd({});  // answered after the destroyed one's load would have been
  ASSERT_TRUE(kept.waitFor(1));
  EXPECT_EQ(gone.size(), 0u);
}

// ---------------------------------------------------------------- showing

namespace {

class StandinAdsShowTest : public ::testing::Test {
 protected:
  explicit StandinAdsShowTest(StandinAdsOptions o = Quick(0.0)) : world(o) {
    // The game's own UI sits on a raised canvas; the ad still covers it.
    GameObject& canvas = MakeCanvas(world.engine, "Canvas", 100);
    MakeButton(world.engine, canvas, "Play", &playClicks, {1080, 1920});  // covers the screen
    ad = world.ads.CreateInterstitial("unit");
    log.listen(*ad);
  }
  void loadAndShow() {
    ad->LoadAd({});
    ASSERT_TRUE(log.waitFor(1));
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
  }
  bool overlayShown() { return world.engine.FindByPath("AdOverlay") != nullptr; }

  EventLog log;  // outlives the SDK inside the world
  HeadlessWorld world;
  int playClicks = 0;
  std::unique_ptr<ads::Interstitial> ad;
};

}  // namespace

TEST_F(StandinAdsShowTest, ShowCoversTheGameUntilTheCloseButtonIsClicked) {
  loadAndShow();
  EXPECT_FALSE(ad->IsLoaded());  // consumed by Show
  EXPECT_EQ(world.ads.shownCount(), 1);
  ASSERT_TRUE(log.waitFor(2));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening"}));

  ASSERT_NE(world.engine.FindByPath("AdOverlay/Panel/Title"), nullptr);
  EXPECT_EQ(world.engine.FindByPath("AdOverlay/Panel/Title")->GetComponent<Label>()->text(), "Advertisement");
  EXPECT_TRUE(world.host.Click("Canvas/Play"));
  EXPECT_EQ(playClicks, 0);  // the panel took the press
  world.host.Step(30);
  EXPECT_EQ(log.size(), 2u);  // still open: closing is the user's

  ASSERT_TRUE(world.host.Click(kAdClosePath));
  EXPECT_FALSE(overlayShown());
  ASSERT_TRUE(log.waitFor(3));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
  for (const auto& e : log.entries()) EXPECT_NE(e.thread, std::this_thread::get_id());

  EXPECT_TRUE(world.host.Click("Canvas/Play"));
  EXPECT_EQ(playClicks, 1);  // the game has its screen back
}

TEST_F(StandinAdsShowTest, TheOverlayStaysThroughASceneLoad) {
  world.engine.RegisterScene(1, SceneDefinition{"Next", [](Engine& e) { e.CreateObject("Next"); }});
  loadAndShow();
  world.engine.LoadScene(1);
  world.host.Step(1);
  ASSERT_NE(world.engine.FindByPath("Next"), nullptr);
  EXPECT_EQ(world.engine.FindByPath("Canvas"), nullptr);
  EXPECT_TRUE(world.host.Click(kAdClosePath));
  EXPECT_FALSE(overlayShown());
}

TEST_F(StandinAdsShowTest, ShowWithoutALoadedAdDoesNothing) {
  ad->Show();
  world.host.Step(1);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(world.ads.shownCount(), 0);
  loadAndShow();
  ad->Show();  // the ad was used up by the first Show
  EXPECT_EQ(world.ads.shownCount(), 1);
}

namespace {
class StandinAdsAutoCloseTest : public StandinAdsShowTest {
 protected:
  static StandinAdsOptions AutoClosing() {
    StandinAdsOptions o = Quick(0.0);
    o.autoCloseSeconds = 0.01;
    return o;
  }
  StandinAdsAutoCloseTest() : StandinAdsShowTest(AutoClosing()) {}
};
}  // namespace

TEST_F(StandinAdsAutoCloseTest, AConfiguredAdClosesItselfOnAFrameAfterItsTime) {
  loadAndShow();
  ASSERT_TRUE(world.host.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !overlayShown();
      },
      10000));
  ASSERT_TRUE(log.waitFor(3));
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// ---------------------------------------------------------------- the game clock

namespace {

StandinAdsOptions OnTheGameClock(double loadDelaySeconds, double autoCloseSeconds = 0.0) {
  StandinAdsOptions o;
  o.clock = platform::standins::AdClock::Game;
  o.loadDelaySeconds = loadDelaySeconds;
  o.autoCloseSeconds = autoCloseSeconds;
  return o;
}

}  // namespace

TEST(StandinAdsGameClockTest, EachAnswerArrivesFromTheSdkThreadAtTheFrameItsGameTimeFixes) {
  EventLog log;
  HeadlessWorld world(OnTheGameClock(0.04, 0.11));  // frames of 1/60 s: due in the 3rd frame
  auto ad = world.ads.CreateInterstitial("unit");
  log.listen(*ad);
  ad->LoadAd({});
  world.host.Step(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // far past the delay in real time
  EXPECT_EQ(log.size(), 0u) << "an answer came by the real clock";
  world.host.Step(1);
  EXPECT_EQ(log.events(), std::vector<std::string>{"loaded"});  // the frame waited for it

  ad->Show();
  EXPECT_EQ(log.size(), 1u);  // opening comes with the next frame
  world.host.Step(1);
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening"}));
  // Closes itself 0.11 s of game time after the show (in the 10th frame), then the closed
  // event with the frame after.
  world.host.Step(5);
  EXPECT_NE(world.engine.FindByPath("AdOverlay"), nullptr);
  world.host.Step(2);
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
  for (const auto& e : log.entries()) EXPECT_EQ(e.thread, world.ads.eventThreadId());
}

TEST(StandinAdsGameClockTest, AnswersAskedForByAHandlerWaitForALaterFrame) {
  EventLog log;
  StandinAdsOptions o = OnTheGameClock(0.0);
  o.failureRate = 1.0;
  HeadlessWorld world(o);
  auto ad = world.ads.CreateInterstitial("unit");
  log.listen(*ad);
  ad->OnAdFailedToLoad([&ad](void*, const ads::EventArgs&) { ad->LoadAd({}); });  // as the manager does
  ad->LoadAd({});
  for (std::size_t frames = 1; frames <= 5; ++frames) {
    world.host.Step(1);
    EXPECT_EQ(log.size(), frames);  // one failure a frame, not a loop inside one
  }
}

// ---------------------------------------------------------------- without threads

TEST(FrameJobQueueTest, RunsDueJobsInOrderOnlyWhenAskedAndNeverForever) {
  platform::standins::FrameJobQueue queue;
  std::vector<int> ran;
  queue.Post(std::chrono::hours(1), [&] { ran.push_back(9); });
  queue.Post({}, [&] { ran.push_back(1); });
  queue.Post({}, [&] {
    ran.push_back(2);
    queue.Post({}, [&] { ran.push_back(3); });  // due at once: runs in the same turn
  });
  EXPECT_TRUE(ran.empty());  // nothing runs until the frame loop asks
  queue.RunDue();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.pending(), 1u);  // the one due in an hour

  std::function<void()> again = [&] { queue.Post({}, again); };  // posts itself for ever
  queue.Post({}, again);
  queue.RunDue();  // returns
  EXPECT_EQ(queue.pending(), 2u);
}

TEST(StandinAdsFrameQueueTest, EventsWaitForTheFrameLoopAndArriveOnItsThread) {
  auto queue = std::make_shared<platform::standins::FrameJobQueue>();
  StandinAdsOptions o = Quick(0.0);
  o.loadDelaySeconds = 0.2;
  StandinAds sdk(o, queue);  // no engine: Show raises opening and closed with nothing shown
  EventLog log;
  auto ad = sdk.CreateInterstitial("unit");
  log.listen(*ad);
  ad->LoadAd({});
  queue->RunDue();
  EXPECT_EQ(log.size(), 0u);  // the answer is 200 ms away
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(log.size(), 0u);  // due, but nothing runs it behind the frame loop's back
  queue->RunDue();
  EXPECT_EQ(log.events(), std::vector<std::string>{"loaded"});
  ad->Show();
  EXPECT_EQ(log.size(), 1u);
  queue->RunDue();
  EXPECT_EQ(log.events(), (std::vector<std::string>{"loaded", "opening", "closed"}));
  for (const auto& e : log.entries()) EXPECT_EQ(e.thread, std::this_thread::get_id());
  EXPECT_EQ(sdk.eventThreadId(), std::this_thread::get_id());
}
