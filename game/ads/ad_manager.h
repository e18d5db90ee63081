// Interstitial-ad pacing. The manager owns the one interstitial slot of the game, keeps an
// ad loaded, and shows it when the menu or a level screen finds that three plays have
// started since the last one. It lives in the launch scene and survives every load.
#pragma once

#include "ads/ad_event_inbox.h"
#include "core/game_options.h"

#include <engine/engine.h>

#include <atomic>
#include <memory>
#include <string>

namespace game {

// The wait before asking again after failed loads: the first failure waits firstDelay, each
// further failure in a row twice as long, up to maxDelay; a loaded ad starts again from the
// first. Real (unscaled) seconds of frames, so nothing is asked while the game is paused in
// the background.
struct AdRetryRules {
  double firstDelay = 1.0;  // seconds
  double maxDelay = 60.0;   // seconds
};

class AdManager : public engine::Component {
 public:
  // Plays started since the last interstitial; an ad is due when it is exactly 3. Atomic
  // because the SDK's close handler resets it from the SDK's own thread.
  static inline std::atomic<int> CounterForShowngAds{0};
  static constexpr int kPlaysPerAd = 3;
  static constexpr AdRetryRules kRetry{};
  // Seconds to wait before the next request after this many failed loads in a row (>= 1).
  static double RetryDelay(int failuresInARow);

  std::string appId = kDefaultAdAppId;
  std::string Interstitial_Id = kDefaultAdUnitId;
  std::unique_ptr<engine::ads::Interstitial> interstitialAd;  // null without an ads SDK

  // Asks the SDK for the next ad (a request with no options).
  void LoadIntAds();
  // Starts a new count of plays, then shows the loaded ad, or asks for one when none is loaded.
  void ShowIntAd();
  // The checkpoint of the screens: shows the ad when the count is due and a manager was found.
  static void ShowWhenDue(AdManager* manager);

  const char* typeName() const override { return "AdManager"; }
  void onStart() override;
  void onDestroy() override;
  // Asks again once the wait after a failure is over.
  void onUpdate() override;

 private:
  // The SDK's events. They arrive on the SDK's thread, so they touch only the atomic count,
  // the thread-safe log and the SDK's thread-safe LoadAd.
  void InterstitialAd_OnAdOpening(void* sender, const engine::ads::EventArgs& args);
  void InterstitialAd_OnAdLoaded(void* sender, const engine::ads::EventArgs& args);
  void InterstitialAd_OnAdLeavingApplication(void* sender, const engine::ads::EventArgs& args);
  void InterstitialAd_OnAdFailedToLoad(void* sender, const engine::ads::EventArgs& args);
  void InterstitialAd_OnAdClosed(void* sender, const engine::ads::EventArgs& args);

  engine::Log* log_ = nullptr;  // set before the first handler is attached
  // Written by the SDK's thread, read by the frame: failed loads since the last loaded ad,
  // and a failure the frame has not scheduled its retry for yet.
  std::atomic<int> failuresInARow_{0};
  std::atomic<bool> retryWanted_{false};
  double retryAt_ = -1.0;  // frame thread: unscaled time of the next request; < 0: none waits
  AdEventInbox inbox_;     // the slot's events until the handlers are attached
};

}  // namespace game
