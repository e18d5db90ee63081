#include "standins/standin_ads.h"

#include "standins/ad_overlay.h"
#include "standins/timed_worker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <mutex>
#include <random>
#include <vector>

namespace platform::standins {

namespace ads = engine::ads;

struct StandinAds::Core {
  Core(StandinAdsOptions o, std::shared_ptr<JobQueue> events)
      : options(o), rng(o.seed), worker(events ? std::move(events) : std::make_shared<TimedWorker>()) {}

  // True when the next load fails; thread-safe (a failure handler often loads again).
  bool drawFailure() {
    std::lock_guard lock(rngMutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < options.failureRate;
  }
  std::chrono::steady_clock::duration seconds(double s) const {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(s, 0.0)));
  }

  struct Pending {
    double due;          // unscaled game seconds
    std::uint64_t order;  // asking order
    std::function<void()> job;
  };

  // Runs job on the SDK's thread once delaySeconds of the options' clock have passed.
  // Thread-safe.
  void schedule(double delaySeconds, std::function<void()> job) {
    if (options.clock == AdClock::Real) {
      worker->Post(seconds(delaySeconds), std::move(job));
      return;
    }
    std::lock_guard lock(pendingMutex);
    const double due = gameNow.load() + std::max(delaySeconds, 0.0);
    pending.push_back(Pending{due, pendingCount++, std::move(job)});
    if (due < nextDue.load()) nextDue.store(due);
  }

  // Game clock: hands the jobs due by now to the SDK's thread, in order of due time and then
  // of asking, and waits until they have run. Jobs they schedule wait for a later frame.
  // Most frames nothing is due: they only move the clock, without the lock.
  void deliverDue(double now) {
    gameNow.store(now);
    if (now < nextDue.load()) return;
    std::vector<Pending> due;
    {
      std::lock_guard lock(pendingMutex);
      auto firstLater = std::stable_partition(pending.begin(), pending.end(),
                                              [now](const Pending& p) { return p.due <= now; });
      due.assign(std::make_move_iterator(pending.begin()), std::make_move_iterator(firstLater));
      pending.erase(pending.begin(), firstLater);
      double next = std::numeric_limits<double>::infinity();
      for (const Pending& p : pending) next = std::min(next, p.due);
      nextDue.store(next);
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (worker->threadId() == std::this_thread::get_id()) {  // a queue the frame loop runs itself
      for (Pending& p : due) std::exchange(p.job, nullptr)();
      return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    worker->Post({}, [&due, &done] {
      for (Pending& p : due) std::exchange(p.job, nullptr)();
      done.set_value();
    });
    finished.wait();
  }

  const StandinAdsOptions options;
  std::mutex pendingMutex;
  std::vector<Pending> pending;  // game clock only
  std::atomic<double> gameNow{0.0};
  // The earliest due time in pending (infinite when empty); written under pendingMutex.
  std::atomic<double> nextDue{std::numeric_limits<double>::infinity()};
  std::uint64_t pendingCount = 0;
  std::mutex rngMutex;
  std::mt19937_64 rng;
  std::atomic<int> shown{0};
  engine::Engine* engine = nullptr;  // main thread only
  std::shared_ptr<JobQueue> worker;
};

namespace {

enum class Event { Loaded, FailedToLoad, Opening, Closed, LeavingApplication, Count };

// What an interstitial shares with the events in flight for it.
struct Slot {
  // Held while a handler runs, so destroying the interstitial waits for it and later
  // events find the slot dead. Recursive: a handler may register handlers or load again.
  std::recursive_mutex callMutex;
  bool dead = false;
  std::vector<ads::Handler> handlers[static_cast<int>(Event::Count)];
  std::atomic<bool> loaded{false};
  void* sender = nullptr;

  void add(Event e, ads::Handler h) {
    std::lock_guard lock(callMutex);
    handlers[static_cast<int>(e)].push_back(std::move(h));
  }
  void raise(Event e, const ads::EventArgs& args) {
    std::lock_guard lock(callMutex);
    if (dead) return;
    const std::vector<ads::Handler> copy = handlers[static_cast<int>(e)];  // handlers may add more
    for (const auto& h : copy)
      if (h) h(sender, args);
  }
  void kill() {
    std::lock_guard lock(callMutex);
    dead = true;
    for (auto& list : handlers) list.clear();
  }
};

class StandinInterstitial : public ads::Interstitial {
 public:
  explicit StandinInterstitial(std::shared_ptr<StandinAds::Core> core) : core_(std::move(core)), slot_(std::make_shared<Slot>()) {
    slot_->sender = this;
  }
  ~StandinInterstitial() override { slot_->kill(); }

  void OnAdClosed(ads::Handler h) override { slot_->add(Event::Closed, std::move(h)); }
  void OnAdFailedToLoad(ads::Handler h) override { slot_->add(Event::FailedToLoad, std::move(h)); }
  void OnAdLeavingApplication(ads::Handler h) override { slot_->add(Event::LeavingApplication, std::move(h)); }
  void OnAdLoaded(ads::Handler h) override { slot_->add(Event::Loaded, std::move(h)); }
  void OnAdOpening(ads::Handler h) override { slot_->add(Event::Opening, std::move(h)); }

  void LoadAd(const ads::AdRequest&) override {
    const bool fails = core_->drawFailure();
    core_->schedule(core_->options.loadDelaySeconds, [slot = slot_, fails] {
      if (fails) {
        slot->raise(Event::FailedToLoad, {"no fill: the stand-in ad server had no ad for this request"});
        return;
      }
      slot->loaded = true;  // before the event, so a handler sees IsLoaded
      slot->raise(Event::Loaded, {});
    });
  }

  bool IsLoaded() const override { return slot_->loaded; }

  void Show() override {
    if (!slot_->loaded.exchange(false)) {
      if (core_->engine) core_->engine->log().info("ads: Show with no ad loaded; ignored");
      return;
    }
    ++core_->shown;
    post(Event::Opening);
    if (!core_->engine) {
      post(Event::Closed);
      return;
    }
    showOverlay(*core_->engine);
  }

 private:
  void post(Event e) {
    core_->schedule(0.0, [slot = slot_, e] { slot->raise(e, {}); });
  }

  // Main thread. The close action outlives this interstitial (it lives in the overlay).
  void showOverlay(engine::Engine& engine) {
    struct Shown {
      engine::GameObject* root = nullptr;
      bool closed = false;
    };
    auto shown = std::make_shared<Shown>();
    auto close = [shown, core = core_, slot = slot_, &engine] {
      if (std::exchange(shown->closed, true)) return;  // button and timer in one frame
      engine.Destroy(*shown->root);
      core->schedule(0.0, [slot] { slot->raise(Event::Closed, {}); });
    };
    shown->root = &BuildAdOverlay(engine, close);
    const double after = core_->options.autoCloseSeconds;
    if (after <= 0.0) return;
    if (core_->options.clock == AdClock::Game) {
      const double at = engine.time().unscaledTime + after;
      shown->root->AddComponent<AdAutoClose>([&engine, at] { return engine.time().unscaledTime >= at; }, close);
    } else {
      const auto at = std::chrono::steady_clock::now() + core_->seconds(after);
      shown->root->AddComponent<AdAutoClose>([at] { return std::chrono::steady_clock::now() >= at; }, close);
    }
  }

  std::shared_ptr<StandinAds::Core> core_;
  std::shared_ptr<Slot> slot_;
};

}  // namespace

StandinAds::StandinAds(StandinAdsOptions options, std::shared_ptr<JobQueue> events)
    : core_(std::make_shared<Core>(options, std::move(events))) {}

StandinAds::~StandinAds() = default;

void StandinAds::Attach(engine::Engine& engine) { core_->engine = &engine; }

std::unique_ptr<ads::Interstitial> StandinAds::CreateInterstitial(const std::string& /*adUnitId*/) {
  return std::make_unique<StandinInterstitial>(core_);
}

int StandinAds::shownCount() const { return core_->shown; }


void StandinAds::BeginFrame(double gameSeconds) {
  if (core_->options.clock == AdClock::Game) core_->deliverDue(gameSeconds);
}

const StandinAdsOptions& StandinAds::options() const { return core_->options; }

std::thread::id StandinAds::eventThreadId() const { return core_->worker->threadId(); }

}  // namespace platform::standins
