// The stand-in interstitial-ad SDK used off the phone (desktop window, headless runs,
// tests). It behaves as a real SDK does where the game can tell: LoadAd returns at once
// and a thread of the SDK's own (or, without threads, the frame loop's FrameJobQueue) raises
// loaded or failed-to-load after a delay; Show puts a full-screen "Advertisement" panel over
// the game (object path kAdClosePath is its close button) and raises opening, then closed
// once the panel is dismissed.
// Leaving-application is never raised: the stand-in has nothing to leave for.
//
// On the game clock (the game's own runs: window, headless, control) the delays are counted
// in the engine's unscaled seconds and the events still come from the SDK's thread, but only
// at the start of a frame (Sdk::BeginFrame), which waits for them: each answer reaches the
// game at a frame fixed by game time, whatever the machine's load, so a seed and an input
// replay a run with its ads. On the real clock (tests of the thread itself) they come when
// their real delay has passed.
#pragma once

#include "engine/engine.h"
#include "engine/services.h"
#include "standins/job_queue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace platform::standins {

enum class AdClock {
  Real,  // events when their delay has passed in real time
  Game,  // events at the first frame at or past their delay in unscaled game time
};

struct StandinAdsOptions {
  double loadDelaySeconds = 0.5;  // seconds (of the clock) from LoadAd to its event
  double failureRate = 0.0;       // 0..1: the share of loads that fail
  std::uint64_t seed = 1;         // seeds the failure draws (made in LoadAd call order)
  double autoCloseSeconds = 0.0;  // > 0: a shown ad closes itself after this many seconds
  AdClock clock = AdClock::Real;
};

class StandinAds : public engine::ads::Sdk {
 public:
  // events: where the events are raised from; null: a thread of the SDK's own (TimedWorker).
  explicit StandinAds(StandinAdsOptions options = {}, std::shared_ptr<JobQueue> events = nullptr);
  ~StandinAds() override;

  // The engine whose screen ads are shown on (main thread, before the first Show). Without
  // one, Show raises opening and closed with nothing shown.
  void Attach(engine::Engine& engine);

  std::unique_ptr<engine::ads::Interstitial> CreateInterstitial(const std::string& adUnitId) override;
  // Ads shown so far (successful Show calls), over every interstitial of this SDK.
  int shownCount() const;
  // Game clock: raises, from the SDK's thread, the events due by gameSeconds that were
  // asked for before this call, and returns when they are done. Real clock: nothing.
  void BeginFrame(double gameSeconds) override;
  const StandinAdsOptions& options() const;
  // The thread every event is raised from.
  std::thread::id eventThreadId() const;

  struct Core;  // shared with the interstitials, which may outlive the SDK object

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace platform::standins
