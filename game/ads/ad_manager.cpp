#include "ads/ad_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

void AdManager::onStart() {
  engine::Engine& e = engine();
  e.DontDestroyOnLoad(gameObject());
  engine::ads::Sdk* sdk = e.ads();
  if (!sdk) return;
  log_ = &e.log();
  interstitialAd = sdk->CreateInterstitial(Interstitial_Id);
  // The slot's events are taken in before the first load and held by the inbox until the
  // handlers are attached below: an answer that comes before then is delivered, not lost.
  using Args = engine::ads::EventArgs;
  const auto held = [this](void (AdManager::*handler)(void*, const Args&)) {
    return [this, handler](void* s, const Args& a) { inbox_.Deliver([this, handler, s, a] { (this->*handler)(s, a); }); };
  };
  interstitialAd->OnAdClosed(held(&AdManager::InterstitialAd_OnAdClosed));
  interstitialAd->OnAdFailedToLoad(held(&AdManager::InterstitialAd_OnAdFailedToLoad));
  interstitialAd->OnAdLeavingApplication(held(&AdManager::InterstitialAd_OnAdLeavingApplication));
  interstitialAd->OnAdLoaded(held(&AdManager::InterstitialAd_OnAdLoaded));
  interstitialAd->OnAdOpening(held(&AdManager::InterstitialAd_OnAdOpening));
  LoadIntAds();
  inbox_.Open();  // the handlers are attached: what came meanwhile is handled now, in order
}

void AdManager::onDestroy() {
  if (!interstitialAd) return;
  // Destroy the slot while the pointer still holds it: the SDK waits for a handler in
  // flight (which may be loading again through this pointer) and raises nothing later, so
  // the pointer is only cleared once no thread of the SDK can read it.
  delete interstitialAd.get();
  (void)interstitialAd.release();
}

double AdManager::RetryDelay(int failuresInARow) {
  const int doublings = std::clamp(failuresInARow - 1, 0, 30);  // past 2^30 the cap holds anyway
  return std::min(kRetry.firstDelay * std::ldexp(1.0, doublings), kRetry.maxDelay);
}

void AdManager::onUpdate() {
  const double now = engine().time().unscaledTime;
  if (retryWanted_.exchange(false)) retryAt_ = now + RetryDelay(failuresInARow_);
  if (retryAt_ >= 0.0 && now >= retryAt_) {
    retryAt_ = -1.0;
    if (!interstitialAd || !interstitialAd->IsLoaded()) LoadIntAds();  // a checkpoint's load may have won meanwhile
  }
}

void AdManager::LoadIntAds() {
  if (!interstitialAd) return;
  const engine::ads::AdRequest request;
  interstitialAd->LoadAd(request);
}

void AdManager::ShowIntAd() {
  CounterForShowngAds = 0;
  if (interstitialAd && interstitialAd->IsLoaded()) {
    interstitialAd->Show();
    return;
  }
  LoadIntAds();
}

void AdManager::ShowWhenDue(AdManager* manager) {
  if (CounterForShowngAds == kPlaysPerAd && manager) manager->ShowIntAd();
}

void AdManager::InterstitialAd_OnAdOpening(void*, const engine::ads::EventArgs&) { log_->info("OnAdOpening     Showing"); }

void AdManager::InterstitialAd_OnAdLoaded(void*, const engine::ads::EventArgs&) {
  log_->info("OnAdLoaded     Loaded ");
  failuresInARow_ = 0;
}

void AdManager::InterstitialAd_OnAdLeavingApplication(void*, const engine::ads::EventArgs&) {
  log_->info("OnAdLeavingApplication     Background ");
}

void AdManager::InterstitialAd_OnAdFailedToLoad(void*, const engine::ads::EventArgs&) {
  log_->info("OnAdFailedToLoad     Failed To Load ");
  // Not at once: an SDK that fails at once (no network) would be asked thousands of times a
  // second. The frame asks again after the wait.
  ++failuresInARow_;
  retryWanted_ = true;
}

void AdManager::InterstitialAd_OnAdClosed(void*, const engine::ads::EventArgs&) {
  log_->info("OnAdClosed     Cross Clicked ");
  CounterForShowngAds = 0;
  LoadIntAds();
}

}  // namespace game
